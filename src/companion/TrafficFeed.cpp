#include "companion/TrafficFeed.h"

#include "companion/TrafficRowText.h"

#include "util/ScriptCall.h"
#include "util/Strings.h"

#include <cmath>

namespace vantrel {

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

std::string Text(std::string_view field)
{
    return Trim(field);
}

} // namespace

bool IsOwnAircraftEcho(const TTrafficSample& t, TLastSample user)
{
    if (!user.HasData)
        return false;
    const TAircraftSample& u = *user.Data;
    const double dLat = (t.Latitude - u.Latitude) * kDegToRad;
    const double dLon = (t.Longitude - u.Longitude) * kDegToRad * std::cos((t.Latitude + u.Latitude) / 2 * kDegToRad);
    return std::sqrt(dLat * dLat + dLon * dLon) * 3440.065 < 0.03 && std::fabs(t.Altitude - u.Altitude) < 80 &&
           std::fabs(t.GroundSpeed - u.GroundSpeed) < 8;
}

std::string BuildUpdateTrafficCall(uint32_t objectID, const TTrafficSample& t)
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
    call.Key("onGround").Bool(t.OnGround);
    call.Key("engineType").Int(std::isfinite(t.EngineType) ? std::llround(t.EngineType) : 0);
    call.Key("engineCount").Int(std::isfinite(t.EngineCount) ? std::llround(t.EngineCount) : 0);
    call.Key("title").Str(CleanAircraftTitle(t.Title()));
    call.Key("category").Str(Text(t.Category()));
    call.Key("objectClass").Str(Text(t.ObjectClass()));
    call.Key("atc").Str(Text(t.ATCId()));
    call.Key("flight").Str(Text(t.FlightNumber()));
    call.Key("airline").Str(Text(t.Airline()));
    call.Key("state").Str(Text(t.TrafficState()));
    call.EndObject();
    return call.Text();
}

void TTrafficFeed::HandleTrafficData(uint32_t objectID, uint32_t entryNumber, uint32_t outOf,
                                     const TTrafficSample& data, TLastSample user, uint64_t now)
{
    // A cycle's calls reach the page as one script: one evaluation instead of one per aircraft.
    if (entryNumber == 1) {
        ++FTrafficCycle;
        SendBatch(); // a cycle cut short goes as it stands
        if (FMap.Ready())
            FBatch = "beginTrafficCycle();";
    }
    if (objectID != 0 && !IsOwnAircraftEcho(data, user)) {
        // A parked aircraft is drawn on the map but has no row.
        if (!TrafficParked(data))
            FPanel.Refresh(objectID, data, user.HasData ? user.Data : nullptr, FTrafficCycle);
        if (FMap.Ready())
            FBatch += BuildUpdateTrafficCall(objectID, data);
    }
    if (entryNumber >= outOf) {
        if (FMap.Ready()) {
            FBatch += "endTrafficCycle();";
            SendBatch();
        }
        FPanel.RetireUnseen(FTrafficCycle, now);
    }
}

void TTrafficFeed::SendBatch()
{
    if (!FBatch.empty() && FMap.Ready())
        FMap.RunScript(FBatch);
    FBatch.clear();
}

void TTrafficFeed::TrafficRowClick(uint32_t objectId)
{
    if (FPanel.HasRow(objectId) && FMap.Ready())
        FMap.RunScript("focusTraffic(" + std::to_string(objectId) + ");");
}

} // namespace vantrel
