/*
 * Connects the map page to the flight: page messages are read only once the page exists and is
 * ready, aircraft updates go through the TMapState throttle, and a load replay fills in the
 * airport database and the traffic panel fields before handing the state to MapLoaded.
 */
#include "companion/MapFeed.h"

#include "map/MapCalls.h"

namespace vantrel {

TMapMessageResult TMapFeed::PollPageMessages()
{
    // An empty result, meaning no message, until the page exists and has loaded.
    if (!FMap.Exists() || !FMap.Ready())
        return {};
    return PollMapMessages(FState.FLastWebUiCommand, FMap.CurrentUrl());
}

TMapMessageResult TMapFeed::UrlChanging(const std::string& url)
{
    return MapUrlChanging(FState.FLastWebUiCommand, url);
}

void TMapFeed::ApplyTrafficList(bool visible)
{
    FTrafficPanelVisible = visible;
    if (FTrafficPanel)
        FTrafficPanel->ShowTrafficPanel(visible);
    FPage.SetAeroLayerState("atclist", visible);
}

bool TMapFeed::UpdateAircraft(const TAircraftSample& data, uint64_t now)
{
    // When the throttle slot is not free, the page is left untouched and false is returned.
    if (!TakeMapUpdateSlot(FState, now))
        return false;
    FPage.UpdateAircraft(data, FAircraftCall);
    FPage.UpdateNearbyAirports(FState, &FAirports, data, false);
    return true;
}

void TMapFeed::Replay(TMapLoadInputs in, const TMapLoadHooks& hooks)
{
    // These fields are always overwritten here, whatever the caller put in them.
    in.AirportDB = &FAirports;
    in.TrafficPanelExists = FTrafficPanel != nullptr;
    in.TrafficPanelVisible = FTrafficPanelVisible;
    MapLoaded(FMap, FState, in, hooks);
}

} // namespace vantrel
