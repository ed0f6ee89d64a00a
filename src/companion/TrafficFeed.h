#pragma once
// The traffic stage, map side: every answer of the simulator's traffic request is one cycle of
// "beginTrafficCycle();", one updateTraffic per aircraft (the user's own aircraft, echoed back by the
// simulator, left out) and "endTrafficCycle();", so the page can drop the aircraft it did not see. The
// calls of a cycle are sent together, as one script.

#include "flight/Integrity.h"
#include "map/MapPage.h"
#include "sim/AircraftSample.h"
#include "sim/SimRecords.h"

#include <cstdint>
#include <string>

namespace vantrel {

// True when the traffic sample is the user's own aircraft: within 0.03 NM, 80 ft and 8 kt of it.
bool IsOwnAircraftEcho(const TTrafficData& t, TLastSample user);

// The updateTraffic call of one aircraft.
std::string BuildUpdateTrafficCall(uint32_t objectID, const TTrafficData& t);

class TTrafficFeed {
public:
    explicit TTrafficFeed(IMapPage& map) : FMap(map) {}

    void HandleTrafficData(uint32_t objectID, uint32_t entryNumber, uint32_t outOf, const TTrafficData& data,
                           TLastSample user);
    int Cycle() const { return FTrafficCycle; }

private:
    void SendBatch();

    IMapPage& FMap;
    int FTrafficCycle = 0;
    std::string FBatch; // the calls of the cycle in progress
};

} // namespace vantrel
