// Reads a scenario JSON text into TScenario. Everything is checked once here, so that the per-frame code
// never has to look at JSON again.

#include "Scenario.h"
#include "SimText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

namespace vantrel::standin {

namespace {

using nlohmann::json;

// Every parse error ends here as std::runtime_error reading "scenario: where: what", e.g.
// scenario: profile[2]: a taxi needs "points". Being noreturn lets callers such as Point and
// EngineTypeOf end on a Fail call without a return.
[[noreturn]] void Fail(const std::string& where, const std::string& what)
{
    throw std::runtime_error("scenario: " + where + ": " + what);
}

// An absent or null key yields def, and any JSON number, integer or not, is read as a double. Any
// other kind fails.
double Num(const json& o, const char* key, double def, const std::string& where)
{
    auto it = o.find(key);
    if (it == o.end() || it->is_null())
        return def;
    if (!it->is_number())
        Fail(where, std::string("\"") + key + "\" must be a number");
    return it->get<double>();
}

// A key that is present but null passes the contains check and then comes back from Num as 0.
double NumReq(const json& o, const char* key, const std::string& where)
{
    if (!o.contains(key))
        Fail(where, std::string("\"") + key + "\" is required");
    return Num(o, key, 0, where);
}

// An absent or null key returns def as it is, without the conversion below.
std::string Str(const json& o, const char* key, const std::string& def, const std::string& where)
{
    auto it = o.find(key);
    if (it == o.end() || it->is_null())
        return def;
    if (!it->is_string())
        Fail(where, std::string("\"") + key + "\" must be a text");
    // Every text the simulator hands out is 8-bit, so it is converted once, here.
    return Utf8ToWindows1252(it->get<std::string>());
}

bool Bool(const json& o, const char* key, bool def, const std::string& where)
{
    auto it = o.find(key);
    if (it == o.end() || it->is_null())
        return def;
    if (!it->is_boolean())
        Fail(where, std::string("\"") + key + "\" must be true or false");
    return it->get<bool>();
}

// The result points into o and is valid only while o lives. Null means the key is absent or null.
const json* Obj(const json& o, const char* key, const std::string& where)
{
    auto it = o.find(key);
    if (it == o.end() || it->is_null())
        return nullptr;
    if (!it->is_object())
        Fail(where, std::string("\"") + key + "\" must be an object");
    return &*it;
}

// Only two shapes pass: an array of exactly two numbers, or an object with both lat and lon. So
// [lat, lon, alt], or an object missing lon, fails.
TGeoPoint Point(const json& p, const std::string& where)
{
    if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number())
        return {p[0].get<double>(), p[1].get<double>()};
    if (p.is_object())
        return {NumReq(p, "lat", where), NumReq(p, "lon", where)};
    Fail(where, "a point is [lat, lon] or {\"lat\", \"lon\"}");
}

// A null o gives a default airport with Known false and an empty Icao, which then becomes the
// aircraft's departure or destination default.
TAirport Airport(const json* o, const std::string& where)
{
    TAirport a;
    if (!o)
        return a;
    a.Icao = Str(*o, "icao", "", where);
    a.Pos = {NumReq(*o, "lat", where), NumReq(*o, "lon", where)};
    a.ElevationFt = Num(*o, "elevationFt", 0, where);
    a.Known = true;
    return a;
}

// Like Airport, but headingDeg is required as well.
TRunwayEnd Runway(const json* o, const std::string& where)
{
    TRunwayEnd r;
    if (!o)
        return r;
    r.Ident = Str(*o, "ident", "", where);
    r.Pos = {NumReq(*o, "lat", where), NumReq(*o, "lon", where)};
    r.HeadingDeg = NumReq(*o, "headingDeg", where);
    r.ElevationFt = Num(*o, "elevationFt", 0, where);
    r.Known = true;
    return r;
}

// An integer is taken as it is, with no range check, and a name maps to piston 0, jet 1, none 2,
// helo 3, turboprop 5. A number such as 1.5 is neither an integer nor a text, so it fails.
int EngineTypeOf(const json& o, const char* key, int def, const std::string& where)
{
    auto it = o.find(key);
    if (it == o.end() || it->is_null())
        return def;
    if (it->is_number_integer())
        return it->get<int>();
    if (!it->is_string())
        Fail(where, "\"engineType\" is a number or piston/jet/turboprop/none/helo");
    const std::string s = it->get<std::string>();
    if (s == "piston")
        return 0;
    if (s == "jet")
        return 1;
    if (s == "none")
        return 2;
    if (s == "helo")
        return 3;
    if (s == "turboprop")
        return 5;
    Fail(where, "unknown engine type \"" + s + "\"");
}

// dep and dest must already be parsed, since their ICAO codes are the defaults for departure and
// destination.
TAircraftSpec Aircraft(const json& o, const TAirport& dep, const TAirport& dest)
{
    const std::string w = "aircraft";
    TAircraftSpec a;
    a.Title = Str(o, "title", "", w);
    // An absent, null or empty title fails alike.
    if (a.Title.empty())
        Fail(w, "\"title\" is required");
    a.AtcId = Str(o, "atcId", "", w);
    a.FlightNumber = Str(o, "flightNumber", "", w);
    a.Airline = Str(o, "airline", "", w);
    a.Departure = Str(o, "departure", dep.Icao, w);
    a.Destination = Str(o, "destination", dest.Icao, w);
    a.EmptyWeightLbs = NumReq(o, "emptyWeightLbs", w);
    a.MaxZeroFuelWeightLbs = Num(o, "maxZeroFuelWeightLbs", 0, w);
    a.FuelLbs = NumReq(o, "fuelLbs", w);
    auto burn = o.find("fuelBurnLbsPerHour");
    // A single number is split by phase with fixed factors: 5000 gives ground 1500, takeoff 8000,
    // climb 6500, cruise 5000, descent 2000 and approach 3500.
    if (burn != o.end() && burn->is_number()) {
        const double v = burn->get<double>();
        a.Burn = {v * 0.3, v * 1.6, v * 1.3, v, v * 0.4, v * 0.7};
    } else if (burn != o.end() && burn->is_object()) {
        // In the object form only cruise is required, and each missing phase falls back to the
        // same factor of cruise as the single-number form.
        const std::string wb = "aircraft.fuelBurnLbsPerHour";
        const double cruise = NumReq(*burn, "cruise", wb);
        a.Burn.Cruise = cruise;
        a.Burn.Ground = Num(*burn, "ground", cruise * 0.3, wb);
        a.Burn.Takeoff = Num(*burn, "takeoff", cruise * 1.6, wb);
        a.Burn.Climb = Num(*burn, "climb", cruise * 1.3, wb);
        a.Burn.Descent = Num(*burn, "descent", cruise * 0.4, wb);
        a.Burn.Approach = Num(*burn, "approach", cruise * 0.7, wb);
    } else if (burn != o.end()) {
        // Any other kind fails, while an absent key leaves every burn at zero.
        Fail(w, "\"fuelBurnLbsPerHour\" is a number or an object by phase");
    }
    // The count is truncated before the range check, so 2.9 becomes 2 and 0.5 becomes 0 and fails.
    a.EngineCount = static_cast<int>(Num(o, "engineCount", 2, w));
    if (a.EngineCount < 1 || a.EngineCount > 4)
        Fail(w, "\"engineCount\" must be 1 to 4");
    a.EngineType = EngineTypeOf(o, "engineType", 1, w);
    a.TakeoffFlaps = static_cast<int>(Num(o, "takeoffFlaps", 1, w));
    a.LandingFlaps = static_cast<int>(Num(o, "landingFlaps", 4, w));
    if (auto st = o.find("stations"); st != o.end()) {
        if (!st->is_array() || st->size() > 15)
            Fail(w, "\"stations\" is an array of at most 15 stations");
        // Each station must be an object, and a missing name, weight or object count defaults to
        // empty or zero.
        for (const auto& s : *st) {
            const std::string ws = "aircraft.stations";
            if (!s.is_object())
                Fail(ws, "each station is an object");
            a.Stations.push_back({Str(s, "name", "", ws), Num(s, "weightLbs", 0, ws), Num(s, "objects", 0, ws)});
        }
    }
    return a;
}

// Matching is exact and case-sensitive, so an absent type arrives as an empty name and fails as
// unknown.
TSegmentType SegmentTypeOf(const std::string& t, const std::string& where)
{
    static const std::pair<const char*, TSegmentType> kTypes[] = {
        {"park", TSegmentType::Park},       {"engines", TSegmentType::Engines}, {"shutdown", TSegmentType::Shutdown},
        {"taxi", TSegmentType::Taxi},       {"takeoff", TSegmentType::Takeoff}, {"climb", TSegmentType::Climb},
        {"cruise", TSegmentType::Cruise},   {"descent", TSegmentType::Descent}, {"approach", TSegmentType::Approach},
        {"landing", TSegmentType::Landing}, {"rollout", TSegmentType::Rollout}, {"goAround", TSegmentType::GoAround}};
    for (const auto& [name, type] : kTypes)
        if (t == name)
            return type;
    Fail(where, "unknown segment type \"" + t + "\"");
}

TSegment Segment(const json& o, size_t index)
{
    // w labels every error of this segment, e.g. profile[3], with .runway, .toward or .bounce
    // added for nested objects.
    const std::string w = "profile[" + std::to_string(index) + "]";
    if (!o.is_object())
        Fail(w, "a segment is an object");
    TSegment s;
    s.Type = SegmentTypeOf(Str(o, "type", "", w), w);
    s.Seconds = Num(o, "seconds", 0, w);
    // Only the texts on and off are accepted, so a boolean true fails too. Without the key,
    // Engines stays -1.
    if (auto e = o.find("engines"); e != o.end()) {
        const std::string v = e->is_string() ? e->get<std::string>() : "";
        if (v != "on" && v != "off")
            Fail(w, "\"engines\" is \"on\" or \"off\"");
        s.Engines = v == "on" ? 1 : 0;
    }
    if (auto p = o.find("points"); p != o.end()) {
        if (!p->is_array())
            Fail(w, "\"points\" is an array");
        for (const auto& pt : *p)
            s.Points.push_back(Point(pt, w));
    }
    // Every field is read whatever the segment type, so a wrongly typed key fails even where the
    // type makes no use of it.
    s.SpeedKt = Num(o, "speedKt", 0, w);
    s.Runway = Runway(Obj(o, "runway", w), w + ".runway");
    // These defaults come from TSegment's own initializers, so changing them there changes what
    // the parser fills in.
    s.RotationSpeedKt = Num(o, "rotationSpeedKt", s.RotationSpeedKt, w);
    s.AccelKtPerSec = Num(o, "accelKtPerSec", s.AccelKtPerSec, w);
    s.RotationPitchDeg = Num(o, "rotationPitchDeg", s.RotationPitchDeg, w);
    s.InitialClimbFpm = Num(o, "initialClimbFpm", s.InitialClimbFpm, w);
    // contains() is true even for a null value, so an altitudeFt of null counts as given and reads
    // as 0.
    s.HasAltitude = o.contains("altitudeFt");
    s.AltitudeFt = Num(o, "altitudeFt", 0, w);
    // Only the magnitude is kept, so -1500 and 1500 store the same value, and touchdownFpm below
    // is treated alike.
    s.VsFpm = std::abs(Num(o, "vsFpm", 0, w));
    s.HasHeading = o.contains("headingDeg");
    s.HeadingDeg = Num(o, "headingDeg", 0, w);
    if (auto t = o.find("toward"); t != o.end()) {
        s.Toward = Point(*t, w + ".toward");
        s.HasToward = true;
    }
    s.DistanceNm = Num(o, "distanceNm", 0, w);
    s.EndWithinNm = Num(o, "endWithinNm", 0, w);
    s.GlideSlopeDeg = Num(o, "glideSlopeDeg", 3, w);
    s.MinimumsAglFt = Num(o, "minimumsAglFt", 0, w);
    s.FlareAglFt = Num(o, "flareAglFt", 30, w);
    s.Flaps = static_cast<int>(Num(o, "flaps", -1, w));
    s.TouchdownFpm = std::abs(Num(o, "touchdownFpm", 150, w));
    s.TouchdownG = Num(o, "touchdownG", 1.2, w);
    // A bounce object needs seconds, and its count is raised to at least 1, so 0 or -2 become 1.
    if (const json* b = Obj(o, "bounce", w)) {
        s.BounceSeconds = NumReq(*b, "seconds", w + ".bounce");
        s.BounceTouchdownFpm = std::abs(Num(*b, "touchdownFpm", 90, w + ".bounce"));
        s.BounceCount = std::max(1, static_cast<int>(Num(*b, "count", 1, w + ".bounce")));
    }
    s.DecelKtPerSec = Num(o, "decelKtPerSec", 3, w);
    s.ExitSpeedKt = Num(o, "exitSpeedKt", 15, w);

    // Type checks and defaults run after all fields are read, so a default only replaces a value
    // left at zero or below.
    switch (s.Type) {
    case TSegmentType::Taxi:
        if (s.Points.empty())
            Fail(w, "a taxi needs \"points\"");
        // Zero or a negative taxi speed falls back to 15 kt.
        if (s.SpeedKt <= 0)
            s.SpeedKt = 15;
        break;
    case TSegmentType::Climb:
    case TSegmentType::Descent:
    case TSegmentType::GoAround:
        if (!s.HasAltitude)
            Fail(w, "\"altitudeFt\" is required");
        // Descent defaults to 1800 fpm, while climb and go-around default to 2000.
        if (s.VsFpm <= 0)
            s.VsFpm = s.Type == TSegmentType::Descent ? 1800 : 2000;
        break;
    case TSegmentType::Approach:
        if (!s.Runway.Known)
            Fail(w, "an approach needs its \"runway\" threshold");
        if (s.SpeedKt <= 0)
            s.SpeedKt = 140;
        break;
    case TSegmentType::Cruise:
        // A cruise needs at least one way to end: a positive time, a positive distance or a toward
        // point.
        if (s.Seconds <= 0 && s.DistanceNm <= 0 && !s.HasToward)
            Fail(w, "a cruise ends by \"seconds\", \"distanceNm\" or \"toward\"");
        break;
    default:
        break;
    }
    return s;
}

TEventType EventTypeOf(const std::string& t, const std::string& where)
{
    static const std::pair<const char*, TEventType> kTypes[] = {{"pause", TEventType::Pause},
                                                                {"simRate", TEventType::SimRate},
                                                                {"reposition", TEventType::Reposition},
                                                                {"crash", TEventType::Crash},
                                                                {"titleChange", TEventType::TitleChange},
                                                                {"flightPlanPath", TEventType::FlightPlanPath},
                                                                {"efbRoute", TEventType::EfbRoute},
                                                                {"bridgeOk", TEventType::BridgeOk},
                                                                {"noEfbRoute", TEventType::NoEfbRoute},
                                                                {"quit", TEventType::Quit},
                                                                {"refuseOpen", TEventType::RefuseOpen}};
    for (const auto& [name, type] : kTypes)
        if (t == name)
            return type;
    Fail(where, "unknown event type \"" + t + "\"");
}

// def is used only when the key is absent or null. The resulting name must be one of the two
// accepted channels, compared after the Windows-1252 conversion that Str performs.
std::string CommBusChannel(const json& o, const std::string& def, const std::string& where)
{
    std::string c = Str(o, "channel", def, where);
    if (c != "MSFSVantrel.EfbRoute" && c != "KORVA.RUZUDEDerure.Route")
        Fail(where, "\"channel\" is \"MSFSVantrel.EfbRoute\" or \"KORVA.RUZUDEDerure.Route\"");
    return c;
}

TScenarioEvent Event(const json& o, size_t index)
{
    // Events are labelled by their place in the file, e.g. events[4], even though they are sorted
    // by time afterwards.
    const std::string w = "events[" + std::to_string(index) + "]";
    if (!o.is_object())
        Fail(w, "an event is an object");
    TScenarioEvent e;
    e.Type = EventTypeOf(Str(o, "type", "", w), w);
    // Every event needs at, and each case below reads only the keys its type uses, so keys meant
    // for other types are ignored.
    e.AtSec = NumReq(o, "at", w);
    switch (e.Type) {
    case TEventType::Pause:
        e.DurationSec = NumReq(o, "duration", w);
        e.Flags = static_cast<uint32_t>(Num(o, "flags", 4, w));
        break;
    case TEventType::SimRate:
        e.Rate = NumReq(o, "rate", w);
        // The same 0.25 .. 16 band that RateStep keeps to.
        if (e.Rate < 0.25 || e.Rate > 16)
            Fail(w, "\"rate\" must lie within 0.25 .. 16");
        break;
    case TEventType::Reposition:
        e.Pos = {NumReq(o, "lat", w), NumReq(o, "lon", w)};
        // As with segments, a null altitudeFt or headingDeg counts as given and reads as 0.
        e.HasAltitude = o.contains("altitudeFt");
        e.AltitudeFt = Num(o, "altitudeFt", 0, w);
        e.HasHeading = o.contains("headingDeg");
        e.HeadingDeg = Num(o, "headingDeg", 0, w);
        break;
    case TEventType::Crash:
        e.Flags = static_cast<uint32_t>(Num(o, "flags", 1, w));
        e.ResetAfterSec = Num(o, "resetAfter", 10, w);
        break;
    case TEventType::TitleChange:
        e.Text = Str(o, "title", "", w);
        if (e.Text.empty())
            Fail(w, "\"title\" is required");
        break;
    case TEventType::FlightPlanPath:
        e.Text = Str(o, "path", "", w);
        break;
    case TEventType::EfbRoute: {
        auto t = o.find("text");
        if (t == o.end())
            Fail(w, "\"text\" is required");
        // text may be any JSON value: a string is taken as it is, and anything else as its
        // serialized JSON, so {"a":1} becomes that very text. Both then go through the
        // Windows-1252 conversion.
        e.Text = Utf8ToWindows1252(t->is_string() ? t->get<std::string>() : t->dump());
        e.Fragments = static_cast<int>(Num(o, "fragments", 1, w));
        // The bound is the byte length of the converted text, e.g. 1..4 for ABCD, and an empty
        // text still allows 1.
        if (e.Fragments < 1 || static_cast<size_t>(e.Fragments) > std::max<size_t>(1, e.Text.size()))
            Fail(w, "\"fragments\" must lie within 1 .. text length");
        e.Channel = CommBusChannel(o, "MSFSVantrel.EfbRoute", w);
        break;
    }
    case TEventType::BridgeOk:
        // Both marker events have a default text and a default channel, and a given channel must
        // still be one of the accepted two.
        e.Text = Str(o, "text", "bridge-ok", w);
        e.Channel = CommBusChannel(o, "KORVA.RUZUDEDerure.Route", w);
        break;
    case TEventType::NoEfbRoute:
        e.Text = Str(o, "text", "no-efb-route", w);
        e.Channel = CommBusChannel(o, "MSFSVantrel.EfbRoute", w);
        break;
    case TEventType::RefuseOpen:
        e.Attempts = static_cast<int>(Num(o, "attempts", 0, w));
        e.RefuseSeconds = Num(o, "seconds", 0, w);
        // keepFlying is read only when it is a boolean, and any other value leaves it false
        // without an error.
        if (const auto k = o.find("keepFlying"); k != o.end() && k->is_boolean())
            e.KeepFlying = k->get<bool>();
        // One positive limit is enough, so attempts 0 with seconds 5 passes, while both at 0 fail.
        if (e.Attempts <= 0 && e.RefuseSeconds <= 0)
            Fail(w, "\"attempts\" or \"seconds\" is required");
        break;
    case TEventType::Quit:
        break;
    }
    return e;
}

TTrafficSpec Traffic(const json& o, size_t index)
{
    const std::string w = "traffic[" + std::to_string(index) + "]";
    if (!o.is_object())
        Fail(w, "a traffic aircraft is an object");
    TTrafficSpec t;
    // Unset ids count up from 1001 by position, so traffic[2] gets 1003.
    t.ObjectId = static_cast<uint32_t>(Num(o, "objectId", 1001 + static_cast<double>(index), w));
    if (t.ObjectId <= 1)
        Fail(w, "\"objectId\" must be above 1 (1 is the user aircraft)");
    t.Title = Str(o, "title", "", w);
    t.AtcId = Str(o, "atcId", "", w);
    t.FlightNumber = Str(o, "flightNumber", "", w);
    t.Airline = Str(o, "airline", "", w);
    t.Category = Str(o, "category", "Airplane", w);
    t.ObjectClass = Str(o, "objectClass", "Airplane", w);
    t.State = Str(o, "state", "enroute", w);
    t.Departure = Str(o, "departure", "", w);
    t.Destination = Str(o, "destination", "", w);
    t.EngineType = EngineTypeOf(o, "engineType", 1, w);
    t.EngineCount = static_cast<int>(Num(o, "engineCount", 2, w));
    t.Pos = {NumReq(o, "lat", w), NumReq(o, "lon", w)};
    t.AltitudeFt = Num(o, "altitudeFt", 0, w);
    t.HeadingDeg = Num(o, "headingDeg", 0, w);
    t.GroundSpeedKt = Num(o, "groundSpeedKt", 0, w);
    t.VsFpm = Num(o, "vsFpm", 0, w);
    t.HasLevel = o.contains("levelAltitudeFt");
    t.LevelAltitudeFt = Num(o, "levelAltitudeFt", 0, w);
    t.StopAfterSec = Num(o, "stopAfterSec", 0, w);
    // onGround defaults to true only for state parked or taxi, which is why state is read first.
    // The default state enroute gives false.
    t.OnGround = Bool(o, "onGround", t.State == "parked" || t.State == "taxi", w);
    t.AppearAtSec = Num(o, "appearAt", 0, w);
    t.LeaveAtSec = Num(o, "leaveAt", 0, w);
    // A leaveAt of 0 means the aircraft never leaves, and any positive value must be later than
    // appearAt, so appearAt 60 needs leaveAt above 60.
    if (t.LeaveAtSec > 0 && t.LeaveAtSec <= t.AppearAtSec)
        Fail(w, "\"leaveAt\" must come after \"appearAt\"");
    return t;
}

// A missing refuseOpen object leaves both limits at zero, and unlike the refuseOpen event no limit
// is required here.
TRefusal Refusal(const json* o, const std::string& where)
{
    TRefusal r;
    if (!o)
        return r;
    r.Attempts = static_cast<int>(Num(*o, "attempts", 0, where));
    r.Seconds = Num(*o, "seconds", 0, where);
    return r;
}

} // namespace

TScenario ParseScenario(const std::string& jsonText)
{
    json root;
    // The library's parse exception is turned into the same runtime_error form, with its message
    // as the detail after the JSON label.
    try {
        root = json::parse(jsonText);
    } catch (const json::exception& e) {
        Fail("JSON", e.what());
    }
    if (!root.is_object())
        Fail("root", "must be an object");
    TScenario s;
    s.Name = Str(root, "name", "", "root");
    const json* airports = Obj(root, "airports", "root");
    // Airports are read before the aircraft because the aircraft's departure and destination
    // default to their ICAO codes. Without an airports object those defaults are empty.
    if (airports) {
        s.Departure = Airport(Obj(*airports, "departure", "airports"), "airports.departure");
        s.Destination = Airport(Obj(*airports, "destination", "airports"), "airports.destination");
    }
    const json* ac = Obj(root, "aircraft", "root");
    if (!ac)
        Fail("root", "\"aircraft\" is required");
    s.Aircraft = Aircraft(*ac, s.Departure, s.Destination);
    if (const json* w = Obj(root, "wind", "root")) {
        s.WindDirDeg = Num(*w, "directionDeg", 0, "wind");
        s.WindKt = Num(*w, "speedKt", 0, "wind");
    }
    if (const json* t = Obj(root, "time", "root")) {
        s.LocalStartSec = Num(*t, "localSeconds", s.LocalStartSec, "time");
        s.UtcStartSec = Num(*t, "utcSeconds", s.UtcStartSec, "time");
    }
    const json* st = Obj(root, "start", "root");
    if (!st)
        Fail("root", "\"start\" is required");
    s.StartPos = {NumReq(*st, "lat", "start"), NumReq(*st, "lon", "start")};
    s.StartHeadingDeg = Num(*st, "headingDeg", 0, "start");
    s.StartOnGround = Bool(*st, "onGround", true, "start");
    s.StartAltitudeFt = Num(*st, "altitudeFt", 0, "start");
    // An airborne start must state its altitude, while a ground start defaults to 0 ft.
    if (!s.StartOnGround && !st->contains("altitudeFt"))
        Fail("start", "an airborne start needs \"altitudeFt\"");
    s.StartSpeedKt = Num(*st, "speedKt", 0, "start");
    s.StartVsFpm = Num(*st, "vsFpm", 0, "start");
    // Engines default to off on the ground and on in the air, and any text other than on, a typo
    // included, means off.
    s.StartEngines = Str(*st, "engines", s.StartOnGround ? "off" : "on", "start") == "on";
    s.StartFlaps = static_cast<int>(Num(*st, "flaps", 0, "start"));

    auto prof = root.find("profile");
    // profile must be an array, but it may be empty.
    if (prof == root.end() || !prof->is_array())
        Fail("root", "\"profile\" is a required array");
    for (size_t i = 0; i < prof->size(); ++i)
        s.Profile.push_back(Segment((*prof)[i], i));
    if (auto ev = root.find("events"); ev != root.end()) {
        if (!ev->is_array())
            Fail("root", "\"events\" is an array");
        for (size_t i = 0; i < ev->size(); ++i)
            s.Events.push_back(Event((*ev)[i], i));
    }
    // stable_sort keeps file order among events with equal at, so two events at 30 s stay in the
    // order written.
    std::stable_sort(s.Events.begin(), s.Events.end(),
                     [](const TScenarioEvent& a, const TScenarioEvent& b) { return a.AtSec < b.AtSec; });
    if (auto tr = root.find("traffic"); tr != root.end()) {
        if (!tr->is_array())
            Fail("root", "\"traffic\" is an array");
        for (size_t i = 0; i < tr->size(); ++i)
            s.Traffic.push_back(Traffic((*tr)[i], i));
    }
    // Unless set, traffic includes the user, there is no restart after a quit, and the tail lasts
    // 15 seconds.
    s.TrafficIncludesUser = Bool(root, "trafficIncludesUser", true, "root");
    s.FlightPlanPath = Str(root, "flightPlanPath", "", "root");
    s.RestartAfterQuit = Bool(root, "restartAfterQuit", false, "root");
    s.TailSec = Num(root, "tailSeconds", 15, "root");
    s.RefuseAtStart = Refusal(Obj(root, "refuseOpen", "root"), "refuseOpen");
    return s;
}

} // namespace vantrel::standin
