/*
 * Drives a flight companion over a simulated simulator link on a stepped clock, and checks what it
 * shows through a recording shell view. Before each test, the fixture uses environment variables
 * to point the app-data folder, the scenario file and the clock mode at temporary values. Start
 * builds the companion and opens the link. Run replays the window's two timers: a pump tick every
 * 20 ms, and an auto-connect retry on every hundredth tick. Some tests skip Start and call the
 * handlers directly, to pin down throttling, clock formatting, accent, connection-event and
 * shutdown rules.
 */
#include "RecordingShellView.h"
#include "support/TempFolder.h"

#include "companion/FlightCompanion.h"
#include "map/NullMapPage.h"
#include "platform/IniFile.h"
#include "util/Errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace vantrel::test {
namespace {

// A short airborne flight: samples change from the first frame on.
const char* kClimbScenario = R"({
  "name": "companion climb",
  "aircraft": {"title": "Test Jet", "atcId": "F-TEST", "flightNumber": "VT12", "airline": "Vantrel",
               "departure": "LFBO", "destination": "LFPG",
               "emptyWeightLbs": 90000, "fuelLbs": 20000, "fuelBurnLbsPerHour": {"cruise": 5000}},
  "start": {"lat": 43.6, "lon": 1.36, "onGround": false, "altitudeFt": 10000, "headingDeg": 0,
            "speedKt": 280, "vsFpm": 2000},
  "profile": [{"type": "climb", "altitudeFt": 30000, "vsFpm": 2000, "speedKt": 280},
              {"type": "cruise", "seconds": 3600}]
})";

// The same flight, with the simulator closing after a few seconds and accepting a new session.
const char* kQuitScenario = R"({
  "name": "companion quit",
  "aircraft": {"title": "Test Jet", "emptyWeightLbs": 90000, "fuelLbs": 20000,
               "fuelBurnLbsPerHour": {"cruise": 5000}},
  "start": {"lat": 43.6, "lon": 1.36, "onGround": false, "altitudeFt": 10000, "speedKt": 280},
  "profile": [{"type": "cruise", "seconds": 3600}],
  "events": [{"type": "quit", "at": 3}],
  "restartAfterQuit": true
})";

class FlightCompanionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before any companion is built, so whatever the companion resolves through this
        // variable points into this test's own temporary folder.
        setenv("LOCALAPPDATA", FData.Path().c_str(), 1);
        // The overwrite flag of 1 replaces any value an earlier test may have left in the
        // environment.
        setenv("VANTREL_SIM_CLOCK", "stepped:20", 1);
        // Every test starts with the climb scenario. A test that needs another calls UseScenario
        // again before Start, which rewrites the same file.
        UseScenario(kClimbScenario);
    }
    void TearDown() override
    {
        // The companion is destroyed before the variables are removed, so its teardown runs in the
        // same environment as its construction.
        FCompanion.reset();
        unsetenv("VANTREL_SIM_SCENARIO");
        unsetenv("VANTREL_SIM_CLOCK");
        unsetenv("LOCALAPPDATA");
    }

    void UseScenario(const char* json)
    {
        // The file name is fixed, so a second call replaces the earlier scenario's contents
        // instead of adding a file.
        const std::string path = FData.File("scenario.json");
        TTempFolder::Write(path, json);
        setenv("VANTREL_SIM_SCENARIO", path.c_str(), 1);
    }

    TFlightCompanion& Start(const std::string& library = "SimConnect.dll")
    {
        TCompanionOptions options;
        options.SimLibraryName = library;
        options.AirportsFile = std::string(); // no airport database
        // Replaces any companion already held. The view, clock and map are fixture members shared
        // by every companion this test builds.
        FCompanion = std::make_unique<TFlightCompanion>(FView, FClock, FMap, options);
        // Only Start opens the link. Tests that construct a companion directly have no link unless
        // they call this themselves.
        FCompanion->StartSimulatorLink();
        return *FCompanion;
    }

    // Time passes as in the window: a pump every 20 ms, a connection retry every 2000 ms. Stops early
    // when `until` holds.
    void Run(uint64_t ms, const std::function<bool()>& until = {})
    {
        // FTicks is not reset between calls, so the retry cadence carries over from one Run to the
        // next. Example: on a fresh fixture, Run(1980) makes 99 pump ticks and no retry, and the
        // following Run(20) makes tick 100, the first retry.
        for (uint64_t t = 0; t < ms; t += 20) {
            FClock.Advance(20);
            FCompanion->PumpTimerTick();
            if (++FTicks % 100 == 0)
                FCompanion->AutoConnectTimerTick();
            // The condition is checked after both timers of the step, so a connection made by this
            // step's retry is seen at once.
            if (until && until())
                return;
        }
    }

    bool StatusSeen(const std::string& text, size_t from = 0) const
    {
        // Only statuses at index `from` or later count; `from` must not exceed the history size.
        return std::find(FView.StatusHistory.begin() + long(from), FView.StatusHistory.end(), text) !=
               FView.StatusHistory.end();
    }

    TTempFolder FData;
    TSteppedClock FClock;
    TRecordingShellView FView;
    TNullMapPage FMap;
    std::unique_ptr<TFlightCompanion> FCompanion;
    // Counts pump ticks across every Run of the test, so exactly one retry falls on each hundredth
    // tick.
    uint64_t FTicks = 0;
};

TEST_F(FlightCompanionTest, SearchingThenConnectedOnTheFirstRetry)
{
    TFlightCompanion& c = Start();
    // The searching status is set by Start itself, before any timer has ticked.
    EXPECT_EQ(FView.Status(), "Recherche de MSFS 2024...");
    Run(1980);
    EXPECT_FALSE(c.IsConnected());
    // This 20 ms step is pump tick 100, which runs the first auto-connect retry, 2000 ms after
    // Start.
    Run(20);
    ASSERT_TRUE(c.IsConnected());
    EXPECT_TRUE(StatusSeen("Connecté à MSFS 2024"));
    EXPECT_EQ(FView.ConnectHint, "Déconnecter de MSFS 2024");
    EXPECT_EQ(FView.WasmStatus, "WASM : ABONNÉ");
    EXPECT_EQ(FView.WasmColour, 0xFFFFFF00u);

    Run(1000);
    EXPECT_TRUE(c.HasData());
    const std::string first = FView.TelemetryBanner;
    EXPECT_EQ(first.rfind("ALT ", 0), 0u) << first;
    EXPECT_EQ(FView.ClockBanner.rfind("UTC ", 0), 0u);
    // Dashes would mean no sample time had reached the clock yet; after a second of data they are
    // gone.
    EXPECT_EQ(FView.ClockBanner.find("--"), std::string::npos) << FView.ClockBanner;
    Run(2000);
    EXPECT_NE(FView.TelemetryBanner, first); // the aircraft climbs
    // Neither the connection nor the climb raised a message box.
    EXPECT_TRUE(FView.Messages.empty());
}

TEST_F(FlightCompanionTest, ManualDisconnectStaysUntilTheNextClick)
{
    TFlightCompanion& c = Start();
    Run(2500);
    ASSERT_TRUE(c.IsConnected());

    // A click on a connected companion disconnects it and also turns automatic retries off.
    c.ConnectButtonClick();
    EXPECT_FALSE(c.IsConnected());
    EXPECT_FALSE(c.AutoConnectEnabled());
    EXPECT_EQ(FView.Status(), "Déconnecté manuellement");
    EXPECT_EQ(FView.ConnectHint, "Connecter à MSFS 2024");
    EXPECT_EQ(FView.WasmStatus, "WASM : HORS LIGNE");

    // Ticks 126 to 625 include five retry ticks, and none of them reconnects or changes the
    // status.
    Run(10000);
    EXPECT_FALSE(c.IsConnected());
    EXPECT_EQ(FView.Status(), "Déconnecté manuellement");

    // A click on a disconnected companion connects at once, without waiting for a retry tick, and
    // turns automatic retries back on.
    c.ConnectButtonClick();
    EXPECT_TRUE(c.IsConnected());
    EXPECT_TRUE(c.AutoConnectEnabled());
    EXPECT_EQ(FView.ConnectHint, "Déconnecter de MSFS 2024");
    EXPECT_TRUE(FView.Messages.empty());
}

TEST_F(FlightCompanionTest, SimulatorQuitWaitsThenReconnects)
{
    // Called before Start, so the companion built there runs against the quit scenario.
    UseScenario(kQuitScenario);
    TFlightCompanion& c = Start();
    Run(2500);
    ASSERT_TRUE(c.IsConnected());
    // Size of the status history right after connecting, used below to prove the waiting status
    // came later.
    const size_t connectedAt = FView.StatusHistory.size();

    // The scenario's quit event fires a few seconds in. The condition stops Run at the first step
    // where the link is down, so the waiting state is inspected before a retry can reconnect.
    Run(10000, [&] { return !c.IsConnected(); });
    ASSERT_FALSE(c.IsConnected());
    EXPECT_EQ(FView.Status(), "En attente de MSFS 2024...");
    EXPECT_EQ(FView.WasmStatus, "WASM : HORS LIGNE");
    EXPECT_EQ(FView.ConnectHint, "Connecter à MSFS 2024");

    // The next retry, at most 2000 ms later, finds the simulator again.
    const size_t waitingAt = FView.StatusHistory.size();
    Run(2000, [&] { return c.IsConnected(); });
    EXPECT_TRUE(c.IsConnected());
    // Searching only from waitingAt proves this is a fresh connected status, not the one left from
    // the first connection.
    EXPECT_TRUE(StatusSeen("Connecté à MSFS 2024", waitingAt));
    EXPECT_GT(waitingAt, connectedAt);
    EXPECT_TRUE(FView.Messages.empty());
}

TEST_F(FlightCompanionTest, MissingLibraryWaitsSilentlyButAClickTellsWhy)
{
    // This library name cannot be loaded, so every connection attempt fails.
    TFlightCompanion& c = Start("NoSuchSimulatorLibrary.dll");
    // 205 pump ticks include retries at ticks 100 and 200; both fail without raising a message
    // box.
    Run(4100);
    EXPECT_FALSE(c.IsConnected());
    EXPECT_EQ(FView.Status(), "En attente de MSFS 2024...");
    EXPECT_EQ(FView.ConnectHint, "Connecter à MSFS 2024");
    EXPECT_TRUE(FView.Messages.empty());
    EXPECT_TRUE(FView.WasmStatus.empty()); // no connection event at all

    // A manual click on the same failure raises exactly one message, and the status line shows the
    // same text.
    c.ConnectButtonClick();
    ASSERT_EQ(FView.Messages.size(), 1u);
    EXPECT_EQ(FView.Messages[0].rfind("SimConnect.dll introuvable", 0), 0u) << FView.Messages[0];
    EXPECT_EQ(FView.Status(), FView.Messages[0]);
}

TEST_F(FlightCompanionTest, HandlerErrorEndsTheTickOnlyAndTheNextTickRuns)
{
    TFlightCompanion& c = Start();
    Run(2500);
    ASSERT_TRUE(c.IsConnected());
    // The original handler is kept so the chain can be restored once the failure has been checked.
    auto original = c.Sim()->OnAircraftData;
    int failures = 0;
    // The replacement handler counts its calls and throws on every one.
    c.Sim()->OnAircraftData = [&](const TAircraftSample&) {
        ++failures;
        throw EVantrelError("échec du traitement");
    };
    // Advances the clock by one pump period before the manual tick, as Run does for each step.
    FClock.Advance(20);
    // The error propagates out of PumpTimerTick rather than being swallowed, which ends this tick
    // only.
    EXPECT_THROW(c.PumpTimerTick(), EVantrelError);
    EXPECT_GE(failures, 1);

    c.Sim()->OnAircraftData = original;
    const std::string banner = FView.TelemetryBanner;
    // Later ticks still deliver samples and change the banner, so the failed tick left the link
    // connected.
    Run(1000);
    EXPECT_TRUE(c.IsConnected());
    EXPECT_NE(FView.TelemetryBanner, banner);
}

TEST_F(FlightCompanionTest, MapUpdatesAtMostEvery200Ms)
{
    // Built without options and without Start, so no link exists and samples go straight to
    // HandleAircraftData.
    TFlightCompanion c(FView, FClock, FMap);
    TAircraftSample d{};
    d.Altitude = 1200;
    const uint64_t t0 = FClock.TickMs();
    c.HandleAircraftData(d); // the first sample always passes
    EXPECT_EQ(c.LastMapUpdateTick(), t0);
    EXPECT_TRUE(c.HasData());
    EXPECT_EQ(c.LastData().Altitude, 1200);

    // 100 ms after the first sample, the gap is under 200 ms, so the map tick stays at t0.
    FClock.Advance(100);
    d.Altitude = 1300;
    c.HandleAircraftData(d);
    EXPECT_EQ(c.LastMapUpdateTick(), t0);
    EXPECT_EQ(c.LastData().Altitude, 1300); // the rest of the chain still runs
    EXPECT_EQ(FView.TelemetryBanner.rfind("ALT 1300 ft", 0), 0u);

    // At t0 + 200 the gap is exactly 200 ms, and the update happens, so the bound is inclusive.
    FClock.Advance(100);
    c.HandleAircraftData(d);
    EXPECT_EQ(c.LastMapUpdateTick(), t0 + 200);
}

TEST_F(FlightCompanionTest, ClockShowsDashesUntilTheFirstSample)
{
    TFlightCompanion c(FView, FClock, FMap);
    // Before any sample has arrived, a pump tick shows dashes for both clocks.
    c.PumpTimerTick();
    EXPECT_EQ(FView.ClockBanner, "UTC --:--:--  |  LOCAL --:--:--");
    TAircraftSample d{};
    // 86399.6 s is 0.4 s before midnight, and the UTC reading shows 00:00:00, so it rounds rather
    // than truncates.
    d.ZuluTimeSeconds = 86399.6;
    // A local time of -1 shows as 23:59:59, so negative values wrap around the day.
    d.LocalTimeSeconds = -1;
    c.HandleAircraftData(d);
    c.PumpTimerTick();
    EXPECT_EQ(FView.ClockBanner, "UTC 00:00:00  |  LOCAL 23:59:59");
}

TEST_F(FlightCompanionTest, AccentIsReappliedEverySecond)
{
    // Written before construction, so the companion built next finds the accent in its settings.
    TTempFolder::Write(SettingsFileName(), "[Personnalisation]\nAccent=AMBER\n");
    TFlightCompanion c(FView, FClock, FMap);
    // 150 ticks of 20 ms make 3000 ms. With the accent reapplied once a second, that gives three
    // or four calls, depending on whether one also lands at the start.
    for (int i = 0; i < 150; ++i) { // 3 s of pump ticks
        FClock.Advance(20);
        c.PumpTimerTick();
    }
    ASSERT_GE(FView.Accents.size(), 3u);
    EXPECT_LE(FView.Accents.size(), 4u);
    EXPECT_EQ(FView.Accents.back(), 0xFFFFC857u);
}

TEST_F(FlightCompanionTest, ConnectionEventsSetWasmAndStatus)
{
    TFlightCompanion c(FView, FClock, FMap);
    // A comm-bus receive message sets the WASM line and also becomes the status text.
    c.HandleSimDebugMessage("COMM BUS RX 120 octets");
    EXPECT_EQ(FView.WasmStatus, "WASM : RX COMM BUS");
    EXPECT_EQ(FView.WasmColour, 0xFF20E060u);
    EXPECT_EQ(FView.Status(), "COMM BUS RX 120 octets");

    // A receive message without the comm-bus prefix changes only the status; the WASM line keeps
    // its last value.
    c.HandleSimDebugMessage("RX SimConnect ID=45 dwSize=10 cbData=10");
    EXPECT_EQ(FView.WasmStatus, "WASM : RX COMM BUS");
    EXPECT_EQ(FView.Status(), "RX SimConnect ID=45 dwSize=10 cbData=10");

    // A failed connection shows the waiting status, not the error text it carries, and resets the
    // WASM line.
    c.HandleSimConnection(false, "Echec SimConnect_Open : 0x80004005");
    EXPECT_EQ(FView.Status(), "En attente de MSFS 2024...");
    EXPECT_EQ(FView.WasmStatus, "WASM : HORS LIGNE");
    EXPECT_EQ(FView.WasmColour, 0xFF8A98A3u);
}

TEST_F(FlightCompanionTest, WorkerResultsAreAppliedAtThePumpTickAndNotAfterShutdown)
{
    TFlightCompanion c(FView, FClock, FMap);
    std::vector<int> applied;
    // Posting from another thread only queues the callbacks; nothing runs on that thread.
    std::thread worker([&] {
        c.Results().Post([&] { applied.push_back(1); });
        c.Results().Post([&] { applied.push_back(2); });
    });
    worker.join();
    EXPECT_TRUE(applied.empty()); // only the UI thread applies them, at its tick
    c.PumpTimerTick();
    // The pump tick runs the queued results in the order they were posted.
    EXPECT_EQ(applied, (std::vector<int>{1, 2}));

    c.Results().Post([&] { applied.push_back(3); });
    // Shutdown drops result 3, which was still queued. Later posts are refused: Post returns 0 and
    // nothing runs at the next tick.
    c.Shutdown();
    EXPECT_EQ(c.Results().Post([&] { applied.push_back(4); }), 0u);
    c.PumpTimerTick();
    EXPECT_EQ(applied, (std::vector<int>{1, 2}));
}

TEST_F(FlightCompanionTest, ShutdownWritesPreferencesByWindowMode)
{
    struct Case {
        bool secondScreen, maximized;
        const char* accent;
        int left, width;
        bool maximizedKey, secondScreenKey;
    };
    const Case cases[] = {
        {false, false, "cyan", 11, 1500, false, false},  // normal close: defaults and the window's place
        {false, true, "cyan", 40, 1600, true, false},    // maximized: the stored place stays
        {true, false, "magenta", 40, 1600, false, true}, // second screen: everything kept
    };
    // Each case writes the same settings file and builds its own view and companion, so no case
    // depends on another.
    for (const Case& k : cases) {
        TRecordingShellView view;
        view.SecondScreen = k.secondScreen;
        view.Maximized = k.maximized;
        // Fractional geometry checks rounding: in the normal-close case, 10.6 is stored as 11 and
        // 20.4 as 20.
        view.Geometry = {10.6, 20.4, 1500.2, 901.5};
        TTempFolder::Write(SettingsFileName(), "[Fenetre]\nLeft=40\nTop=50\nWidth=1600\nHeight=950\n"
                                               "[Personnalisation]\nAccent=magenta\nAtc=1\nDashboard=0\n"
                                               "[Account]\nEmail=pilot@example.org\n");
        {
            // The companion lives only in this block, so its destructor has also run before the
            // file is read back.
            TFlightCompanion c(view, FClock, FMap);
            c.StartSimulatorLink();
            c.Shutdown();
            c.Shutdown(); // runs once
            // Two Shutdown calls stop the controls only once, and the link object is gone
            // afterwards.
            EXPECT_EQ(view.ControlsStopped, 1);
            EXPECT_EQ(c.Sim(), nullptr);
        }
        const TIniFile ini(SettingsFileName());
        EXPECT_EQ(ini.ReadString("Personnalisation", "Accent", ""), k.accent);
        EXPECT_EQ(ini.ReadBool("Personnalisation", "Atc", false), k.secondScreen);
        EXPECT_EQ(ini.ReadBool("Personnalisation", "Dashboard", true), !k.secondScreen);
        EXPECT_EQ(ini.ReadInteger("Fenetre", "Left", -1), k.left);
        EXPECT_EQ(ini.ReadInteger("Fenetre", "Width", -1), k.width);
        // Each ReadBool default is the opposite of the expected value, so the check also fails if
        // the key is missing.
        EXPECT_EQ(ini.ReadBool("Fenetre", "Maximized", !k.maximizedKey), k.maximizedKey);
        EXPECT_EQ(ini.ReadBool("Fenetre", "SecondScreen", !k.secondScreenKey), k.secondScreenKey);
        // The account section survives in every window mode.
        EXPECT_EQ(ini.ReadString("Account", "Email", ""), "pilot@example.org");
        // Top and Height are checked only in the normal-close case, the only one in which the
        // window's own place is written.
        if (!k.secondScreen && !k.maximized) {
            EXPECT_EQ(ini.ReadInteger("Fenetre", "Top", -1), 20);
            EXPECT_EQ(ini.ReadInteger("Fenetre", "Height", -1), 902); // 901.5 rounds to even
        }
    }
}

} // namespace
} // namespace vantrel::test
