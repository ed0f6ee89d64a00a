#pragma once
// UpdateFlightKey: derives the flight key from every sample and, when it changes, leaves the old flight
// (its record and its track saved) and takes up the new one (its record and its track loaded, the
// pending points moved in).
//
// The steps that touch the flight state or the map are the caller's, through IFlightKeySwitchSteps;
// the tracker runs every step in this order on a switch:
//   - key = BuildFlightKey(sample, route departure / destination); stop when empty or equal (any case)
//   - steps.SaveActiveFlightState()           - record of the flight being left, under its own key
//   - steps.SaveTrack(track, now)              - track of the old key
//   - track.FTrackFlightKey = key
//   - steps.LoadActiveFlightState(key)         - reset + restore (may fill the route fields)
//   - steps.SendEfbRoute(route json)           - only when FLastEfbRouteJson is not empty once the record
//                                                is loaded; the caller sends it when the map is ready
//   - LoadTrackFile(track, key)                - or an empty track when the key has no file or its
//                                                folder cannot be reached
//   - MovePendingTrackPoints(track, now)       - FTrackDirty = whether a point moved
//   - FLastTrackSaveTick = now; steps.SendAircraftTrack()
// An exception from a step (a failed write) stops the switch there and reaches the caller.

#include "records/RouteCache.h"
#include "records/TrackRecorder.h"
#include "sim/AircraftSample.h"

#include <cstdint>
#include <string>

namespace vantrel {

class IFlightKeySwitchSteps {
public:
    virtual ~IFlightKeySwitchSteps() = default;
    virtual void SaveActiveFlightState() = 0;
    virtual void LoadActiveFlightState(const std::string& key) = 0;
    virtual void SendEfbRoute(const std::string& routeJson) = 0;
    virtual void SendAircraftTrack() = 0;
    // The track of the flight being left; a caller that keeps flying through write failures catches here.
    virtual void SaveTrack(TTrackState& track, uint64_t now) { SaveTrackFile(track, now); }
};

class TFlightKeyTracker {
public:
    TFlightKeyTracker();

    // Runs for every sample, after RestoreActiveRouteCache and BufferPendingTrackPoint, before
    // AppendTrackPoint. route is read after the record is loaded, as the caller left it. Returns true on a switch.
    // Free of allocation while the key does not change.
    bool UpdateFlightKey(const TAircraftSample& sample, const TRouteCacheState& route, TTrackState& track, uint64_t now,
                         IFlightKeySwitchSteps& steps);

    // The key built from the last sample (empty when it had none).
    const std::string& LastBuiltKey() const { return FKeyBuffer; }

private:
    std::string FKeyBuffer;
};

} // namespace vantrel
