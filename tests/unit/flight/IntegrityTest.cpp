/*
 * Checks the flight integrity rules: the pause countdown text, cancellation after twenty minutes
 * of simulator pause, rate and repositioning violations, and the crash end. The fixture sets up an
 * active, certified flight with a remote id. Each handler returns an outcome that Host.Apply
 * carries out, recording statuses, aborts, deletions and finishes for the checks. Pump advances
 * the host clock in 20 ms steps and runs the countdown after each step.
 */
#include "FlightActivityTestHost.h"

#include "flight/Integrity.h"

#include <gtest/gtest.h>

namespace vantrel::test {
namespace {

TEST(PauseCountdownTest, CountdownText)
{
    char buf[64];
    // Milliseconds left become minutes and seconds, truncated: 65999 ms is 65 s, so 1:05, and 999
    // ms shows 0:00. Minutes are not zero-padded.
    EXPECT_EQ(FormatPauseCountdown(buf, 1200000), "PAUSE SIM - ANNULATION 20:00");
    EXPECT_EQ(FormatPauseCountdown(buf, 1199000), "PAUSE SIM - ANNULATION 19:59");
    EXPECT_EQ(FormatPauseCountdown(buf, 605000), "PAUSE SIM - ANNULATION 10:05");
    EXPECT_EQ(FormatPauseCountdown(buf, 65999), "PAUSE SIM - ANNULATION 1:05");
    EXPECT_EQ(FormatPauseCountdown(buf, 999), "PAUSE SIM - ANNULATION 0:00");
}

class IntegrityTest : public ::testing::Test {
protected:
    // The flight starts active, certified and with remote id 55, so each test can watch the
    // integrity rules take these away.
    IntegrityTest() : Host(State)
    {
        Host.TrackKey = Host.MetricKey = "AF12_LFML_LFMN";
        State.Activity.FAircraftReady = true;
        State.Activity.FActivity = EFlightActivity::Active;
        State.Activity.FTakeoffTime = TLocalDateTime{2024, 5, 1, 9, 0, 0, 0, 120};
        State.Activity.FTakeoffFuelLbs = 12000;
        State.Takeoff.FTakeoffSequenceConfirmed = true;
        State.Integrity.FFigures.FFlightCertified = true;
        Host.RemoteFlightId = 55;
    }
    // Handlers get the sample through this pointer, so reassigning Sample in a test changes what
    // later calls see.
    TLastSample Last() { return {true, &Sample}; }
    // Pump ticks every 20 ms for `ms`.
    void Pump(uint64_t ms)
    {
        // If ms is not a multiple of 20, one extra step runs; for example, 30 ms runs two steps.
        for (uint64_t t = 0; t < ms; t += 20) {
            Host.Advance(20);
            Host.Apply(RunPauseCountdown(State, Last(), true, Host.Tick, Host.Remote(), Host.HasKey()));
        }
    }

    TFlightState State;
    TFlightActivityTestHost Host;
    TAircraftSample Sample = MakeSample(false, 5000, 250, 250, 0);
};

TEST_F(IntegrityTest, PauseOfTwentyMinutesCancelsTheFlight)
{
    Host.Reporting = true;
    Host.Apply(HandlePauseState(State, 4, true, Last(), Host.Tick));
    EXPECT_EQ(Host.Status(), "PAUSE SIM - ANNULATION 20:00");
    Pump(1000);
    EXPECT_EQ(Host.Status(), "PAUSE SIM - ANNULATION 19:59");
    // After 1000 ms plus 1198980 ms, the flight is still active at 1199980 ms. The next 20 ms step
    // reaches 1200000 ms and cancels it.
    Pump(1200000 - 1000 - 20);
    EXPECT_TRUE(IsFlightActive(State.Activity));
    Pump(20);
    EXPECT_FALSE(IsFlightActive(State.Activity));
    EXPECT_EQ(State.Activity.FActivity, EFlightActivity::IgnoreUntilGround);
    EXPECT_TRUE(State.Integrity.FPauseAbortTriggered);
    EXPECT_EQ(Host.Aborts, std::vector<std::string>{"55 SIM_PAUSE_20M"});
    // Cancellation deletes the recovery record and live files for the flight's key, discards the
    // track once, and reports the abort with remote id 55 and the reason SIM_PAUSE_20M.
    EXPECT_EQ(Host.Deleted, (std::vector<std::string>{"AF12_LFML_LFMN.active.json", "AF12_LFML_LFMN.live"}));
    EXPECT_EQ(Host.TrackDiscards, 1);
    EXPECT_EQ(Host.Status(), "VOL ANNULE - Pause simulateur superieure a 20 minutes");
}

TEST_F(IntegrityTest, ResumeBeforeTwentyMinutesKeepsTheFlight)
{
    Host.Apply(HandlePauseState(State, 4, true, Last(), Host.Tick));
    Pump(1199000);
    Host.Apply(HandlePauseState(State, 0, false, Last(), Host.Tick));
    EXPECT_EQ(Host.Status(), "SIM REPRIS - VOL MAINTENU");
    EXPECT_EQ(Host.StatusColour, 0xFF49F279u);
    // Resuming clears the tick at which the risk started, so a later pause starts a fresh twenty
    // minutes. The flight also stays certified.
    EXPECT_EQ(State.Integrity.FPauseRiskSinceTick, 0u);
    Pump(10000);
    EXPECT_TRUE(IsFlightActive(State.Activity));
    EXPECT_TRUE(State.Integrity.FFigures.FFlightCertified);
}

TEST_F(IntegrityTest, PauseOnTheGroundNeverCounts)
{
    Sample = MakeSample(true, 0, 0, 0, 0);
    Host.Apply(HandlePauseState(State, 4, true, Last(), Host.Tick));
    // On the ground no countdown starts and no status is shown, even after more than twenty
    // minutes.
    Pump(1300000);
    EXPECT_TRUE(IsFlightActive(State.Activity));
    EXPECT_TRUE(Host.Statuses.empty());
}

TEST_F(IntegrityTest, IntegrityViolationsOnlyCountAirborne)
{
    Sample = MakeSample(true, 0, 20, 20, 0);
    // On the ground the violation is ignored. The next call, made airborne with "sim_rate" in
    // lower case, shows that the kind name matches regardless of case.
    Host.Apply(HandleFlightIntegrity(State, "SIM_RATE", 4.0f, Last()));
    EXPECT_TRUE(State.Integrity.FFigures.FFlightCertified);
    EXPECT_EQ(State.Integrity.FFigures.FSimRateViolationCount, 0);

    Sample = MakeSample(false, 30000, 450, 280, 0);
    Host.Apply(HandleFlightIntegrity(State, "sim_rate", 2.0f, Last()));
    EXPECT_FALSE(State.Integrity.FFigures.FFlightCertified);
    EXPECT_EQ(State.Integrity.FFigures.FSimRateViolationCount, 1);
    EXPECT_EQ(Host.Status(), "VOL NON CERTIFIÉ · SIM RATE 2.00x BLOQUÉ");
    Host.Apply(HandleFlightIntegrity(State, "POSITION_CHANGED", 0, Last()));
    EXPECT_EQ(State.Integrity.FFigures.FPositionChangeCount, 1);
    EXPECT_EQ(Host.Status(), "VOL NON CERTIFIÉ · REPOSITIONNEMENT DÉTECTÉ");
}

TEST_F(IntegrityTest, OnlyTheFirstCrashEndsTheFlight)
{
    Host.Reporting = true;
    Sample.FuelWeightLbs = 11000;
    Sample.TouchdownNormalVelocity = -12;
    Host.Apply(HandleCrashState(State, 1, false, Last(), Host.LocalNow(), Host.HasKey()));
    EXPECT_FALSE(IsFlightActive(State.Activity));
    ASSERT_EQ(Host.Finishes.size(), 1u);
    EXPECT_TRUE(Host.Finishes[0].Crash);
    EXPECT_EQ(Host.Finishes[0].CrashFlags, 1u);
    // Fuel used is 12000 at takeoff minus 11000. A touchdown normal velocity of -12 becomes -720
    // fpm (× 60).
    EXPECT_EQ(Host.Finishes[0].FuelUsedLbs, 1000);
    EXPECT_EQ(Host.Finishes[0].FlightSeconds, 3600);
    EXPECT_EQ(State.Touchdown.FFigures.FLastLandingFpm, -720);
    EXPECT_EQ(Host.Status(), "CRASH DÉTECTÉ PAR MSFS / SIMCONNECT");
    EXPECT_EQ(Host.Deleted, (std::vector<std::string>{"AF12_LFML_LFMN.active.json", "AF12_LFML_LFMN.live"}));
    EXPECT_TRUE(Host.FinalizeRates.empty());

    // FCrashFinishTriggered blocks a second crash finish until a call with no crash flags clears
    // it, as the last two calls show.
    State.Activity.FActivity = EFlightActivity::Active; // even with a flight again, no second crash end without a reset
    Host.Apply(HandleCrashState(State, 1, false, Last(), Host.LocalNow(), Host.HasKey()));
    EXPECT_EQ(Host.Finishes.size(), 1u);
    Host.Apply(HandleCrashState(State, 0, true, Last(), Host.LocalNow(), Host.HasKey()));
    EXPECT_FALSE(State.Integrity.FCrashFinishTriggered);
    EXPECT_EQ(State.Integrity.FLastCrashFlags, 0u);
}

} // namespace
} // namespace vantrel::test
