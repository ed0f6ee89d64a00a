/*
 * Completes an EFB route JSON object. CompleteEfbRoute settles departure and destination from the
 * route, its legs, the current flight or the sample, carries procedures over from the previous
 * route when the airports agree, and adds airport and runway coordinates from the airport lookup.
 * Airport codes are compared trimmed and upper-cased; integer members read as 0 when absent or not
 * a whole int.
 */
#include "map/EfbRoute.h"

#include "util/Strings.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace vantrel {

namespace {

std::string TrimUpper(std::string_view s)
{
    return UpperAscii(Trim(s));
}

std::string TextMember(const TJson& object, const char* name)
{
    const auto it = object.find(name);
    return (it != object.end() && it->is_string()) ? it->get<std::string>() : std::string();
}

// Integral numbers within int range; 0 for anything else (absent, text, 9.5, 1e12).
int IntMember(const TJson& object, const char* name)
{
    const auto it = object.find(name);
    if (it == object.end())
        return 0;
    if (it->is_number_integer()) {
        // Unsigned values go through uint64_t so one above the int64 range is not read as
        // negative; the double then takes the range check, so 3000000000 gives 0.
        const auto v = it->is_number_unsigned() ? double(it->get<uint64_t>()) : double(it->get<int64_t>());
        return (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) ? int(v) : 0;
    }
    if (it->is_number_float()) {
        // A float is accepted only when whole: 27.0 gives 27, while 9.5, NaN and infinity give 0.
        const double v = it->get<double>();
        if (std::isfinite(v) && v == std::floor(v) && v >= std::numeric_limits<int>::min() &&
            v <= std::numeric_limits<int>::max())
            return int(v);
    }
    return 0;
}

enum class EKind { Text, Integer, Array };
struct TProcedureMember {
    const char* Name;
    EKind Kind;
};
// The members carried over from a previous route, each with the way IsMissing judges its absence.
const TProcedureMember kProcedureMembers[] = {
    {"departureProcedure", EKind::Text},
    {"departureTransition", EKind::Text},
    {"departureRunwayNumber", EKind::Integer},
    {"departureRunwayDesignator", EKind::Integer},
    {"sidLegs", EKind::Array},
    {"arrivalProcedure", EKind::Text},
    {"arrivalTransition", EKind::Text},
    {"starLegs", EKind::Array},
    {"approachTransition", EKind::Text},
    {"approachType", EKind::Integer},
    {"approachRunwayNumber", EKind::Integer},
    {"approachRunwayDesignator", EKind::Integer},
    {"approachSuffix", EKind::Text},
    {"destinationRunwayNumber", EKind::Integer},
    {"destinationRunwayDesignator", EKind::Integer},
    {"approachLegs", EKind::Array},
};

bool IsMissing(const TJson& route, const TProcedureMember& m)
{
    const auto it = route.find(m.Name);
    if (it == route.end())
        return true;
    // Present but empty also counts as missing: a blank text, an integer that reads 0, or a
    // non-array or empty array.
    switch (m.Kind) {
    case EKind::Text:
        return Trim(TextMember(route, m.Name)).empty();
    case EKind::Integer:
        return IntMember(route, m.Name) == 0;
    case EKind::Array:
        return !it->is_array() || it->empty();
    }
    return false;
}

bool BothSetAndDiffer(const std::string& a, const std::string& b)
{
    // An empty side never blocks a merge; only two set codes that differ, ignoring case, do.
    return !a.empty() && !b.empty() && !SameTextAscii(a, b);
}

} // namespace

std::string FormatRunwayIdent(int number, int designator)
{
    if (number <= 0)
        return {};
    char digits[16];
    // At least two digits: runway 9 gives 09 and designator 1 makes it 09L; other designators add
    // no letter.
    std::snprintf(digits, sizeof digits, "%.2d", number);
    std::string ident = digits;
    switch (designator) {
    case 1:
        ident += 'L';
        break;
    case 2:
        ident += 'R';
        break;
    case 3:
        ident += 'C';
        break;
    default:
        break;
    }
    return ident;
}

void MergeRouteProcedures(TJson& route, const TJson& previous)
{
    if (!route.is_object() || !previous.is_object())
        return;
    // A route to another departure or destination takes none of the previous route's procedures.
    if (BothSetAndDiffer(TrimUpper(TextMember(route, "departure")), TrimUpper(TextMember(previous, "departure"))) ||
        BothSetAndDiffer(TrimUpper(TextMember(route, "destination")), TrimUpper(TextMember(previous, "destination"))))
        return;
    for (const TProcedureMember& m : kProcedureMembers) {
        const auto kept = previous.find(m.Name);
        // Only missing members are filled, so a value the new route sets wins.
        if (kept != previous.end() && IsMissing(route, m))
            route[m.Name] = *kept;
    }
}

TEfbRouteAirports CompleteEfbRoute(TJson& route, const TEfbRouteContext& in)
{
    std::string dep = TrimUpper(TextMember(route, "departure"));
    std::string dest = TrimUpper(TextMember(route, "destination"));

    std::string curDep = TrimUpper(in.CurrentDeparture);
    std::string curDest = TrimUpper(in.CurrentDestination);
    // The sample fills only the current codes still empty after trimming.
    if (in.Sample) {
        if (curDep.empty())
            curDep = TrimUpper(in.Sample->DepartureAirport());
        if (curDest.empty())
            curDest = TrimUpper(in.Sample->DestinationAirport());
    }

    // The first leg airport stands for a missing departure, the last one for the destination.
    const auto legs = route.find("legs");
    if ((dep.empty() || dest.empty()) && legs != route.end() && legs->is_array()) {
        for (const TJson& leg : *legs) {
            if (!leg.is_object())
                continue;
            const std::string airport = TrimUpper(TextMember(leg, "airport"));
            if (airport.empty())
                continue;
            if (dep.empty())
                dep = airport;
            // dep keeps the first named leg airport, while dest ends as the last one.
            dest = airport;
        }
    }
    // Without usable legs, the current flight's codes stand in.
    if (dep.empty())
        dep = curDep;
    if (dest.empty())
        dest = curDest;
    if (!dep.empty())
        route["departure"] = dep;
    if (!dest.empty())
        route["destination"] = dest;

    // Merging after the airports are written lets the previous route be compared with the
    // completed departure and destination.
    if (in.Previous)
        MergeRouteProcedures(route, *in.Previous);

    const int appRwy = IntMember(route, "approachRunwayNumber");
    const int appDes = IntMember(route, "approachRunwayDesignator");
    const int depRwyNum = IntMember(route, "departureRunwayNumber");
    const int depDes = IntMember(route, "departureRunwayDesignator");
    // Without its own destination runway the approach runway stands for it; a present but invalid
    // member reads 0 and gives no runway.
    const int destRwyNum =
        route.contains("destinationRunwayNumber") ? IntMember(route, "destinationRunwayNumber") : appRwy;
    const int destDes =
        route.contains("destinationRunwayDesignator") ? IntMember(route, "destinationRunwayDesignator") : appDes;
    const std::string depRunway = FormatRunwayIdent(depRwyNum, depDes);
    const std::string destRunway = FormatRunwayIdent(destRwyNum, destDes);

    if (in.Airports) {
        double lat = 0, lon = 0;
        // Coordinates are written only when the lookup succeeds; otherwise members already in the
        // route stay as they were.
        if (!dep.empty() && in.Airports->TryGetAirportPosition(dep, lat, lon)) {
            route["depLat"] = lat;
            route["depLon"] = lon;
        }
        if (!dest.empty() && in.Airports->TryGetAirportPosition(dest, lat, lon)) {
            route["destLat"] = lat;
            route["destLon"] = lon;
        }
        double tLat = 0, tLon = 0, oLat = 0, oLon = 0;
        // The departure gets both runway ends, the destination below only its threshold.
        if (!depRunway.empty() && in.Airports->TryGetRunwayEnds(dep, depRunway, tLat, tLon, oLat, oLon)) {
            route["depRunwayIdent"] = depRunway;
            route["depRunwayThresholdLat"] = tLat;
            route["depRunwayThresholdLon"] = tLon;
            route["depRunwayEndLat"] = oLat;
            route["depRunwayEndLon"] = oLon;
        }
        if (!destRunway.empty() && in.Airports->TryGetRunwayEnds(dest, destRunway, tLat, tLon, oLat, oLon)) {
            route["destRunwayIdent"] = destRunway;
            route["destRunwayThresholdLat"] = tLat;
            route["destRunwayThresholdLon"] = tLon;
        }
    }
    return {dep, dest};
}

} // namespace vantrel
