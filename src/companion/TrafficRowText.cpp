/*
 * Builds the traffic panel's row texts from traffic and user samples. Small string_view helpers
 * trim, compare and clean the simulator's strings without copying them. TrafficStatus and
 * TrafficStateText turn state strings and motion into words, and the two fill functions assemble a
 * row. Put formats into a stack buffer and assigns the result, so a TTrafficRowTexts reused from
 * row to row keeps its strings' capacity.
 */
#include "companion/TrafficRowText.h"

#include "util/DisplayNumber.h"
#include "util/Math.h"
#include "util/NumberFormat.h"
#include "util/Strings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vantrel {

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
constexpr double kEarthRadiusNm = 3440.065;

std::string_view TrimBlanks(std::string_view s)
{
    // Anything at or below 0x20 counts as blank, so control characters are trimmed as well as
    // spaces; an all-blank string becomes empty.
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= 0x20)
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= 0x20)
        s.remove_suffix(1);
    return s;
}

char LowerAsciiChar(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// ASCII case-insensitive substring test, without a lower-case copy.
bool Has(std::string_view s, std::string_view needle)
{
    // std::search finds an empty needle at the start, so Has(s, "") is true for any non-empty s
    // and false for an empty one.
    return std::search(s.begin(), s.end(), needle.begin(), needle.end(),
                       [](char a, char b) { return LowerAsciiChar(a) == LowerAsciiChar(b); }) != s.end();
}

bool SameNoCase(std::string_view a, std::string_view b)
{
    // With equal sizes the substring test becomes a case-insensitive whole-string equality.
    return a.size() == b.size() && Has(a, b);
}

// The cleaned title without a copy: trimmed, without a leading "AIGAIM_".
std::string_view CleanTitle(std::string_view title)
{
    // Trimming comes first, so leading blanks do not hide the prefix; only one prefix is removed.
    title = TrimBlanks(title);
    if (StartsWithTextAscii(title, "AIGAIM_"))
        title.remove_prefix(7);
    return title;
}

std::string_view OrDash(std::string_view s)
{
    return s.empty() ? std::string_view("-") : s;
}

void Assign(std::string& out, const char* text, int n)
{
    // snprintf returns a negative count on an encoding error, which leaves the text empty; a
    // longer result is cut to the 255 characters the buffer kept.
    if (n < 0)
        out.clear();
    else
        out.assign(text, std::min<std::size_t>(std::size_t(n), 255));
}

template <typename... Args>
void Put(std::string& out, const char* fmt, Args... args)
{
    char buf[256];
    Assign(out, buf, std::snprintf(buf, sizeof buf, fmt, args...));
}

int Len(std::string_view s)
{
    // Gives the int precision that "%.*s" needs, so views are printed without needing a
    // terminating zero.
    return int(s.size());
}

} // namespace

TTrafficStatus TrafficStatus(const TTrafficSample& t)
{
    const std::string_view s = TrimBlanks(t.TrafficState());
    // The tests run in order and the first match wins. On the ground, under 0.5 kt with no state
    // is static; 1.5 kt or more, or a taxi, push or takeoff state, is taxiing; anything else, such
    // as 1 kt with no state or 0.3 kt with a non-empty state, is stopped.
    if (t.OnGround) {
        if (t.GroundSpeed < 0.5 && s.empty())
            return {"STATIQUE", 0xFFFFFFFF};
        if (t.GroundSpeed >= 1.5 || Has(s, "taxi") || Has(s, "push") || Has(s, "takeoff"))
            return {"ROULAGE", 0xFFFFD400};
        return {"ARRETE", 0xFFFF8C00};
    }
    // Airborne, approach words are tested before vertical speed, so an approach state sinking at
    // 1500 fpm shows approach, not descent; a climb state wins over any sink rate.
    if (Has(s, "approach") || Has(s, "final") || Has(s, "land"))
        return {"APPROCHE", 0xFF58DFFF};
    if (Has(s, "climb") || t.VerticalSpeed > 300)
        return {"MONTEE", 0xFFFF3030};
    if (Has(s, "descend") || Has(s, "descent") || t.VerticalSpeed < -300)
        return {"DESCENTE", 0xFFFF00FF};
    return {"EN VOL", 0xFF20D060};
}

std::string TrafficStateText(std::string_view state)
{
    const std::string u = UpperAscii(TrimBlanks(state));
    const auto has = [&u](const char* part) { return u.find(part) != std::string::npos; };
    // Empty or blank states give an empty text. Below, plain substring tests run in order on the
    // upper-cased state, so any TAXI state that also contains GATE, PARK or IN anywhere counts as
    // taxi to arrival.
    if (u.empty())
        return {};
    if (u == "STATE_SLEEP" || u == "STATE_IDLE" || has("SHUTDOWN"))
        return "PARKING";
    if (has("PUSH"))
        return "REPOUSSAGE";
    if (has("TAXI") && (has("GATE") || has("PARK") || has("IN")))
        return "ROULAGE ARRIVEE";
    if (has("TAXI"))
        return "ROULAGE DEPART";
    if (has("HOLD") || has("SHORT"))
        return "POINT D'ATTENTE";
    if (has("TAKEOFF"))
        return "DECOLLAGE";
    if (has("CLIMB"))
        return "MONTEE";
    if (has("ENROUTE") || has("EN_ROUTE"))
        return "EN ROUTE";
    if (has("DESCEND") || has("DESCENT"))
        return "DESCENTE";
    if (has("APPROACH"))
        return "APPROCHE";
    if (has("FINAL"))
        return "FINALE";
    if (has("LAND"))
        return "ATTERRISSAGE";
    // An unknown state loses a leading "STATE_", and its underscores become blanks:
    // "STATE_WAIT_ATC" becomes "WAIT ATC".
    std::string rest = u.compare(0, 6, "STATE_") == 0 ? u.substr(6) : u;
    std::replace(rest.begin(), rest.end(), '_', ' ');
    return rest;
}

std::string EngineText(double engineCount, double engineType)
{
    // Non-finite or negative counts show as 0, and 2.5 rounds half to even to 2, so type 1 gives
    // "2x Reacteur". A non-finite type becomes -1 and, like any unlisted type, keeps "Moteur".
    const int64_t count = std::isfinite(engineCount) ? std::max<int64_t>(0, RoundHalfEven(engineCount)) : 0;
    const int64_t type = std::isfinite(engineType) ? RoundHalfEven(engineType) : -1;
    const char* name = "Moteur";
    switch (type) {
    case 0:
        name = "Piston";
        break;
    case 1:
        name = "Reacteur";
        break;
    case 2:
        name = "Sans moteur";
        break;
    case 3:
        name = "Turbine";
        break;
    case 5:
        name = "Turbopropulseur";
        break;
    case 6:
        name = "Electrique";
        break;
    default:
        break;
    }
    return std::to_string(count) + "x " + name;
}

void FormatTrafficLevel(char (&out)[32], double altitudeFt)
{
    // "%.3lld" pads the hundreds to at least three digits: 36200 ft gives FL362 and 1000 ft gives
    // FL010, while 999 ft stays in feet.
    if (altitudeFt >= 1000)
        std::snprintf(out, sizeof out, "FL%.3lld", static_cast<long long>(RoundHalfEven(altitudeFt / 100)));
    else
        std::snprintf(out, sizeof out, "%.0f FT", DisplayValue(altitudeFt));
}

bool TrafficParked(const TTrafficSample& t)
{
    const std::string_view s = TrimBlanks(t.TrafficState());
    // Parked is exactly the negation of TrafficStatus's taxiing case on the ground, so every
    // aircraft it shows as static or stopped is left out.
    return t.OnGround && t.GroundSpeed < 1.5 && !Has(s, "taxi") && !Has(s, "push") && !Has(s, "takeoff");
}

void TrafficDistanceAndBearing(const TAircraftSample& u, const TTrafficSample& t, double& distanceNm,
                               double& bearingDeg)
{
    const double p1 = u.Latitude * kDegToRad, p2 = t.Latitude * kDegToRad;
    const double dp = p2 - p1, dl = (t.Longitude - u.Longitude) * kDegToRad;
    const double a =
        math::Sin(dp / 2) * math::Sin(dp / 2) + math::Cos(p1) * math::Cos(p2) * math::Sin(dl / 2) * math::Sin(dl / 2);
    // This is the haversine formula. max(0, 1 - a) keeps the root real when rounding lifts a just
    // above 1 for nearly opposite points.
    distanceNm = 2 * math::Atan2(std::sqrt(a), std::sqrt(std::max(0.0, 1 - a))) * kEarthRadiusNm;
    bearingDeg = math::Atan2(math::Sin(dl) * math::Cos(p2),
                             math::Cos(p1) * math::Sin(p2) - math::Sin(p1) * math::Cos(p2) * math::Cos(dl)) /
                 kDegToRad;
    // Atan2 gives -180 to 180 degrees, so traffic due west, at -90, becomes 270.
    if (bearingDeg < 0)
        bearingDeg += 360;
}

void FillTrafficRowTexts(uint32_t objectId, const TTrafficSample& t, const TAircraftSample* user, double distanceNm,
                         double bearingDeg, TTrafficRowTexts& out)
{
    // The callsign falls back from the flight number to the ATC identifier, then to "AI " and the
    // object identifier, as in "AI 42".
    std::string callsign(TrimBlanks(t.FlightNumber()));
    if (callsign.empty())
        callsign = TrimBlanks(t.ATCId());
    if (callsign.empty())
        callsign = "AI " + std::to_string(objectId);
    const std::string_view title = CleanTitle(t.Title());
    std::string_view type = TrimBlanks(t.Category());
    // A missing or generic category gives way to the cleaned title, then the object class, then
    // "AIRCRAFT".
    if (type.empty() || SameNoCase(type, "PLANETYPE_OTHER"))
        type = title;
    if (type.empty())
        type = TrimBlanks(t.ObjectClass());
    if (type.empty())
        type = "AIRCRAFT";
    char level[32];
    FormatTrafficLevel(level, t.Altitude);
    char relative[48] = "";
    // Without a user sample the relative altitude stays empty, and the details line keeps only its
    // separating blanks.
    if (user != nullptr)
        std::snprintf(relative, sizeof relative, "%+.0f ft", DisplayValue(t.Altitude - user->Altitude));
    const TTrafficStatus status = TrafficStatus(t);
    const std::string_view dep = OrDash(TrimBlanks(t.DepartureAirport()));
    const std::string_view dest = OrDash(TrimBlanks(t.DestinationAirport()));
    const std::string_view atc = TrimBlanks(t.ATCId());

    out.Type.assign(type);
    // "\r\n" puts the engine text on a second line of the type cell; Route and Level use the same
    // split.
    out.Type += "\r\n";
    out.Type += EngineText(t.EngineCount, t.EngineType);
    out.Callsign = callsign;
    out.Airline.assign(OrDash(TrimBlanks(t.Airline())));
    Put(out.Route, "ADEP %.*s\r\nADES %.*s", Len(dep), dep.data(), Len(dest), dest.data());
    Put(out.Level, "%s\r\nVS %+.0f", level, DisplayValue(t.VerticalSpeed));
    Put(out.Distance, "%.1f NM  %03.0f°", DisplayValue(distanceNm, 1), DisplayValue(bearingDeg));
    Put(out.Speed, "GS %.0f kt", DisplayValue(t.GroundSpeed));
    out.State = status.Text;
    out.StatusColour = status.Colour;
    const std::string state = TrafficStateText(t.TrafficState());
    Put(out.Details, "HDG %03.0f°   %s   ALT %.0f ft   ATC %.*s   %s", DisplayValue(t.Heading), relative,
        DisplayValue(t.Altitude), Len(atc), atc.data(), state.c_str());
}

void FillOwnRowTexts(const TAircraftSample& u, TTrafficRowTexts& out)
{
    std::string_view callsign = TrimBlanks(u.FlightNumber());
    if (callsign.empty())
        callsign = TrimBlanks(u.ATCId());
    if (callsign.empty())
        callsign = "MON AVION";
    std::string_view type = CleanTitle(u.Title());
    if (type.empty())
        type = "AVION UTILISATEUR";
    const std::string_view dep = OrDash(TrimBlanks(u.DepartureAirport()));
    const std::string_view dest = OrDash(TrimBlanks(u.DestinationAirport()));
    const std::string_view atc = TrimBlanks(u.ATCId());
    char level[32];
    FormatTrafficLevel(level, u.Altitude);

    // The own row's type has no engine line, its distance is fixed at zero with "VOUS", and its
    // state text and colour do not depend on the sample.
    out.Type.assign(type);
    out.Callsign.assign(callsign);
    out.Airline.assign(OrDash(TrimBlanks(u.Airline())));
    Put(out.Route, "ADEP %.*s\r\nADES %.*s", Len(dep), dep.data(), Len(dest), dest.data());
    Put(out.Level, "%s\r\nVS %+.0f", level, DisplayValue(u.VerticalSpeed));
    out.Distance.assign("0.0 NM  VOUS");
    Put(out.Speed, "GS %.0f kt", DisplayValue(u.GroundSpeed));
    out.State.assign("MON AVION");
    out.StatusColour = 0xFF5EC8FF;
    Put(out.Details, "HDG %03.0f°   ALT %.0f ft   IAS %.0f kt   ATC %.*s", DisplayValue(u.Heading),
        DisplayValue(u.Altitude), DisplayValue(u.Airspeed), Len(atc), atc.data());
}

} // namespace vantrel
