// Simulator state events of a real session at their scripted times, and the simulation-rate lock
// bringing the simulator back to real time.

#include "StandInSession.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::integration;

namespace {

// An event scripted at t arrives with the first frame at or after t, so within two pumps.
constexpr double kArrival = 2.0 * kPumpMs / 1000.0;

void ExpectEvents(const std::vector<TTimedEvent>& got, const std::vector<TTimedEvent>& scripted)
{
    ASSERT_EQ(got.size(), scripted.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].Text, scripted[i].Text);
        EXPECT_GE(got[i].At, scripted[i].At) << got[i].Text;
        EXPECT_LE(got[i].At, scripted[i].At + kArrival) << got[i].Text;
    }
}

// How fast the simulator's clock ran while these samples arrived (1.0 = real time).
double ClockRate(const std::vector<TTimedSample>& samples)
{
    const double wall = samples.back().At - samples.front().At;
    return (samples.back().Data.LocalTimeSeconds - samples.front().Data.LocalTimeSeconds) / wall;
}

} // namespace

TEST(StateEvents, PauseRepositionCrashAndResetArriveAtTheirTimes)
{
    TStandInSession s(ScenarioPath("state_events"));
    ASSERT_TRUE(s.Connect());
    s.PumpFor(3);
    EXPECT_EQ(s.Manager.PauseFlags(), 4u);
    s.PumpFor(11);
    EXPECT_EQ(s.Manager.PauseFlags(), 0u);

    ExpectEvents(s.Events("Pause"), {{2, "Pause 4 1"}, {5, "Pause 0 0"}});
    ExpectEvents(s.Events("Integrity"), {{7, "Integrity POSITION_CHANGED 0"}});
    ExpectEvents(s.Events("Crash"), {{10, "Crash 1 0"}, {13, "Crash 0 1"}});
    EXPECT_EQ(s.AllEvents.size(), 6u); // the connection and the five above, nothing else

    // Samples keep coming during the pause, with the aircraft and its clock frozen.
    const auto paused = s.SamplesBetween(2 + kArrival, 5);
    EXPECT_NEAR(static_cast<double>(paused.size()), 30 * (3 - kArrival), 2);
    ASSERT_FALSE(paused.empty());
    EXPECT_EQ(paused.front().Data.Longitude, paused.back().Data.Longitude);
    EXPECT_EQ(paused.front().Data.LocalTimeSeconds, paused.back().Data.LocalTimeSeconds);
    const auto flying = s.SamplesBetween(5 + kArrival, 7);
    ASSERT_FALSE(flying.empty());
    EXPECT_GT(flying.back().Data.Longitude, flying.front().Data.Longitude); // heading east
    EXPECT_NEAR(ClockRate(flying), 1.0, 0.05);

    const TTimedSample* moved = s.SampleAfter(7 + kArrival);
    ASSERT_NE(moved, nullptr);
    EXPECT_NEAR(moved->Data.Latitude, 43.5, 0.01);
    EXPECT_NEAR(moved->Data.Longitude, 6.3, 0.01);
    EXPECT_NEAR(moved->Data.Altitude, 12000, 50);

    const TTimedSample* crashed = s.SampleAfter(10 + kArrival);
    ASSERT_NE(crashed, nullptr);
    EXPECT_EQ(crashed->Data.GroundSpeed, 0.0);

    // The reset puts the aircraft back at its start position, on the ground.
    const TTimedSample* reset = s.SampleAfter(13 + kArrival);
    ASSERT_NE(reset, nullptr);
    EXPECT_TRUE(reset->Data.OnGround);
    EXPECT_NEAR(reset->Data.Latitude, 43.3, 1e-3);
    EXPECT_NEAR(reset->Data.Longitude, 5.75, 1e-3);
    EXPECT_EQ(reset->Data.GroundSpeed, 0.0);
}

TEST(StateEvents, RateLockBringsEachExcursionBackToRealTime)
{
    TStandInSession s(ScenarioPath("rate_lock"));
    ASSERT_TRUE(s.Connect());
    s.PumpFor(6);

    // Each excursion is reported once, on its first frame.
    ExpectEvents(s.Events("Integrity"), {{1, "Integrity SIM_RATE 4"}, {3, "Integrity SIM_RATE 0.25"}});
    // One step per correction, at least 30 ms apart, and none once the rate is back at 1.0x.
    const std::vector<std::string> corrections = {
        "SIM RATE 4.000x interdit -> DECR vers 1.000x (HR=0x00000000)",
        "SIM RATE 2.000x interdit -> DECR vers 1.000x (HR=0x00000000)",
        "SIM RATE 0.250x interdit -> INCR vers 1.000x (HR=0x00000000)",
        "SIM RATE 0.500x interdit -> INCR vers 1.000x (HR=0x00000000)",
    };
    EXPECT_EQ(s.Diagnostics("SIM RATE"), corrections);

    EXPECT_NEAR(ClockRate(s.SamplesBetween(0, 1)), 1.0, 0.05);
    EXPECT_NEAR(ClockRate(s.SamplesBetween(1.5, 3)), 1.0, 0.05);
    EXPECT_NEAR(ClockRate(s.SamplesBetween(3.5, 6)), 1.0, 0.05);
    // Samples flow at the frame pace whatever the rate.
    EXPECT_NEAR(static_cast<double>(s.Samples.size()), 6 * 30, 1);
}
