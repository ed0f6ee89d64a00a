#pragma once
// Load completion of the map page: everything the page must show is sent again, since every call
// attempted while it was loading was skipped. Runs at each load completion (a page that reloads
// itself gets the whole replay again).

#include "map/MapPage.h"
#include "map/MapState.h"
#include "sim/AircraftSample.h"

#include <functional>
#include <string>
#include <string_view>

namespace vantrel {

class TAirportDatabase;

// The six page preferences and the map source, as stored in the settings.
struct TPagePreferences {
    std::string Accent = "cyan";
    std::string MapIntensity = "normal";
    std::string UiScale = "1.00";
    bool Dashboard = true;
    bool Aero = true;
    bool Atc = false;
    std::string GoogleMapsApiKey;
    int MapMode = 0;
};

struct TMapLoadInputs {
    TPagePreferences Preferences;
    bool SimConnected = false;
    bool AutoConnectEnabled = true;
    const TAircraftSample* LastData = nullptr;   // null while no sample has been received
    const TAirportDatabase* AirportDB = nullptr; // null or not loaded: "local base absent"
    bool HasFlightPlanPath = false;              // FLastFlightPlanPath not empty
    bool HasEfbRoute = false;                    // FLastEfbRouteJson not empty
    bool TrafficPanelExists = false;
    bool TrafficPanelVisible = false;
};

// The steps that belong to other parts of the window, called in their place in the sequence.
struct TMapLoadHooks {
    std::function<void(std::string_view)> SetStatus;
    std::function<void()> RestoreSavedRoute; // active-flight recovery, before the aircraft is sent
    std::function<void()> ShowFlightPlan;    // the known flight plan file, drawn again
    std::function<void()> ReplayEfbRoute;    // the stored EFB route, handled as if just received
    std::function<void()> SendTrack;         // setAircraftTrack with the flown track
};

// applyDelphiPreferences({...}); configureGoogleMaps("key",mode); and the guarded publish call.
std::string BuildApplyPreferencesCall(const TPagePreferences& p);
std::string BuildConfigureGoogleMapsCall(const TPagePreferences& p);
inline constexpr std::string_view kPublishPreferencesCall =
    "if(window.publishPreferencesToDelphi){publishPreferencesToDelphi();}";

// The status line once the map is ready.
std::string MapReadyStatusText(bool simConnected, bool autoConnectEnabled);

// The replay, in order: clear the last page message; preferences, map source, publish request;
// status; aircraft and nearby airports (forced) after the saved route; flight plan; EFB route; track;
// traffic list layer. Call it once the host marks the page ready (page.Ready() is true).
void MapLoaded(IMapPage& page, TMapState& state, const TMapLoadInputs& in, const TMapLoadHooks& hooks);

} // namespace vantrel
