// The simulator variables this stand-in knows, the units each accepts and the datum writers.

#include "DataDefinition.h"

#include "GeoMath.h"

#include <cstring>
#include <string>
#include <string_view>

namespace vantrel::standin {

namespace {

// The kind of quantity a variable holds; a unit is accepted for a variable only when both carry
// the same dimension.
enum class TDim : uint8_t {
    Angle,
    Length,
    Speed,
    VerticalSpeed,
    SmallSpeed,
    Bool,
    Number,
    Enum,
    Weight,
    Time,
    GForce,
    Text
};

struct TVarInfo {
    const char* Name;
    TVar Var;
    TDim Dim;
    // Otherwise the highest 1-based suffix accepted, e.g. 4 for "GENERAL ENG COMBUSTION:4".
    uint8_t MaxIndex; // 0 = no ":n" suffix allowed
};

// AddDatum searches this table by case-insensitive name; the indexed rows are the three
// per-station ones, up to 15, and engine combustion, up to 4.
constexpr TVarInfo kVars[] = {
    {"PLANE LATITUDE", TVar::Lat, TDim::Angle, 0},
    {"PLANE LONGITUDE", TVar::Lon, TDim::Angle, 0},
    {"PLANE ALTITUDE", TVar::Altitude, TDim::Length, 0},
    {"PLANE HEADING DEGREES TRUE", TVar::Heading, TDim::Angle, 0},
    {"GROUND VELOCITY", TVar::GroundSpeed, TDim::Speed, 0},
    {"VERTICAL SPEED", TVar::VerticalSpeed, TDim::VerticalSpeed, 0},
    {"AIRSPEED INDICATED", TVar::Airspeed, TDim::Speed, 0},
    {"SIM ON GROUND", TVar::OnGround, TDim::Bool, 0},
    {"PLANE TOUCHDOWN NORMAL VELOCITY", TVar::TouchdownNormal, TDim::SmallSpeed, 0},
    {"PLANE PITCH DEGREES", TVar::Pitch, TDim::Angle, 0},
    {"PLANE BANK DEGREES", TVar::Bank, TDim::Angle, 0},
    {"G FORCE", TVar::GForce, TDim::GForce, 0},
    {"AMBIENT WIND VELOCITY", TVar::WindVelocity, TDim::Speed, 0},
    {"AMBIENT WIND DIRECTION", TVar::WindDirection, TDim::Angle, 0},
    {"PLANE ALT ABOVE GROUND", TVar::Agl, TDim::Length, 0},
    {"GEAR HANDLE POSITION", TVar::GearHandle, TDim::Bool, 0},
    {"FLAPS HANDLE INDEX", TVar::FlapsIndex, TDim::Number, 0},
    {"FUEL TOTAL QUANTITY WEIGHT EX1", TVar::Fuel, TDim::Weight, 0},
    {"LOCAL TIME", TVar::LocalTime, TDim::Time, 0},
    {"ZULU TIME", TVar::ZuluTime, TDim::Time, 0},
    {"PAYLOAD STATION COUNT", TVar::StationCount, TDim::Number, 0},
    {"PAYLOAD STATION WEIGHT", TVar::StationWeight, TDim::Weight, 15},
    {"PAYLOAD STATION NUM SIMOBJECTS", TVar::StationObjects, TDim::Number, 15},
    {"TOTAL WEIGHT", TVar::TotalWeight, TDim::Weight, 0},
    {"EMPTY WEIGHT", TVar::EmptyWeight, TDim::Weight, 0},
    {"MAX ZERO FUEL WEIGHT", TVar::MaxZeroFuelWeight, TDim::Weight, 0},
    {"GENERAL ENG COMBUSTION", TVar::Combustion, TDim::Bool, 4},
    {"ENGINE TYPE", TVar::EngineType, TDim::Enum, 0},
    {"NUMBER OF ENGINES", TVar::EngineCount, TDim::Number, 0},
    {"TITLE", TVar::Title, TDim::Text, 0},
    {"ATC ID", TVar::AtcId, TDim::Text, 0},
    {"ATC FLIGHT NUMBER", TVar::FlightNumber, TDim::Text, 0},
    {"ATC AIRLINE", TVar::Airline, TDim::Text, 0},
    {"AI TRAFFIC FROMAIRPORT", TVar::FromAirport, TDim::Text, 0},
    {"AI TRAFFIC TOAIRPORT", TVar::ToAirport, TDim::Text, 0},
    {"PAYLOAD STATION NAME", TVar::StationName, TDim::Text, 15},
    {"AIRCRAFT CATEGORY", TVar::Category, TDim::Text, 0},
    {"AIRCRAFT OBJECT CLASS", TVar::ObjectClass, TDim::Text, 0},
    {"AI TRAFFIC STATE", TVar::TrafficState, TDim::Text, 0},
};

struct TUnit {
    const char* Name;
    TDim Dim;
    // Multiplies the value held in the stored unit: 1000 ft with "meters" gives 304.8, and 600
    // ft/min with "feet per second" gives 10. One name can appear under several dimensions with
    // different factors, e.g. "meters per second" three times, so the factor depends on the
    // variable's dimension.
    double Factor;
};

// Factors convert from the stored unit (degrees, feet, knots, ft/min, ft/s, pounds, seconds).
constexpr TUnit kUnits[] = {
    {"degrees", TDim::Angle, 1},
    {"degree", TDim::Angle, 1},
    {"radians", TDim::Angle, DEG},
    {"radian", TDim::Angle, DEG},
    {"feet", TDim::Length, 1},
    {"foot", TDim::Length, 1},
    {"meters", TDim::Length, 0.3048},
    {"meter", TDim::Length, 0.3048},
    {"knots", TDim::Speed, 1},
    {"knot", TDim::Speed, 1},
    {"meters per second", TDim::Speed, 0.514444},
    {"feet per minute", TDim::VerticalSpeed, 1},
    {"feet per second", TDim::VerticalSpeed, 1.0 / 60},
    {"meters per second", TDim::VerticalSpeed, 0.00508},
    {"feet per second", TDim::SmallSpeed, 1},
    {"feet per minute", TDim::SmallSpeed, 60},
    {"meters per second", TDim::SmallSpeed, 0.3048},
    {"bool", TDim::Bool, 1},
    {"boolean", TDim::Bool, 1},
    {"number", TDim::Number, 1},
    {"enum", TDim::Enum, 1},
    {"number", TDim::Enum, 1},
    {"pounds", TDim::Weight, 1},
    {"pound", TDim::Weight, 1},
    {"kilograms", TDim::Weight, 0.45359237},
    {"kilogram", TDim::Weight, 0.45359237},
    {"seconds", TDim::Time, 1},
    {"second", TDim::Time, 1},
    {"gforce", TDim::GForce, 1},
};

// Folds ASCII letters only, after a length check; other characters must match exactly, so
// "feet-per-minute" does not match "feet per minute".
bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 32);
        if (x != y)
            return false;
    }
    return true;
}

// Maps the text datum types 5, 6, 7 and 8 to fixed array sizes of 8, 32, 64 and 128 bytes; any
// other type yields 0, which AddDatum rejects.
uint32_t TextSize(uint32_t datumType)
{
    switch (datumType) {
    case 5:
        return 8;
    case 6:
        return 32;
    case 7:
        return 64;
    case 8:
        return 128;
    default:
        return 0;
    }
}

// Returns the value in its stored unit; bools become 0 or 1. Index is zero-based and was bounded
// by AddDatum's MaxIndex check. Text variables fall to the default and give 0, but WriteSample
// routes them through TextOf instead.
double NumberOf(const TDatumWriter& w, const TSimObjectState& o)
{
    switch (w.Var) {
    case TVar::Lat:
        return o.Lat;
    case TVar::Lon:
        return o.Lon;
    case TVar::Altitude:
        return o.AltitudeFt;
    case TVar::Heading:
        return o.HeadingDeg;
    case TVar::GroundSpeed:
        return o.GroundSpeedKt;
    case TVar::VerticalSpeed:
        return o.VsFpm;
    case TVar::Airspeed:
        return o.AirspeedKt;
    case TVar::OnGround:
        return o.OnGround;
    case TVar::TouchdownNormal:
        return o.TouchdownNormalFps;
    case TVar::Pitch:
        return o.PitchDeg;
    case TVar::Bank:
        return o.BankDeg;
    case TVar::GForce:
        return o.GForce;
    case TVar::WindVelocity:
        return o.WindKt;
    case TVar::WindDirection:
        return o.WindDirDeg;
    case TVar::Agl:
        return o.AglFt;
    case TVar::GearHandle:
        return o.GearHandle;
    case TVar::FlapsIndex:
        return o.FlapsIndex;
    case TVar::Fuel:
        return o.FuelLbs;
    case TVar::LocalTime:
        return o.LocalTimeSec;
    case TVar::ZuluTime:
        return o.ZuluTimeSec;
    case TVar::StationCount:
        return o.StationCount;
    case TVar::StationWeight:
        return o.StationWeightLbs[w.Index];
    case TVar::StationObjects:
        return o.StationObjects[w.Index];
    case TVar::TotalWeight:
        return o.TotalWeightLbs;
    case TVar::EmptyWeight:
        return o.EmptyWeightLbs;
    case TVar::MaxZeroFuelWeight:
        return o.MaxZeroFuelWeightLbs;
    case TVar::Combustion:
        return o.Combustion[w.Index];
    case TVar::EngineType:
        return o.EngineType;
    case TVar::EngineCount:
        return o.EngineCount;
    default:
        return 0;
    }
}

// Returns a reference into the object, so nothing is copied. The default branch serves "AI TRAFFIC
// STATE" as well as any variable not listed.
const std::string& TextOf(const TDatumWriter& w, const TSimObjectState& o)
{
    switch (w.Var) {
    case TVar::Title:
        return o.Title;
    case TVar::AtcId:
        return o.AtcId;
    case TVar::FlightNumber:
        return o.FlightNumber;
    case TVar::Airline:
        return o.Airline;
    case TVar::FromAirport:
        return o.FromAirport;
    case TVar::ToAirport:
        return o.ToAirport;
    case TVar::StationName:
        return o.StationNames[w.Index];
    case TVar::Category:
        return o.Category;
    case TVar::ObjectClass:
        return o.ObjectClass;
    default:
        return o.TrafficState;
    }
}

} // namespace

// Every rejection returns false before the writer is appended, so a failed call leaves def
// unchanged.
bool AddDatum(TDataDefinition& def, const char* datumName, const char* unitsName, uint32_t datumType)
{
    if (!datumName)
        return false;
    std::string_view name(datumName);
    unsigned index = 0;
    bool hasIndex = false;
    // Splits at the last colon: "PAYLOAD STATION WEIGHT:3" gives name "PAYLOAD STATION WEIGHT" and
    // index 3. Only one or two digits pass, so ":03" is read as 3 while ":100", ":" and ":x" are
    // rejected.
    if (auto colon = name.rfind(':'); colon != std::string_view::npos) {
        std::string_view digits = name.substr(colon + 1);
        if (digits.empty() || digits.size() > 2)
            return false;
        for (char c : digits) {
            if (c < '0' || c > '9')
                return false;
            index = index * 10 + static_cast<unsigned>(c - '0');
        }
        name = name.substr(0, colon);
        hasIndex = true;
    }
    const TVarInfo* info = nullptr;
    // Scans the whole table without stopping; since the names are distinct, at most one row
    // matches.
    for (const auto& v : kVars)
        if (EqualsNoCase(name, v.Name))
            info = &v;
    if (!info)
        return false;
    // Rejects a suffix on a non-indexed variable ("PLANE LATITUDE:1"), a missing suffix on an
    // indexed one ("PAYLOAD STATION WEIGHT"), and ":0" or anything above the maximum ("GENERAL ENG
    // COMBUSTION:5").
    if (info->MaxIndex == 0 ? hasIndex : (!hasIndex || index < 1 || index > info->MaxIndex))
        return false;

    TDatumWriter w;
    w.Var = info->Var;
    // The suffix is 1-based and the stored index 0-based: ":3" becomes Index 2.
    w.Index = static_cast<uint8_t>(hasIndex ? index - 1 : 0);
    if (info->Dim == TDim::Text) {
        // Text variables take no unit; a null or empty units string is required.
        if (unitsName && *unitsName)
            return false;
        w.IsText = true;
        w.Size = TextSize(datumType);
        if (w.Size == 0)
            return false;
    } else {
        // Numeric variables need datum type 4 and a unit name, and each is written as an 8-byte
        // double.
        if (datumType != 4 || !unitsName)
            return false;
        const TUnit* unit = nullptr;
        // Filtering by dimension picks the right factor for a shared name: "meters per second"
        // gives 0.514444 on GROUND VELOCITY but 0.00508 on VERTICAL SPEED.
        for (const auto& u : kUnits)
            if (u.Dim == info->Dim && EqualsNoCase(unitsName, u.Name))
                unit = &u;
        if (!unit)
            return false;
        w.Factor = unit->Factor;
        w.Size = 8;
    }
    def.Writers.push_back(w);
    // Bytes is the total sample size WriteSample fills: latitude, longitude and a type-7 TITLE
    // give 8 + 8 + 64 = 80.
    def.Bytes += w.Size;
    return true;
}

// out must hold def.Bytes bytes; fields follow one another in the order they were added, with no
// padding between them.
void WriteSample(const TDataDefinition& def, const TSimObjectState& obj, uint8_t* out)
{
    for (const auto& w : def.Writers) {
        if (w.IsText) {
            // Fixed array: the text, cut to fit, zero-padded; no terminator when it fills the array.
            const std::string& s = TextOf(w, obj);
            // A 40-character title in a 32-byte field keeps its first 32 bytes; a 10-character one
            // is followed by 22 zero bytes.
            const size_t n = s.size() < w.Size ? s.size() : w.Size;
            std::memcpy(out, s.data(), n);
            std::memset(out + n, 0, w.Size - n);
        } else {
            // Converts from the stored unit, e.g. 1000 ft with "meters" yields 304.8. memcpy
            // copies the double without depending on how out is aligned.
            const double v = NumberOf(w, obj) * w.Factor;
            std::memcpy(out, &v, 8);
        }
        out += w.Size;
    }
}

} // namespace vantrel::standin
