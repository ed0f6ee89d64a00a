// What the companion does once the pilot has signed in through the account window: the account is told
// where the aircraft is, and a flight already in the air with its route is opened on the service.

#include "RecordingShellView.h"
#include "support/TempFolder.h"

#include "companion/FlightCompanion.h"
#include "map/NullMapPage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace vantrel::test {
namespace {

// A quick takeoff from Toulouse; the route comes from the EFB when `withRoute`.
std::string Scenario(bool withRoute)
{
    // Parked 2 s with engines on, then a takeoff, a climb to 8000 ft and an hour of cruise; the
    // tests rely on this to have an active flight after about 63 s of simulated time.
    std::string s = R"({
  "name": "signed in",
  "aircraft": {"title": "Test Jet", "atcId": "F-TEST", "flightNumber": "VT12", "airline": "Vantrel",
               "departure": "LFBO", "destination": "LFPG",
               "emptyWeightLbs": 90000, "fuelLbs": 20000, "fuelBurnLbsPerHour": {"cruise": 5000}},
  "start": {"lat": 43.6290, "lon": 1.3638, "onGround": true, "altitudeFt": 499, "headingDeg": 143},
  "profile": [{"type": "park", "seconds": 2, "engines": "on"},
              {"type": "takeoff", "accelKtPerSec": 8},
              {"type": "climb", "altitudeFt": 8000, "vsFpm": 2500, "speedKt": 220},
              {"type": "cruise", "seconds": 3600}])";
    // The route event is appended as one more member of the same object, and the closing brace is
    // added once at the end, so the text is a single JSON object with or without a route.
    if (withRoute)
        s += R"(,
  "events": [{"at": 1, "type": "efbRoute", "text": {"departure": "LFBO", "destination": "LFPG",
              "cruiseAltitude": 30000, "legs": [{"ident": "LFBO", "airport": "LFBO", "lat": 43.635, "lon": 1.368},
                                                {"ident": "LFPG", "airport": "LFPG", "lat": 49.009, "lon": 2.547}]}}])";
    return s + "}";
}

// Service double that only counts ping and start calls; every other call is ignored, and
// RemoteFlightId always answers 0.
class TRecordingService final : public IFlightService {
public:
    bool ReportingPossible() const override { return false; }
    void StartRemoteFlight(const TAircraftSample&) override { ++Starts; }
    void FinishRemoteFlight(const TAircraftSample&, const TRemoteFinishArgs&) override {}
    void AbortFlightAsync(int64_t, std::string_view) override {}
    void SendConnectionReports(const TAircraftSample&) override {}
    void SendLivePosition(const TAircraftSample&) override {}
    void SendConnectionPing(const TAircraftSample&) override { ++Pings; }
    int64_t RemoteFlightId() const override { return 0; }
    void RestoreRemoteFlight(int64_t) override {}
    void DropRemoteFlight() override {}
    void AllowRemoteStart() override {}
    // Tests read Starts as a difference from a value taken just before AccountChanged, so starts
    // made while Run was pumping are not counted.
    int Starts = 0;
    int Pings = 0;
};

class AccountChangedTest : public ::testing::Test {
protected:
    // The companion is destroyed first, while the environment it was started with is still set,
    // then the three variables are cleared so the next test starts clean.
    void TearDown() override
    {
        FCompanion.reset();
        unsetenv("VANTREL_SIM_SCENARIO");
        unsetenv("VANTREL_SIM_CLOCK");
        unsetenv("LOCALAPPDATA");
    }
    TFlightCompanion& Start(bool withRoute)
    {
        // All three variables are set before StartSimulatorLink, since the link is started last
        // with this environment; the scenario file is written into the same temporary folder.
        setenv("LOCALAPPDATA", FData.Path().c_str(), 1);
        setenv("VANTREL_SIM_CLOCK", "stepped:20", 1);
        const std::string path = FData.File("scenario.json");
        TTempFolder::Write(path, Scenario(withRoute));
        setenv("VANTREL_SIM_SCENARIO", path.c_str(), 1);
        TCompanionOptions options;
        // An empty airports file means no airport database is loaded.
        options.AirportsFile = std::string();
        FCompanion = std::make_unique<TFlightCompanion>(FView, FClock, FMap, options);
        // The recording service is attached before the link starts, so it is in place for the
        // first samples.
        FCompanion->SetFlightService(&FService);
        FCompanion->StartSimulatorLink();
        return *FCompanion;
    }
    // The window's timers: a pump every 20 ms, a connection retry every 2 s.
    void Run(uint64_t ms)
    {
        // One pump per 20 ms and an auto-connect every 100th tick, i.e. every 2 s; FTicks is kept
        // across calls so that cadence continues. Example: Run(3000) is 150 ticks with one
        // auto-connect at tick 100, and a following Run(60000) adds 3000 ticks.
        for (uint64_t t = 0; t < ms; t += 20) {
            FClock.Advance(20);
            FCompanion->PumpTimerTick();
            if (++FTicks % 100 == 0)
                FCompanion->AutoConnectTimerTick();
        }
    }

    TTempFolder FData;
    TSteppedClock FClock;
    TRecordingShellView FView;
    TNullMapPage FMap;
    TRecordingService FService;
    std::unique_ptr<TFlightCompanion> FCompanion;
    uint64_t FTicks = 0;
};

// No Run before AccountChanged, so the companion has no sample yet and neither a ping nor a start
// is expected.
TEST_F(AccountChangedTest, NothingBeforeTheFirstSample)
{
    TFlightCompanion& c = Start(true);
    c.AccountChanged();
    EXPECT_EQ(FService.Pings + FService.Starts, 0);
}

TEST_F(AccountChangedTest, PingAndTheServiceFlightWhenAirborneWithARoute)
{
    TFlightCompanion& c = Start(true);
    // Three seconds is enough for the first sample but leaves the aircraft still parked, so this
    // AccountChanged only pings.
    Run(3000);
    ASSERT_TRUE(c.HasData());
    c.AccountChanged();
    EXPECT_EQ(FService.Pings, 1);
    Run(60000);
    ASSERT_TRUE(IsFlightActive(c.FlightState().Activity));
    ASSERT_FALSE(c.Route().FLastEfbRouteJson.empty());
    const int before = FService.Starts;
    c.AccountChanged();
    EXPECT_EQ(FService.Pings, 2);
    // Airborne with a route from the EFB: the second AccountChanged pings again and opens exactly
    // one service flight.
    EXPECT_EQ(FService.Starts - before, 1);
}

TEST_F(AccountChangedTest, NoServiceFlightWithoutARoute)
{
    TFlightCompanion& c = Start(false);
    // Same 63 s in one Run, so the flight is active at the same point as in the test with a route.
    Run(63000);
    ASSERT_TRUE(IsFlightActive(c.FlightState().Activity));
    ASSERT_TRUE(c.Route().FLastEfbRouteJson.empty());
    const int before = FService.Starts;
    c.AccountChanged();
    // AccountChanged is called only once here, hence one ping; without a route no service flight
    // is started.
    EXPECT_EQ(FService.Pings, 1);
    EXPECT_EQ(FService.Starts, before);
}

} // namespace
} // namespace vantrel::test
