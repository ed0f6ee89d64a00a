/*
 * Builds the preference, map-source and status texts, and runs the load replay through
 * TMapPageCalls. Each hook is called only when it is set. The aircraft and nearby steps run only
 * when a sample exists.
 */
#include "map/MapLoad.h"

#include "map/MapCalls.h"
#include "map/MapPageCalls.h"
#include "util/ScriptCall.h"

namespace vantrel {

std::string BuildApplyPreferencesCall(const TPagePreferences& p)
{
    TScriptCall call("applyDelphiPreferences");
    call.BeginObject()
        .Key("accent")
        .Str(p.Accent)
        .Key("mapIntensity")
        .Str(p.MapIntensity)
        .Key("uiScale")
        .Str(p.UiScale)
        .Key("dashboard")
        .Bool(p.Dashboard)
        .Key("aero")
        .Bool(p.Aero)
        .Key("atc")
        .Bool(p.Atc)
        .EndObject();
    return call.Text();
}

std::string BuildConfigureGoogleMapsCall(const TPagePreferences& p)
{
    return TScriptCall("configureGoogleMaps").Str(p.GoogleMapsApiKey).Int(p.MapMode).Text();
}

std::string MapReadyStatusText(bool simConnected, bool autoConnectEnabled)
{
    // A live connection wins over the auto-connect setting.
    if (simConnected)
        return "Connecté à MSFS 2024";
    if (autoConnectEnabled)
        return "Carte prête - attente de MSFS 2024...";
    return "Carte prête - déconnecté manuellement";
}

void MapLoaded(IMapPage& page, TMapState& state, const TMapLoadInputs& in, const TMapLoadHooks& hooks)
{
    // Cleared so that the first page message after the load is not ignored as a repeat of one
    // acted on before it.
    state.FLastWebUiCommand.clear();

    TMapPageCalls calls(page);
    calls.ApplyPreferences(in.Preferences);
    calls.ConfigureGoogleMaps(in.Preferences);
    calls.PublishPreferences();

    if (hooks.SetStatus)
        hooks.SetStatus(MapReadyStatusText(in.SimConnected, in.AutoConnectEnabled));

    if (in.LastData != nullptr) {
        if (hooks.RestoreSavedRoute)
            hooks.RestoreSavedRoute();
        // A local buffer, since this runs once per load and not per sample.
        std::string aircraftCall;
        calls.UpdateAircraft(*in.LastData, aircraftCall);
        // Forced, so the list is sent even when the aircraft has not moved 10 NM from the centre
        // stored before the load.
        calls.UpdateNearbyAirports(state, in.AirportDB, *in.LastData, true);
    }
    if (in.HasFlightPlanPath && hooks.ShowFlightPlan)
        hooks.ShowFlightPlan();
    if (in.HasEfbRoute && hooks.ReplayEfbRoute)
        hooks.ReplayEfbRoute();
    if (hooks.SendTrack)
        hooks.SendTrack();
    if (in.TrafficPanelExists)
        calls.SetAeroLayerState("atclist", in.TrafficPanelVisible);
}

} // namespace vantrel
