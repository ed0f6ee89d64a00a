// The nearby-airports list sent to the map: candidates inside a coarse latitude/longitude box and the
// radius, large airports first, then medium, then small, each group by distance.

#include "navdata/AirportDatabase.h"

#include "navdata/NearbyJsonText.h"
#include "util/Geo.h"
#include "util/Math.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

struct TCandidate {
    uint32_t Index;
    uint8_t Rank;
    double Distance;
};

bool Before(const TCandidate& a, const TCandidate& b)
{
    return a.Rank < b.Rank || (a.Rank == b.Rank && a.Distance < b.Distance);
}

bool SameKey(const TCandidate& a, const TCandidate& b)
{
    return a.Rank == b.Rank && a.Distance == b.Distance;
}

// The list's reference order is a pairwise exchange over the candidates in file order. With distinct
// keys any sort gives the same list; equal keys (airports at one spot) are placed as the exchange
// places them, so only the first `keep` positions of that exchange are run then.
void OrderCandidates(std::vector<TCandidate>& c, std::size_t keep)
{
    // Only the head of the order is written: sorted up to one past it, to see a tie at its end.
    // The index makes the order strict, so selecting the head and sorting it gives what a partial sort gives.
    const std::size_t head = std::min(c.size(), keep + 1);
    const auto strictlyBefore = [](const TCandidate& a, const TCandidate& b) {
        return Before(a, b) || (SameKey(a, b) && a.Index < b.Index);
    };
    const auto headEnd = c.begin() + static_cast<std::ptrdiff_t>(head);
    if (head < c.size())
        std::nth_element(c.begin(), headEnd, c.end(), strictlyBefore);
    std::sort(c.begin(), headEnd, strictlyBefore);
    bool tie = false;
    for (std::size_t i = 1; i < head && !tie; ++i)
        tie = SameKey(c[i - 1], c[i]);
    if (!tie)
        return;
    std::sort(c.begin(), c.end(), [](const TCandidate& a, const TCandidate& b) { return a.Index < b.Index; });
    for (std::size_t i = 0; i < c.size() && i < keep; ++i)
        for (std::size_t j = i + 1; j < c.size(); ++j)
            if (Before(c[j], c[i]))
                std::swap(c[i], c[j]);
}

// Below the haversine term of half-differences x1, x2 (radians, >= 0):
// sin x >= x - x^3/6 for x >= 0 (the caller leaves a margin for rounding).
double LowerHaversineTerm(double x1, double x2, double cosProduct)
{
    const double s1 = std::max(0.0, x1 - x1 * x1 * x1 / 6);
    const double s2 = std::max(0.0, x2 - x2 * x2 * x2 / 6);
    return s1 * s1 + cosProduct * s2 * s2;
}

// The text before a value (separator, quoted key and colon) is a literal: its length is known where it
// is written, and one append writes it.
template <std::size_t N>
void AppendLiteral(std::string& out, const char (&text)[N])
{
    out.append(text, N - 1);
}

template <std::size_t N>
void AppendStringMember(std::string& out, const char (&before)[N], std::string_view value)
{
    AppendLiteral(out, before);
    AppendNearbyString(out, value);
}

template <std::size_t N>
void AppendNumberMember(std::string& out, const char (&before)[N], double value)
{
    AppendLiteral(out, before);
    AppendNearbyNumber(out, value);
}

void AppendAirport(std::string& out, const TAirportInfo& a, double distance)
{
    AppendStringMember(out, "{\"ident\":", a.Ident);
    AppendStringMember(out, ",\"icao\":", a.GPSCode);
    AppendStringMember(out, ",\"iata\":", a.IATACode);
    AppendStringMember(out, ",\"type\":", a.AirportType);
    AppendStringMember(out, ",\"name\":", a.Name);
    AppendStringMember(out, ",\"municipality\":", a.Municipality);
    AppendStringMember(out, ",\"countryCode\":", a.CountryCode);
    AppendStringMember(out, ",\"countryName\":", a.CountryName);
    AppendNumberMember(out, ",\"lat\":", a.Latitude);
    AppendNumberMember(out, ",\"lon\":", a.Longitude);
    AppendNumberMember(out, ",\"elev\":", a.ElevationFt);
    AppendNumberMember(out, ",\"distance\":", distance);
    AppendLiteral(out, ",\"runways\":[");
    bool first = true;
    for (const TRunwayInfo r : a.Runways) {
        if (first)
            AppendNumberMember(out, "{\"lengthFt\":", r.LengthFt);
        else
            AppendNumberMember(out, ",{\"lengthFt\":", r.LengthFt);
        first = false;
        AppendNumberMember(out, ",\"widthFt\":", r.WidthFt);
        AppendStringMember(out, ",\"surface\":", r.Surface);
        if (r.Lighted)
            AppendStringMember(out, ",\"lighted\":true,\"le\":", r.LEIdent);
        else
            AppendStringMember(out, ",\"lighted\":false,\"le\":", r.LEIdent);
        AppendNumberMember(out, ",\"leLat\":", r.LELat);
        AppendNumberMember(out, ",\"leLon\":", r.LELon);
        AppendNumberMember(out, ",\"leHeading\":", r.LEHeading);
        AppendStringMember(out, ",\"he\":", r.HEIdent);
        AppendNumberMember(out, ",\"heLat\":", r.HELat);
        AppendNumberMember(out, ",\"heLon\":", r.HELon);
        AppendNumberMember(out, ",\"heHeading\":", r.HEHeading);
        AppendLiteral(out, "}");
    }
    AppendLiteral(out, "]}");
}

} // namespace

std::string TAirportDatabase::NearbyAsJson(double ALat, double ALon, double ARadiusNm, int AMaxAirports) const
{
    std::string out;
    AppendNearbyJson(out, ALat, ALon, ARadiusNm, AMaxAirports);
    return out;
}

void TAirportDatabase::AppendNearbyJson(std::string& AOut, double ALat, double ALon, double ARadiusNm,
                                        int AMaxAirports) const
{
    if (!FLoaded) {
        AOut += "[]";
        return;
    }
    const double latSpan = ARadiusNm / 50;
    const double lonSpan = ARadiusNm / 20;

    // The grid narrows the walk to the cells around the box; the box test itself stays exact.
    // Distances are the great-circle formula of DistanceNm with each airport's latitude cosine taken
    // from the grid: the same operations on the same values, so the same figures.
    constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
    const double cosLat = math::Cos(ALat * kDegToRad);
    // The haversine term grows with the distance: well beyond the radius's term, the arc itself need
    // not be computed (the margin leaves every doubtful case to the exact comparison).
    const double halfArc = ARadiusNm / (2.0 * kEarthRadiusNm);
    const double farTerm = halfArc < 1.5 ? math::Sin(halfArc) * math::Sin(halfArc) * (1 + 1e-6) + 1e-12 : 2.0;
    std::vector<TCandidate> candidates;
    FGrid.ForEachNear(
        ALat - latSpan, ALat + latSpan, ALon - lonSpan, ALon + lonSpan, [&](const TAirportGrid::TEntry& e) {
            if (!(std::fabs(e.Lat - ALat) <= latSpan) || !(std::fabs(e.Lon - ALon) <= lonSpan))
                return;
            // Most of the box lies beyond the radius: a lower bound of the term, with sin x
            // >= x - x^3/6, turns those away without the two sines.
            if (LowerHaversineTerm(std::fabs(e.Lat - ALat) * kDegToRad / 2, std::fabs(e.Lon - ALon) * kDegToRad / 2,
                                   cosLat * e.CosLat) > farTerm * (1 + 1e-9))
                return;
            const double s1 = math::Sin((e.Lat - ALat) * kDegToRad / 2);
            const double s2 = math::Sin((e.Lon - ALon) * kDegToRad / 2);
            double a = s1 * s1 + cosLat * e.CosLat * s2 * s2;
            if (a > farTerm)
                return;
            if (a > 1.0) // rounding near antipodes
                a = 1.0;
            const double d = 2.0 * kEarthRadiusNm * math::Atan2(std::sqrt(a), std::sqrt(1.0 - a));
            if (d <= ARadiusNm)
                candidates.push_back({e.Index, e.Rank, d});
        });

    const std::size_t keep = AMaxAirports > 0 ? std::min(candidates.size(), static_cast<std::size_t>(AMaxAirports)) : 0;
    OrderCandidates(candidates, keep);

    AOut.reserve(AOut.size() + 2 + keep * 480);
    AOut += '[';
    for (std::size_t i = 0; i < keep; ++i) {
        if (i > 0)
            AOut += ',';
        AppendAirport(AOut, FTable->Airport(candidates[i].Index), candidates[i].Distance);
    }
    AOut += ']';
}

} // namespace vantrel
