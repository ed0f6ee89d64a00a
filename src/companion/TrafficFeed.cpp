#include "companion/TrafficFeed.h"

#include "util/Codepage.h"
#include "util/ScriptCall.h"
#include "util/Strings.h"

#include <cmath>

namespace vantrel {

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

template <std::size_t N>
std::string Text(const char (&field)[N])
{
    return Trim(AnsiToUtf8(field, N));
}

} // namespace

bool IsOwnAircraftEcho(const TTrafficData& t, TLastSample user)
{
    if (!user.HasData)
        return false;
    const TAircraftSample& u = *user.Data;
    const double dLat = (t.Latitude - u.Latitude) * kDegToRad;
    const double dLon = (t.Longitude - u.Longitude) * kDegToRad * std::cos((t.Latitude + u.Latitude) / 2 * kDegToRad);
    return std::sqrt(dLat * dLat + dLon * dLon) * 3440.065 < 0.03 && std::fabs(t.Altitude - u.Altitude) < 80 &&
           std::fabs(t.GroundSpeed - u.GroundSpeed) < 8;
}

std::string BuildUpdateTrafficCall(uint32_t objectID, const TTrafficData& t)
{
    TScriptCall call("updateTraffic");
    call.BeginObject();
    call.Key("id").Int(objectID);
    call.Key("lat").Num(t.Latitude);
    call.Key("lon").Num(t.Longitude);
    call.Key("alt").Num(t.Altitude);
    call.Key("heading").Num(t.Heading);
    call.Key("gs").Num(t.GroundSpeed);
    call.Key("vs").Num(t.VerticalSpeed);
    call.Key("onGround").Bool(t.OnGround > 0.5);
    call.Key("engineType").Int(std::isfinite(t.EngineType) ? std::llround(t.EngineType) : 0);
    call.Key("engineCount").Int(std::isfinite(t.EngineCount) ? std::llround(t.EngineCount) : 0);
    call.Key("title").Str(CleanAircraftTitle(AnsiToUtf8(t.Title, sizeof t.Title)));
    call.Key("category").Str(Text(t.Category));
    call.Key("objectClass").Str(Text(t.ObjectClass));
    call.Key("atc").Str(Text(t.ATCId));
    call.Key("flight").Str(Text(t.FlightNumber));
    call.Key("airline").Str(Text(t.Airline));
    call.Key("state").Str(Text(t.TrafficState));
    call.EndObject();
    return call.Text();
}

void TTrafficFeed::HandleTrafficData(uint32_t objectID, uint32_t entryNumber, uint32_t outOf, const TTrafficData& data,
                                     TLastSample user)
{
    // A cycle's calls reach the page as one script: one evaluation instead of one per aircraft.
    if (entryNumber == 1) {
        ++FTrafficCycle;
        SendBatch(); // a cycle cut short goes as it stands
        if (FMap.Ready())
            FBatch = "beginTrafficCycle();";
    }
    if (objectID != 0 && !IsOwnAircraftEcho(data, user) && FMap.Ready())
        FBatch += BuildUpdateTrafficCall(objectID, data);
    if (entryNumber >= outOf && FMap.Ready()) {
        FBatch += "endTrafficCycle();";
        SendBatch();
    }
}

void TTrafficFeed::SendBatch()
{
    if (!FBatch.empty() && FMap.Ready())
        FMap.RunScript(FBatch);
    FBatch.clear();
}

} // namespace vantrel
