#include "records/FlightKeySwitch.h"

#include "records/FlightFiles.h"
#include "records/FlightKey.h"
#include "util/Errors.h"

namespace vantrel {

TFlightKeyTracker::TFlightKeyTracker()
{
    // Longest key: 8-byte number + 2 x 32-byte airports + 2 separators; room to spare, so building the
    // key for every sample never allocates.
    FKeyBuffer.reserve(128);
}

bool TFlightKeyTracker::UpdateFlightKey(const TAircraftSample& sample, const TRouteCacheState& route,
                                        TTrackState& track, uint64_t now, IFlightKeySwitchSteps& steps)
{
    if (!BuildFlightKeyInto(FKeyBuffer, sample, route.FCurrentEfbDeparture, route.FCurrentEfbDestination))
        return false;
    if (SameFlightKey(FKeyBuffer, track.FTrackFlightKey))
        return false;

    // The steps may run user code; keep the new key apart from the reusable buffer.
    const std::string key = FKeyBuffer;
    steps.SaveActiveFlightState();
    steps.SaveTrack(track, now);
    track.FTrackFlightKey = key;
    steps.LoadActiveFlightState(key);
    if (!route.FLastEfbRouteJson.empty())
        steps.SendEfbRoute(route.FLastEfbRouteJson);
    try {
        LoadTrackFile(track, key); // an empty track when the key has no file
    } catch (const EVantrelError&) {
        track.FTrackPoints.clear(); // no folder to read from: the flight starts its track in memory
    }
    MovePendingTrackPoints(track, now);
    track.FLastTrackSaveTick = now;
    steps.SendAircraftTrack();
    return true;
}

} // namespace vantrel
