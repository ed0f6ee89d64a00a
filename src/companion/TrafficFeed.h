#pragma once
// The traffic stage: every answer of the simulator's traffic request is one cycle: its start, one
// aircraft object per aircraft (the user's own aircraft, echoed back by the simulator, left out) and its
// end, so the page can drop the aircraft it did not see; the same cycle keeps the traffic panel's rows,
// and a click on a row focuses the map on its aircraft. A cycle reaches the page as one short call,
// applyTrafficBatch('<JSON>'), whose JSON text the page parses: parsing data is far cheaper for the page
// than compiling a script of two hundred calls.

#include "companion/TrafficPanel.h"
#include "flight/Integrity.h"
#include "map/MapPage.h"
#include "map/MapPageCalls.h"
#include "sim/AircraftSample.h"
#include "sim/TrafficSample.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vantrel {

// True when the traffic sample is the user's own aircraft: within 0.03 NM, 80 ft and 8 kt of it.
bool IsOwnAircraftEcho(const TTrafficSample& t, TLastSample user);

// The JSON object of one aircraft, with the members the page's updateTraffic takes, appended to out.
// Every text goes through the JSON writer (CR, LF and tab read as blanks, as in every call to the page).
void AppendTrafficJson(std::string& out, uint32_t objectID, const TTrafficSample& t);

class TTrafficFeed {
public:
    explicit TTrafficFeed(IMapPage& map) : FPage(map) {}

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
    void OpenBatch(bool begin);
    void SendBatch(bool end);

    TMapPageCalls FPage;
    int FTrafficCycle = 0;
    bool FBatchOpen = false;
    bool FBatchEmpty = true; // no aircraft in the open batch yet
    std::string FBatch;      // the JSON text of the cycle in progress
    std::string FCall;       // the call that carries it; both keep their capacity between cycles
    TTrafficPanel FPanel;
};

} // namespace vantrel
