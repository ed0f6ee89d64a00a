/*
 * Tests the work done when the map page finishes loading. MapReadyStatusText picks the status line
 * from two flags. MapLoaded replays preferences, map setup, status, route, aircraft, airport data,
 * flight plan, route replay, track and the traffic-list state. Page data comes in through
 * TMapLoadInputs and side actions go out through the TMapLoadHooks callbacks. The first test wraps
 * the recording page so both page scripts and hook calls land in one log and their interleaving
 * can be checked. The second shows which steps are skipped when no sample, route or panel is
 * given.
 */
#include "RecordingMapPage.h"

#include "map/MapLoad.h"
#include "navdata/AirportDatabase.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vantrel {
namespace {

using test::TRecordingMapPage;

// A true first flag gives the connected text. With it false, the second flag picks the waiting
// text (true) or the manually disconnected text (false).
TEST(MapReadyStatusText, ByConnectionState)
{
    EXPECT_EQ(MapReadyStatusText(true, false), "Connecté à MSFS 2024");
    EXPECT_EQ(MapReadyStatusText(false, true), "Carte prête - attente de MSFS 2024...");
    EXPECT_EQ(MapReadyStatusText(false, false), "Carte prête - déconnecté manuellement");
}

TEST(MapLoaded, ReplaysTheWholeStateInOrder)
{
    TRecordingMapPage page;
    TMapState state;
    // A stored traffic-list command before loading; the check after MapLoaded shows the load
    // empties it.
    state.FLastWebUiCommand = "msfs-atclist=1-3";
    state.FHasAirportCenter = true; // the forced list is sent even without a move

    // Only the position and flight number are set, which is enough for an updateAircraft call.
    TAircraftSample sample{};
    sample.Latitude = 43.5;
    sample.Longitude = 5.25;
    sample.SetFlightNumber("AF1");

    TMapLoadInputs in;
    in.Preferences.Accent = "amber";
    in.Preferences.UiScale = "1.10";
    in.Preferences.Atc = true;
    // The key holds a double quote, which must come out escaped in configureGoogleMaps.
    in.Preferences.GoogleMapsApiKey = "k\"ey";
    in.Preferences.MapMode = 5;
    in.LastData = &sample;
    // With no database, the airport step sends setAirportDataStatus instead of a list, which the
    // expected log shows.
    in.AirportDB = nullptr;
    in.HasFlightPlanPath = true;
    // These three flags lead to the plan hook, the route replay hook and the final
    // setAeroLayerState call.
    in.HasEfbRoute = true;
    in.TrafficPanelExists = true;
    in.TrafficPanelVisible = true;

    std::vector<std::string> log;
    TMapLoadHooks hooks;
    hooks.SetStatus = [&](std::string_view s) { log.push_back("status:" + std::string(s)); };
    hooks.RestoreSavedRoute = [&] { log.push_back("restore"); };
    hooks.ShowFlightPlan = [&] { log.push_back("plan"); };
    hooks.ReplayEfbRoute = [&] { log.push_back("efb"); };
    // Bound to the bare page first, then rebound below once the logging wrapper exists, so the
    // track script passes through the log too.
    hooks.SendTrack = [&] { page.RunScript("setAircraftTrack([]);"); };
    // Interleave the page calls with the hooks to check the order of both.
    struct TLoggingPage : IMapPage {
        // Inner keeps the full script for the exact text checks, while Log gets only the function
        // name.
        TRecordingMapPage& Inner;
        std::vector<std::string>& Log;
        TLoggingPage(TRecordingMapPage& p, std::vector<std::string>& l) : Inner(p), Log(l) {}
        // Always ready, so MapLoaded sends every step.
        bool Ready() const override { return true; }
        void RunScript(std::string_view s) override
        {
            // Keeps the text up to the first '(' so "if(window...)" logs as "if". A script with no
            // '(' is logged whole because substr takes the rest.
            Log.push_back(std::string(s).substr(0, s.find('(')));
            Inner.RunScript(s);
        }
    } logging(page, log);
    hooks.SendTrack = [&] { logging.RunScript("setAircraftTrack([]);"); };

    // MapLoaded drives the wrapper, so page scripts and hook calls share one ordered log.
    MapLoaded(logging, state, in, hooks);

    // The command is emptied, so a later poll of the same traffic-list text is no longer treated
    // as already handled.
    EXPECT_TRUE(state.FLastWebUiCommand.empty());
    // Three setup scripts come first, then the status and restore hooks, then the aircraft,
    // airport status, plan, route replay, track and finally the traffic-list state.
    EXPECT_EQ(log, (std::vector<std::string>{"applyDelphiPreferences", "configureGoogleMaps", "if",
                                             "status:Carte prête - attente de MSFS 2024...", "restore",
                                             "updateAircraft", "setAirportDataStatus", "plan", "efb",
                                             "setAircraftTrack", "setAeroLayerState"}));
    // mapIntensity "normal" and dashboard and aero true come from the preference defaults, since
    // the test did not set them.
    EXPECT_EQ(page.FCalls[0], "applyDelphiPreferences({accent:\"amber\",mapIntensity:\"normal\",uiScale:\"1.10\","
                              "dashboard:true,aero:true,atc:true});");
    EXPECT_EQ(page.FCalls[1], "configureGoogleMaps(\"k\\\"ey\",5);");
    // The call is guarded so a page lacking publishPreferencesToDelphi raises no script error.
    EXPECT_EQ(page.FCalls[2], "if(window.publishPreferencesToDelphi){publishPreferencesToDelphi();}");
    EXPECT_EQ(page.FCalls.back(), "setAeroLayerState(\"atclist\",true);");
}

// With SimConnected true the status is the connected text. With no sample, route flags or panel,
// no hook but SendTrack fires, and only four scripts are sent, the track last. So neither
// updateAircraft nor the airport status is sent without a sample.
TEST(MapLoaded, WithoutSampleRouteOrPanelOnlyPreferencesAndTrack)
{
    TRecordingMapPage page;
    TMapState state;
    TMapLoadInputs in;
    in.SimConnected = true;
    std::string status;
    int efb = 0, plan = 0, restore = 0;
    TMapLoadHooks hooks;
    hooks.SetStatus = [&](std::string_view s) { status = s; };
    hooks.RestoreSavedRoute = [&] { ++restore; };
    hooks.ShowFlightPlan = [&] { ++plan; };
    hooks.ReplayEfbRoute = [&] { ++efb; };
    hooks.SendTrack = [&] { page.RunScript("setAircraftTrack([]);"); };
    MapLoaded(page, state, in, hooks);
    EXPECT_EQ(status, "Connecté à MSFS 2024");
    EXPECT_EQ(efb + plan + restore, 0);
    ASSERT_EQ(page.FCalls.size(), 4u);
    EXPECT_EQ(page.FCalls[3], "setAircraftTrack([]);");
}

} // namespace
} // namespace vantrel
