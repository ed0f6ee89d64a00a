#pragma once
// The map feed stage: the aircraft and the nearby airports sent to the map page (at most one update
// per 200 ms), the page's messages read from its address, the whole state sent again at each load
// completion, and the traffic panel that the page's traffic-list layer shows and hides.

#include "companion/TrafficPanelView.h"
#include "map/MapBrowser.h"
#include "map/MapLoad.h"
#include "map/MapMessages.h"
#include "map/MapPageCalls.h"
#include "map/MapState.h"
#include "navdata/AirportDatabase.h"
#include "sim/AircraftSample.h"

#include <cstdint>
#include <string>

namespace vantrel {

class TMapFeed {
public:
    TMapFeed(IMapBrowser& map, const TAirportDatabase& airports) : FMap(map), FPage(map), FAirports(airports) {}

    // Pump tick: the page's messages, read from its address once the page is ready.
    TMapMessageResult PollPageMessages();
    // The address changed: a page message may have come in.
    TMapMessageResult UrlChanging(const std::string& url);
    // Shows or hides the traffic panel and echoes the layer's state to the page.
    void ApplyTrafficList(bool visible);

    // Per sample: the aircraft and the nearby airports, when the 200 ms slot is free. Returns whether
    // the map was updated.
    bool UpdateAircraft(const TAircraftSample& data, uint64_t now);

    // Load completion: the whole state again (the inputs' panel fields are filled here).
    void Replay(TMapLoadInputs in, const TMapLoadHooks& hooks);

    void SetTrafficPanelView(ITrafficPanelView* panel) { FTrafficPanel = panel; }
    // Hidden at start; the page's traffic-list layer shows and hides it.
    bool TrafficPanelVisible() const { return FTrafficPanelVisible; }
    uint64_t LastUpdateTick() const { return FState.FLastMapUpdateTick; }

private:
    IMapBrowser& FMap;
    TMapPageCalls FPage;
    const TAirportDatabase& FAirports;
    ITrafficPanelView* FTrafficPanel = nullptr;
    // Map throttle, nearby-airport centre and the last page message acted upon.
    TMapState FState;
    bool FTrafficPanelVisible = false;
    std::string FAircraftCall; // the updateAircraft call, its buffer kept between samples
};

} // namespace vantrel
