#pragma once
// The traffic stage: every answer of the simulator's traffic request is one cycle of
// "beginTrafficCycle();", one updateTraffic per aircraft (the user's own aircraft, echoed back by the
// simulator, left out) and "endTrafficCycle();", so the page can drop the aircraft it did not see; the
// same cycle keeps the traffic panel's rows, and a click on a row focuses the map on its aircraft. The
// calls of a cycle are sent together, as one script.

#include "companion/TrafficPanel.h"
#include "flight/Integrity.h"
#include "map/MapPage.h"
#include "sim/AircraftSample.h"
#include "sim/TrafficSample.h"

#include <cstdint>
#include <string>

namespace vantrel {

// True when the traffic sample is the user's own aircraft: within 0.03 NM, 80 ft and 8 kt of it.
bool IsOwnAircraftEcho(const TTrafficSample& t, TLastSample user);

// The updateTraffic call of one aircraft.
std::string BuildUpdateTrafficCall(uint32_t objectID, const TTrafficSample& t);

class TTrafficFeed {
public:
    explicit TTrafficFeed(IMapPage& map) : FMap(map) {}

    void SetPanelView(ITrafficPanelView* view) { FPanel.SetView(view); }

    void HandleTrafficData(uint32_t objectID, uint32_t entryNumber, uint32_t outOf, const TTrafficSample& data,
                           TLastSample user, uint64_t now);
    // Sample chain: the user's own row.
    void UpdateOwnTrafficRow(const TAircraftSample& user) { FPanel.UpdateOwnRow(user, FTrafficCycle); }
    // Pump tick: rows whose slide-out has ended go.
    void PurgeRemovedTrafficRows(uint64_t now) { FPanel.PurgeRemoved(now); }
    // A click on a row (0: the own row) focuses the map on that aircraft.
    void TrafficRowClick(uint32_t objectId);

    int Cycle() const { return FTrafficCycle; }
    const TTrafficPanel& Panel() const { return FPanel; }

private:
    void SendBatch();

    IMapPage& FMap;
    int FTrafficCycle = 0;
    std::string FBatch; // the calls of the cycle in progress
    TTrafficPanel FPanel;
};

} // namespace vantrel
