// The map wiring of the companion: aircraft and nearby airports from the sample chain, page messages
// read at the pump tick and on an address change, and the replay at each load completion.
#include "RecordingMapBrowser.h"
#include "RecordingShellView.h"
#include "support/TempFolder.h"

#include "companion/FlightCompanion.h"
#include "map/MapCalls.h"
#include "map/MapLoad.h"
#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace vantrel::test {
namespace {

// With this file the first sample near 43.70, 7.20 gets a nearby list containing LFMN.
const std::string kAirports = VANTREL_TEST_DATA_DIR "/airports/two_cities.dat";

// An airborne sample with a title and ATC id; only the position changes between calls in these
// tests.
TAircraftSample NiceSample(double lat = 43.70, double lon = 7.20)
{
    TAircraftSample d{};
    d.Latitude = lat;
    d.Longitude = lon;
    d.Altitude = 3000;
    d.Heading = 44;
    d.GroundSpeed = 180;
    d.Airspeed = 170;
    d.OnGround = false;
    d.SetTitle("Airbus A320neo");
    d.SetATCId("F-HBNA");
    return d;
}

class CompanionMapTest : public ::testing::Test {
protected:
    // Set before Make, so every companion built in a test uses the test's own folder; the settings
    // file read through SettingsFileName is checked there.
    void SetUp() override { setenv("LOCALAPPDATA", FData.Path().c_str(), 1); }
    void TearDown() override
    {
        // The companion goes before the variable is cleared and before the folder member is
        // removed.
        FCompanion.reset();
        unsetenv("LOCALAPPDATA");
    }

    // Without airports the companion has no database, which shows up as a setAirportDataStatus
    // call instead of setNearbyAirports; the traffic panel is attached in both cases.
    TFlightCompanion& Make(bool withAirports = true)
    {
        TCompanionOptions options;
        options.AirportsFile = withAirports ? kAirports : std::string();
        FCompanion = std::make_unique<TFlightCompanion>(FView, FClock, FMap, options);
        FCompanion->SetTrafficPanelView(&FPanel);
        return *FCompanion;
    }
    // One 20 ms tick, the tick at which the page address in FMap.FUrl is read for messages.
    void Pump()
    {
        FClock.Advance(20);
        FCompanion->PumpTimerTick();
    }

    TTempFolder FData;
    TSteppedClock FClock;
    TRecordingShellView FView;
    TRecordingTrafficPanel FPanel;
    TRecordingMapBrowser FMap;
    std::unique_ptr<TFlightCompanion> FCompanion;
};

TEST_F(CompanionMapTest, FreightWarningGoesOnceAndAgainAfterAPageLoad)
{
    TFlightCompanion& c = Make(false);
    const auto warnings = [&] { return FMap.CallsTo("setNoFreightPreflightWarning").size(); };
    for (int i = 0; i < 5; ++i) {
        FClock.Advance(50);
        c.HandleAircraftData(NiceSample());
    }
    EXPECT_EQ(warnings(), 1u);
    c.MapLoaded(); // a new page knows nothing of it
    // Taken after MapLoaded because the load replay may itself send calls; only the count added by
    // the later samples is compared.
    const std::size_t afterLoad = warnings();
    for (int i = 0; i < 5; ++i) {
        FClock.Advance(50);
        c.HandleAircraftData(NiceSample());
    }
    EXPECT_EQ(warnings(), afterLoad + 1);
}

TEST_F(CompanionMapTest, SamplesUpdateTheAircraftEvery200MsAndTheAirportsEvery10Nm)
{
    TFlightCompanion& c = Make();
    ASSERT_TRUE(c.AirportDB().Loaded());
    const TAircraftSample first = NiceSample();
    c.HandleAircraftData(first);
    ASSERT_EQ(FMap.CallsTo("updateAircraft").size(), 1u);
    EXPECT_EQ(FMap.CallsTo("updateAircraft")[0], BuildUpdateAircraftCall(first));
    ASSERT_EQ(FMap.CallsTo("setNearbyAirports").size(), 1u);
    EXPECT_NE(FMap.CallsTo("setNearbyAirports")[0].find("\"LFMN\""), std::string::npos);

    // The 200 ms throttle counts from the last map update, not from the last sample.
    FClock.Advance(100); // inside the 200 ms: the chain runs, the map is left alone
    c.HandleAircraftData(NiceSample(43.71));
    EXPECT_EQ(FMap.CallsTo("updateAircraft").size(), 1u);

    FClock.Advance(100); // 200 ms after the first update; 0.6 NM from the last list
    c.HandleAircraftData(NiceSample(43.71));
    EXPECT_EQ(FMap.CallsTo("updateAircraft").size(), 2u);
    EXPECT_EQ(FMap.CallsTo("setNearbyAirports").size(), 1u);

    // 43.71 to 43.87 is 0.16° of latitude, about 9.6 NM, but the list was centred at 43.70, so the
    // distance is 0.17° × 60 = 10.2 NM, just over the 10 NM step.
    FClock.Advance(200); // 10.2 NM north of the last centre
    c.HandleAircraftData(NiceSample(43.87));
    EXPECT_EQ(FMap.CallsTo("updateAircraft").size(), 3u);
    EXPECT_EQ(FMap.CallsTo("setNearbyAirports").size(), 2u);
    // With a database loaded no status message is sent.
    EXPECT_TRUE(FMap.CallsTo("setAirportDataStatus").empty());
}

TEST_F(CompanionMapTest, PageNotReadyOrNoDatabase)
{
    TFlightCompanion& c = Make(false);
    FMap.FReady = false;
    c.HandleAircraftData(NiceSample());
    // A page that is not ready gets no call at all, and the skipped update is not replayed once it
    // becomes ready.
    EXPECT_TRUE(FMap.FCalls.empty());
    FMap.FReady = true;
    // 200 ms keeps the next sample clear of the update throttle.
    FClock.Advance(200);
    c.HandleAircraftData(NiceSample());
    EXPECT_EQ(FMap.CallsTo("updateAircraft").size(), 1u);
    EXPECT_EQ(FMap.CallsTo("setAirportDataStatus"),
              std::vector<std::string>{"setAirportDataStatus(\"Base locale absente : airports_world.dat\");"});
}

TEST_F(CompanionMapTest, PreferencesMessageChangesTheSettingsAndSavesThem)
{
    TFlightCompanion& c = Make(false);
    // Six '~'-separated fields: accent, map intensity, UI scale, then three 0/1 flags for
    // dashboard, aero and ATC; names are stored in lower case and the text after '&' does not
    // matter.
    FMap.FUrl = "#msfs-prefs=Amber~STRONG~1.10~0~1~1&more";
    Pump();
    const TSettings& s = c.Settings();
    EXPECT_EQ(s.FPrefAccent, "amber");
    EXPECT_EQ(s.FPrefMapIntensity, "strong");
    EXPECT_EQ(s.FPrefUiScale, "1.10");
    EXPECT_FALSE(s.FPrefDashboard);
    EXPECT_TRUE(s.FPrefAero);
    EXPECT_TRUE(s.FPrefAtc);
    ASSERT_FALSE(FView.Accents.empty());
    EXPECT_EQ(FView.Accents.back(), AccentColour("amber"));
    // The new values are written at once under the [Personnalisation] section of the settings
    // file.
    const TIniFile ini(SettingsFileName());
    EXPECT_EQ(ini.ReadString("Personnalisation", "Accent", ""), "amber");
    EXPECT_EQ(ini.ReadString("Personnalisation", "UiScale", ""), "1.10");
    EXPECT_TRUE(ini.ReadBool("Personnalisation", "Atc", false));
    // The preferences are not sent back to the page that chose them.
    EXPECT_TRUE(FMap.CallsTo("applyDelphiPreferences").empty());

    // The same address read again is not a new message.
    c.Settings().FPrefAccent = "cyan";
    // The address is unchanged, so it is not acted on again and the hand-set "cyan" stays.
    Pump();
    EXPECT_EQ(c.Settings().FPrefAccent, "cyan");

    // An address change with another message is.
    c.MapUrlChanging("#msfs-prefs=green~soft~0.90~1~1~0");
    // MapUrlChanging acts on the new address immediately, without waiting for a pump tick, and
    // saves it as well.
    EXPECT_EQ(c.Settings().FPrefAccent, "green");
    EXPECT_EQ(TIniFile(SettingsFileName()).ReadString("Personnalisation", "MapIntensity", ""), "soft");
}

TEST_F(CompanionMapTest, MessagesWaitForTheReadyPage)
{
    TFlightCompanion& c = Make(false);
    FMap.FReady = false;
    FMap.FUrl = "#msfs-prefs=amber~strong~1.10~0~1~1";
    Pump();
    // The address is not read while the page is not ready, so the setting keeps its default; it is
    // read at the first pump after the page is ready.
    EXPECT_EQ(c.Settings().FPrefAccent, "cyan");
    FMap.FReady = true;
    Pump();
    EXPECT_EQ(c.Settings().FPrefAccent, "amber");
}

TEST_F(CompanionMapTest, TrafficListMessageShowsThePanelAndEchoesTheLayer)
{
    TFlightCompanion& c = Make(false);
    FMap.FUrl = "#msfs-atclist=1-1";
    Pump();
    EXPECT_TRUE(c.TrafficPanelVisible());
    EXPECT_EQ(FPanel.Shown, std::vector<bool>{true});
    // The new panel state is echoed back to the page as the "atclist" layer state.
    EXPECT_EQ(FMap.CallsTo("setAeroLayerState"), std::vector<std::string>{"setAeroLayerState(\"atclist\",true);"});
    Pump(); // the same address again
    EXPECT_EQ(FMap.CallsTo("setAeroLayerState").size(), 1u);

    c.MapUrlChanging("#msfs-atclist=0-2");
    // A leading 0 hides the panel again, and the echo follows with false.
    EXPECT_FALSE(c.TrafficPanelVisible());
    EXPECT_EQ(FPanel.Shown, (std::vector<bool>{true, false}));
    EXPECT_EQ(FMap.CallsTo("setAeroLayerState").back(), "setAeroLayerState(\"atclist\",false);");
}

TEST_F(CompanionMapTest, LoadCompletionReplaysTheWholeStateInOrder)
{
    struct Case {
        bool airports;
        bool sample;
        const char* airportCall; // nullptr: no aircraft, so no airport call either
    };
    const Case cases[] = {
        {true, true, "setNearbyAirports("},
        {false, true, "setAirportDataStatus("},
        {true, false, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.airportCall ? k.airportCall : "no sample");
        // Fresh recorders for each case; the settings file is written before Make so the companion
        // starts with a blue accent, ATC on and map mode 2, which the replay must then send.
        FView = TRecordingShellView();
        FPanel = TRecordingTrafficPanel(); // the window has a traffic panel (Make attaches it)
        FMap = TRecordingMapBrowser();
        TTempFolder::Write(SettingsFileName(), "[Personnalisation]\nAccent=blue\nAtc=1\n[Carte]\nMode=2\n");
        TFlightCompanion& c = Make(k.airports);
        FMap.FReady = false; // the page is still loading: nothing reaches it
        if (k.sample)
            c.HandleAircraftData(NiceSample());
        // The address changes while loading: the panel follows, the echo waits for the page.
        FMap.FUrl = "#msfs-atclist=1-7";
        c.MapUrlChanging(FMap.FUrl);
        EXPECT_TRUE(c.TrafficPanelVisible());
        EXPECT_TRUE(FMap.FCalls.empty());

        FMap.FReady = true;
        c.MapLoaded();
        // The replay order: preferences, map configuration, a request for the page's own
        // preferences, then aircraft and airport calls if a sample exists, the track and the layer
        // echo. Calls are compared by prefix only.
        std::vector<std::string> expected = {
            "applyDelphiPreferences({accent:\"blue\",mapIntensity:\"normal\",uiScale:\"1.00\",dashboard:true,"
            "aero:true,atc:true});",
            "configureGoogleMaps(\"\",2);",
            "if(window.publishPreferencesToDelphi){publishPreferencesToDelphi();}",
        };
        if (k.sample) {
            expected.push_back(BuildUpdateAircraftCall(NiceSample()));
            // airportCall is null only in the case without a sample, so no null is pushed here.
            expected.push_back(k.airportCall);
        }
        expected.push_back("setAircraftTrack([");
        expected.push_back("setAeroLayerState(\"atclist\",true);");
        ASSERT_EQ(FMap.FCalls.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(FMap.FCalls[i].rfind(expected[i], 0), 0u) << i << ": " << FMap.FCalls[i];
        // The status line is set by the load completion even before any simulator data.
        EXPECT_EQ(FView.Status(), "Carte prête - attente de MSFS 2024...");

        // The last page message is forgotten: the same address is acted upon again.
        const size_t before = FMap.FCalls.size();
        Pump();
        // The load forgot the last address, so this pump echoes the layer state once more.
        EXPECT_EQ(FMap.FCalls.size(), before + 1);
        EXPECT_EQ(FMap.FCalls.back(), "setAeroLayerState(\"atclist\",true);");
        // Destroyed at the end of each case, before the recorders it refers to are reassigned for
        // the next one.
        FCompanion.reset();
    }
}

} // namespace
} // namespace vantrel::test
