// Opening, losing and reopening a session with the stand-in simulator.

#include "StandInSession.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::integration;

namespace {

// These are the texts the session's OnConnection handler records: "Connection ", then 1 or 0, then
// the manager's message.
const std::string kConnected = "Connection 1 Connecté à MSFS 2024";
const std::string kSimClosed = "Connection 0 MSFS 2024 a été fermé";
const std::string kRefused = "Connection 0 Echec SimConnect_Open : 0x80004005";

// Keeps only the texts, in arrival order, so whole event sequences can be compared with one
// EXPECT_EQ.
std::vector<std::string> Texts(const std::vector<TTimedEvent>& events)
{
    std::vector<std::string> out;
    for (const auto& e : events)
        out.push_back(e.Text);
    return out;
}

} // namespace

TEST(SessionLifecycle, ConnectSetsUpEverySubscriptionTheSimulatorOffers)
{
    TStandInSession s(ScenarioPath("parked_at_marseille"));
    ASSERT_TRUE(s.Connect());
    EXPECT_TRUE(s.Manager.Connected());
    // Connecting produces exactly one event and nothing else.
    EXPECT_EQ(Texts(s.AllEvents), std::vector<std::string>{kConnected});
    // Every name and mapping the manager asks for must be one the simulator knows.
    const std::vector<std::string> expected = {
        "CommBus subscribe KORVA HR=0x00000000",
        "Subscribe Pause_EX1 HR=0x00000000",
        "Subscribe Crash HR=0x00000000",
        "Subscribe CrashReset HR=0x00000000",
        "Subscribe Frame (sim-rate lock) HR=0x00000000",
        "Map SIM_RATE_DECR HR=0x00000000",
        "Map SIM_RATE_INCR HR=0x00000000",
        "Subscribe PositionChanged HR=0x00000000",
    };
    // The comparison is exact, so it also fixes the order in which the manager subscribes and
    // maps.
    EXPECT_EQ(s.AllDiagnostics, expected);

    // Connecting again while connected changes nothing.
    EXPECT_TRUE(s.Connect());
    // The second Connect still returns true but records no second connection event.
    EXPECT_EQ(s.AllEvents.size(), 1u);
    // 0.2 s is ten pumps, enough for samples to flow.
    s.PumpFor(0.2);
    EXPECT_FALSE(s.Samples.empty());
}

TEST(SessionLifecycle, ScenarioEndClosesTheSessionAndTheSimulatorStaysDown)
{
    TStandInSession s(ScenarioPath("quit_stays_down"));
    ASSERT_TRUE(s.Connect());
    // Gives up after 10 simulated seconds (500 pumps) if the manager still reports connected.
    ASSERT_TRUE(s.PumpUntil([&] { return !s.Manager.Connected(); }, 10));
    // Parked 2 s, then 1 s of tail.
    const auto closed = s.Events("Connection 0");
    ASSERT_EQ(Texts(closed), std::vector<std::string>{kSimClosed});
    EXPECT_NEAR(closed[0].At, 3.0, 0.05);

    // Pumping a closed session delivers nothing more.
    const size_t samples = s.Samples.size();
    s.PumpFor(1);
    EXPECT_EQ(s.Samples.size(), samples);

    EXPECT_FALSE(s.Connect());
    EXPECT_FALSE(s.Manager.Connected());
    // The refused open is reported as a disconnection carrying the open failure.
    EXPECT_EQ(s.AllEvents.back().Text, kRefused);
}

TEST(SessionLifecycle, SimulatorThatRestartsAfterQuittingIsFlownAgainFromTheStart)
{
    TStandInSession s(ScenarioPath("quit_then_restart"));
    ASSERT_TRUE(s.Connect());
    ASSERT_TRUE(s.PumpUntil([&] { return !s.Manager.Connected(); }, 10));
    ASSERT_EQ(s.AllEvents.back().Text, kSimClosed);
    const double lastLocal = s.Samples.back().Data.LocalTimeSeconds;
    // The scenario's starting local time, 30900 s, plus the 3 s flown before the quit.
    EXPECT_NEAR(lastLocal, 30900 + 3.0, 0.1);

    // Taken before Connect, so the window (reconnectAt, Now] holds only samples of the reopened
    // session.
    const double reconnectAt = s.Now();
    ASSERT_TRUE(s.Connect());
    EXPECT_EQ(s.AllEvents.back().Text, kConnected);
    s.PumpFor(1);
    const auto again = s.SamplesBetween(reconnectAt, s.Now());
    // One second at the default pace gives about 30 samples.
    EXPECT_NEAR(static_cast<double>(again.size()), 30, 1);
    // A new flight: the simulator's clock starts over.
    ASSERT_FALSE(again.empty());
    EXPECT_NEAR(again.front().Data.LocalTimeSeconds, 30900, 0.1);
}

TEST(SessionLifecycle, OpensRefusedAtStartThenTheFlightBegins)
{
    TStandInSession s(ScenarioPath("refused_at_start"));
    // Each refused attempt is followed by 2 s of pumping. The refusals must leave the manager
    // disconnected every time.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        EXPECT_FALSE(s.Connect()) << "attempt " << attempt;
        EXPECT_FALSE(s.Manager.Connected());
        s.PumpFor(2); // the window's reconnect timer
    }
    // Exactly three events: the three refusals, with no connection in between.
    EXPECT_EQ(Texts(s.AllEvents), std::vector<std::string>(3, kRefused));
    ASSERT_TRUE(s.Connect());
    EXPECT_EQ(s.AllEvents.back().Text, kConnected);
    s.PumpFor(0.5);
    ASSERT_FALSE(s.Samples.empty());
    // The first sample of the whole session is at the scenario's starting local time.
    EXPECT_NEAR(s.Samples.front().Data.LocalTimeSeconds, 30900, 0.1);
}

TEST(SessionLifecycle, DroppedConnectionRefusesOpensThenResumesTheSameFlight)
{
    TStandInSession s(ScenarioPath("dropped_midflight"));
    ASSERT_TRUE(s.Connect());
    ASSERT_TRUE(s.PumpUntil([&] { return !s.Manager.Connected(); }, 5));
    EXPECT_EQ(s.AllEvents.back().Text, kSimClosed);
    // The drop comes 2 s into the session.
    EXPECT_NEAR(s.Now(), 2.0, 0.05);
    // Copied by value, because later samples pushed into Samples may reallocate it and leave a
    // reference dangling.
    const TAircraftSample before = s.Samples.back().Data;

    // Two more refused opens come before the third is accepted.
    EXPECT_FALSE(s.Connect());
    EXPECT_FALSE(s.Connect());
    EXPECT_EQ(s.AllEvents.back().Text, kRefused);
    ASSERT_TRUE(s.Connect());
    const double reconnectAt = s.Now();
    s.PumpFor(0.5);
    const TTimedSample* resumed = s.SampleAfter(reconnectAt);
    ASSERT_NE(resumed, nullptr);
    // The flight goes on where it was dropped, not from its start.
    EXPECT_NEAR(resumed->Data.LocalTimeSeconds, before.LocalTimeSeconds, 0.1);
    // More than 1.5 s past the start time, so the clock did not start over.
    EXPECT_GT(resumed->Data.LocalTimeSeconds, 30900 + 1.5);
    EXPECT_NEAR(resumed->Data.Longitude, before.Longitude, 0.001);
}
