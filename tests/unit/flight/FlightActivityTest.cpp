#include "FlightActivityTestHost.h"

#include "flight/FlightActivity.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vantrel::test {
namespace {

class FlightActivityTest : public ::testing::Test {
protected:
    FlightActivityTest() : Host(State)
    {
        Host.TrackKey = "AF12_LFML_LFMN";
        Host.MetricKey = "AF12_LFML_LFMN";
        State.Activity.FAircraftReady = true;
    }

    // One sample every 100 ms for `ms`.
    void Fly(const TAircraftSample& d, uint64_t ms)
    {
        for (uint64_t t = 0; t < ms; t += 100) {
            Host.Advance(100);
            Host.Update(d);
        }
    }
    void Once(const TAircraftSample& d)
    {
        Host.Advance(100);
        Host.Update(d);
    }

    // Parked, then a liftoff after a measured run.
    void TakeOffFromGround()
    {
        Once(MakeSample(true));                         // classified on the ground
        State.Takeoff.FTakeoffSequenceConfirmed = true; // the takeoff measurement saw a run
        Once(MakeSample(false, 40, 150, 150, 1500));
    }

    TFlightState State;
    TFlightActivityTestHost Host;
};

TEST_F(FlightActivityTest, GroundTakeoffStartsACertifiedFlight)
{
    State.Touchdown.FFigures.FLastLandingFpm = -300;
    State.Approach.FFigures.FApproachScore1000 = 77;
    State.Telemetry.FFlightTelemetry = {"old", "lines"};
    TakeOffFromGround();
    const TFlightActivityState& a = State.Activity;
    ASSERT_TRUE(a.FFlightActive);
    EXPECT_FALSE(a.FTakeoffEstimated);
    ASSERT_TRUE(a.FTakeoffTime);
    EXPECT_EQ(FormatLocalDateTime(*a.FTakeoffTime), "2024-05-01 10:00:00");
    EXPECT_TRUE(State.Integrity.FFigures.FFlightCertified);
    EXPECT_EQ(a.FTakeoffFuelLbs, 10000);
    EXPECT_EQ(a.FTakeoffWeightLbs, 150000);
    EXPECT_EQ(State.Touchdown.FFigures.FLastLandingFpm, 0);
    EXPECT_EQ(State.Approach.FFigures.FApproachScore1000, 0);
    EXPECT_EQ(Host.RemoteStarts, 1);
    EXPECT_GE(Host.Saves, 1);
    EXPECT_EQ(Host.Deleted, std::vector<std::string>{"AF12_LFML_LFMN.live"});
    ASSERT_EQ(State.Telemetry.FFlightTelemetry.size(), 1u); // cleared at the start, then this sample's line
    EXPECT_EQ(a.FFlightPhase, "INITIAL_CLIMB");
}

TEST_F(FlightActivityTest, LiftoffWithoutTakeoffRunStartsNothing)
{
    Once(MakeSample(true));
    Fly(MakeSample(false, 40, 150, 150, 1500), 60000);
    EXPECT_FALSE(State.Activity.FFlightActive);
    EXPECT_EQ(Host.RemoteStarts, 0);
}

TEST_F(FlightActivityTest, DistanceCountsAirborneStepsUpToFiveNm)
{
    TakeOffFromGround();
    TAircraftSample d = MakeSample(false, 3000, 250, 250, 0);
    d.Latitude = 43.6; // 6 NM from the liftoff point: a jump, not counted
    Once(d);
    EXPECT_DOUBLE_EQ(State.Activity.FFlightDistanceNm, 0);
    d.Latitude = 43.7; // 6 NM again: not counted
    Once(d);
    d.Latitude = 43.75; // 3 NM
    Once(d);
    EXPECT_NEAR(State.Activity.FFlightDistanceNm, 3.0, 0.01);
    const int saves = Host.Saves;
    Fly(d, 5000);
    EXPECT_EQ(Host.Saves, saves + 1); // one periodic save in 5 s
}

TEST_F(FlightActivityTest, TouchdownAfterTwentySecondsEndsTheFlight)
{
    TakeOffFromGround();
    Fly(MakeSample(false, 3000, 250, 250, -700), 10000);
    TAircraftSample touch = MakeSample(true, 0, 130, 130, -180);
    touch.TouchdownNormalVelocity = 3; // 180 ft/min
    Once(touch);                       // 10.1 s after takeoff: a bounce
    EXPECT_TRUE(Host.FinalizeRates.empty());
    EXPECT_TRUE(State.Activity.FFlightActive);
    Fly(MakeSample(false, 30, 140, 140, -400), 10000);
    Once(touch); // 20.2 s
    ASSERT_EQ(Host.FinalizeRates.size(), 1u);
    EXPECT_DOUBLE_EQ(Host.FinalizeRates[0], 180);
    EXPECT_TRUE(State.Activity.FFlightFinishInProgress);
    Fly(touch, 1000);
    EXPECT_EQ(Host.FinalizeRates.size(), 1u);
}

// The wheels touch, leave the ground and touch again: one flight, ended at the first contact, and every
// contact of the landing counted until the roll-out is too slow to lift again.
TEST_F(FlightActivityTest, BouncesOfTheLandingAreCountedUntilTheRollOutSlows)
{
    TakeOffFromGround();
    Fly(MakeSample(false, 20, 140, 140, -240), 25000);
    const TAircraftSample wheels = MakeSample(true, 0, 130, 130, 0);
    const TAircraftSample up = MakeSample(false, 4, 130, 130, 120);
    Once(wheels);
    ASSERT_EQ(Host.FinalizeRates.size(), 1u);
    EXPECT_DOUBLE_EQ(Host.FinalizeRates[0], 240);
    EXPECT_EQ(State.Touchdown.FFigures.FTouchdownCount, 1);
    for (int bounce = 0; bounce < 2; ++bounce) {
        Fly(up, 2000);
        Once(wheels);
    }
    EXPECT_EQ(State.Touchdown.FFigures.FTouchdownCount, 3);
    EXPECT_EQ(Host.FinalizeRates.size(), 1u);
    EXPECT_FALSE(State.Activity.FFlightActive);
    Fly(MakeSample(true, 0, 35, 35, 0), 1000); // slower than any lift: the landing is over
    Fly(up, 2000);
    Once(wheels);
    EXPECT_EQ(State.Touchdown.FFigures.FTouchdownCount, 3);
}

TEST_F(FlightActivityTest, AGoAroundAfterATouchIsNoBounce)
{
    TakeOffFromGround();
    Fly(MakeSample(false, 20, 140, 140, -240), 25000);
    const TAircraftSample wheels = MakeSample(true, 0, 130, 130, 0);
    Once(wheels);
    Fly(MakeSample(false, 400, 140, 140, 800), 21000); // up for longer than a bounce
    Once(wheels);
    EXPECT_EQ(State.Touchdown.FFigures.FTouchdownCount, 1);
    EXPECT_EQ(Host.FinalizeRates.size(), 1u);
}

TEST_F(FlightActivityTest, TinyTouchdownVelocityUsesTheLastAirborneVerticalSpeed)
{
    TakeOffFromGround();
    Fly(MakeSample(false, 20, 140, 140, -240), 25000);
    TAircraftSample touch = MakeSample(true, 0, 130, 130, 0);
    touch.TouchdownNormalVelocity = 0.005;
    Once(touch);
    ASSERT_EQ(Host.FinalizeRates.size(), 1u);
    EXPECT_DOUBLE_EQ(Host.FinalizeRates[0], 240);
}

TEST_F(FlightActivityTest, FinalizeFailureIsShownAndLoggedAndNotRetried)
{
    Host.FinalizeFails = true;
    TakeOffFromGround();
    Fly(MakeSample(false, 20, 140, 140, -240), 25000);
    Fly(MakeSample(true, 0, 100, 100, 0), 1000);
    ASSERT_EQ(Host.FinalizeRates.size(), 1u);
    EXPECT_EQ(Host.Status(), "ERREUR FINALISATION ATTERRISSAGE · disque plein");
    EXPECT_EQ(Host.StatusColour, 0xFFFF6666u);
    EXPECT_EQ(Host.ErrorLog, std::vector<std::string>{"std::runtime_error: disque plein"});
    EXPECT_TRUE(State.Activity.FFlightActive);
    EXPECT_TRUE(State.Activity.FFlightFinishInProgress);
}

TEST_F(FlightActivityTest, AirborneStartIsConfirmedAfterThirtySeconds)
{
    TAircraftSample d = MakeSample(false, 8000, 250, 250, 0);
    Once(d); // watch starts
    ASSERT_TRUE(State.Activity.FStartupAirborneCandidate);
    const TLocalDateTime watchStart = Host.LocalNow();
    for (int i = 0; i < 299; ++i) {
        d.Longitude += 0.0005;
        Once(d);
    }
    EXPECT_FALSE(State.Activity.FFlightActive);
    d.Longitude += 0.0005;
    Once(d); // 30 s
    const TFlightActivityState& a = State.Activity;
    ASSERT_TRUE(a.FFlightActive);
    EXPECT_TRUE(a.FTakeoffEstimated);
    EXPECT_EQ(FormatLocalDateTime(*a.FTakeoffTime), FormatLocalDateTime(watchStart));
    // 300 steps of 0.0005° of longitude at 43.5° N, all in the flight distance.
    EXPECT_NEAR(a.FFlightDistanceNm, 300 * 0.0005 * 60 * std::cos(43.5 * 3.14159265358979 / 180), 0.01);
    EXPECT_TRUE(State.Takeoff.FTakeoffSequenceConfirmed);
    EXPECT_TRUE(State.Integrity.FFigures.FFlightCertified);
    EXPECT_EQ(Host.RemoteStarts, 1);
}

TEST_F(FlightActivityTest, LosingTheCandidateEndsTheWatchForGood)
{
    Once(MakeSample(false, 8000, 250, 250, 0));
    Fly(MakeSample(false, 8000, 250, 250, 0), 10000);
    Once(MakeSample(false, 140, 250, 250, 0)); // below 150 ft
    EXPECT_FALSE(State.Activity.FStartupAirborneCandidate);
    Fly(MakeSample(false, 8000, 250, 250, 0), 60000);
    EXPECT_FALSE(State.Activity.FFlightActive);
}

// The watch itself ends on a sample under 150 ft, or under 40 kt of ground speed or of airspeed: no
// flight starts from it.
TEST(AirborneWatch, EndsBelowFortyKnotsOfEitherSpeedOr150Ft)
{
    struct TCase {
        double Agl, Gs, Ias;
        bool Starts;
    };
    for (const TCase c : {TCase{8000, 250, 250, true}, TCase{140, 250, 250, false}, TCase{8000, 39, 250, false},
                          TCase{8000, 250, 39, false}}) {
        TFlightState state;
        TFlightActivityTestHost host(state);
        host.TrackKey = host.MetricKey = "AF12_LFML_LFMN";
        state.Activity.FAircraftReady = true;
        const auto fly = [&host](const TAircraftSample& d, uint64_t ms) {
            for (uint64_t t = 0; t < ms; t += 100) {
                host.Advance(100);
                host.Update(d);
            }
        };
        fly(MakeSample(false, 8000, 250, 250, 0), 10000);
        fly(MakeSample(false, c.Agl, c.Gs, c.Ias, 0), 100);
        fly(MakeSample(false, 8000, 250, 250, 0), 60000);
        EXPECT_EQ(state.Activity.FFlightActive, c.Starts) << c.Agl << " ft " << c.Gs << " kt " << c.Ias << " kt";
    }
}

TEST_F(FlightActivityTest, RestoredFlightOnTheGroundIsDropped)
{
    State.Activity.FFlightActive = true;
    State.Activity.FFlightStateKnown = false;
    State.Remote.FRemoteFlightId = 42;
    Once(MakeSample(true));
    EXPECT_FALSE(State.Activity.FFlightActive);
    EXPECT_EQ(State.Remote.FRemoteFlightId, 0);
    EXPECT_EQ(Host.Deleted, (std::vector<std::string>{"AF12_LFML_LFMN.active.json", "AF12_LFML_LFMN.live"}));
}

TEST_F(FlightActivityTest, RestoredAirborneFlightResumesWithItsValues)
{
    // A key change loads the record: the restore clears the readiness, as the real restore does.
    Host.MetricKey = "";
    TLocalDateTime takeoff{2024, 5, 1, 9, 30, 0, 0, 120};
    Host.OnLoad = [&](TFlightState& s) {
        s.Activity.FFlightActive = true;
        s.Activity.FTakeoffTime = takeoff;
        s.Activity.FFlightDistanceNm = 120;
        s.Takeoff.FFigures.FRotationIasKt = 145;
    };
    TAircraftSample d = MakeSample(false, 20000, 300, 280, 0);
    Once(d);
    ASSERT_EQ(Host.Loads.size(), 1u);
    EXPECT_FALSE(State.Activity.FAircraftReady);
    State.Activity.FAircraftReady = true; // readiness again, 8 s later
    Once(d);
    EXPECT_TRUE(State.Activity.FStartupResumeExisting);
    Fly(d, 30000);
    const TFlightActivityState& a = State.Activity;
    ASSERT_TRUE(a.FFlightActive);
    EXPECT_FALSE(a.FTakeoffEstimated);
    EXPECT_EQ(FormatLocalDateTime(*a.FTakeoffTime), "2024-05-01 09:30:00");
    EXPECT_DOUBLE_EQ(a.FFlightDistanceNm, 120); // the watch distance is not added on a resume
    EXPECT_EQ(State.Takeoff.FFigures.FRotationIasKt, 145);
    EXPECT_FALSE(State.Integrity.FFigures.FFlightCertified); // only a flight start certifies
    EXPECT_EQ(Host.RemoteStarts, 1);
}

TEST(AirborneCandidate, NeedsAirFortyKnotsOfGroundSpeedAndAirspeedAnd150Ft)
{
    struct TCase {
        bool OnGround;
        double Agl, Gs, Ias;
        bool Candidate;
    };
    const TCase cases[] = {
        {false, 150, 40, 40, true},    {false, 149.9, 40, 40, false}, {false, 150, 39.9, 40, false},
        {false, 150, 40, 39.9, false}, {true, 150, 40, 40, false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(IsAirborneCandidate(MakeSample(c.OnGround, c.Agl, c.Gs, c.Ias)), c.Candidate)
            << c.Agl << " ft " << c.Gs << " kt GS " << c.Ias << " kt IAS";
}

TEST_F(FlightActivityTest, RestoredFlightBecomesACandidateLaterAndResumesAfterTheWatch)
{
    State.Activity.FFlightActive = true;
    State.Activity.FTakeoffTime = TLocalDateTime{2024, 5, 1, 9, 30, 0, 0, 120};
    Once(MakeSample(false, 100, 150, 150)); // airborne but low: no candidate yet
    EXPECT_TRUE(State.Activity.FStartupResumeExisting);
    EXPECT_FALSE(State.Activity.FStartupAirborneCandidate);
    Once(MakeSample(false, 800, 150, 150)); // the watch starts now
    EXPECT_TRUE(State.Activity.FStartupAirborneCandidate);
    Fly(MakeSample(false, 800, 150, 150), 29900);
    EXPECT_FALSE(State.Activity.FFlightActive);
    Once(MakeSample(false, 800, 150, 150));
    ASSERT_TRUE(State.Activity.FFlightActive);
    EXPECT_EQ(FormatLocalDateTime(*State.Activity.FTakeoffTime), "2024-05-01 09:30:00");
}

// A restored flight whose record is fresh and whose aircraft is where the record left it.
class RestoredFlightTest : public FlightActivityTest {
protected:
    void Restore(int savedSecondsAgo, double lat)
    {
        TFlightActivityState& a = State.Activity;
        a.FFlightActive = true;
        a.FTakeoffTime = AddMilliseconds(Host.LocalNow(), -3600 * 1000);
        a.FFlightDistanceNm = 300;
        a.FFlightLastLat = lat;
        a.FFlightLastLon = 5.2;
        a.FHasFlightDistancePoint = true;
        a.FRestoredSaveTime = AddMilliseconds(Host.LocalNow(), -savedSecondsAgo * 1000);
    }
};

TEST_F(RestoredFlightTest, AirborneWhereTheRecordLeftItResumesAtOnce)
{
    Restore(10, 43.49);
    Once(MakeSample(false, 600, 140, 140, -700));
    const TFlightActivityState& a = State.Activity;
    ASSERT_TRUE(a.FFlightActive);
    EXPECT_FALSE(a.FStartupAirborneCandidate);
    EXPECT_TRUE(State.Takeoff.FTakeoffSequenceConfirmed);
    EXPECT_EQ(Host.RemoteStarts, 1);
    // The way flown while the program was away counts: 0.6 NM from the record's last point.
    Once(MakeSample(false, 590, 140, 140, -700));
    EXPECT_NEAR(a.FFlightDistanceNm, 300.6, 0.01);
    // The touchdown is measured as in a flight never interrupted.
    TAircraftSample touch = MakeSample(true, 0, 130, 130, -150);
    touch.TouchdownNormalVelocity = 2.5;
    Once(touch);
    ASSERT_EQ(Host.FinalizeRates.size(), 1u);
    EXPECT_DOUBLE_EQ(Host.FinalizeRates[0], 150);
    EXPECT_TRUE(Host.FinalizeMeasured[0]);
}

TEST_F(RestoredFlightTest, FarAwayOrStaleItWaitsForTheWatch)
{
    struct TCase {
        int SavedSecondsAgo;
        double Lat;
    };
    // 60 s allow 5 + 10 NM; a record older than 30 min is stale wherever the aircraft is.
    for (const TCase c : {TCase{60, 43.2}, TCase{31 * 60, 43.5}}) {
        State = TFlightState{};
        State.Activity.FAircraftReady = true;
        Restore(c.SavedSecondsAgo, c.Lat);
        Once(MakeSample(false, 8000, 250, 250));
        EXPECT_FALSE(State.Activity.FFlightActive) << c.SavedSecondsAgo;
        EXPECT_TRUE(State.Activity.FStartupResumeExisting) << c.SavedSecondsAgo;
        EXPECT_TRUE(State.Activity.FStartupAirborneCandidate) << c.SavedSecondsAgo;
    }
}

TEST_F(RestoredFlightTest, OnTheGroundAfterTheLandingItEndsUnmeasured)
{
    Restore(90, 43.45);
    Once(MakeSample(true, 0, 12, 12));
    ASSERT_EQ(Host.FinalizeRates.size(), 1u);
    EXPECT_FALSE(Host.FinalizeMeasured[0]);
    EXPECT_TRUE(Host.Deleted.empty());
}

TEST_F(RestoredFlightTest, OnTheGroundFromAStaleRecordItIsDropped)
{
    Restore(2 * 3600, 43.5);
    Once(MakeSample(true));
    EXPECT_TRUE(Host.FinalizeRates.empty());
    EXPECT_FALSE(State.Activity.FFlightActive);
    EXPECT_EQ(Host.Deleted, (std::vector<std::string>{"AF12_LFML_LFMN.active.json", "AF12_LFML_LFMN.live"}));
}

TEST_F(RestoredFlightTest, BeforeReadinessItIsMadeReadyOnlyWhereTheRecordLeftIt)
{
    Restore(5, 43.5);
    State.Activity.FAircraftReady = false;
    TFlightEvents ev = ResumeRestoredFlightEarly(State, MakeSample(false, 600, 140, 140), Host.Inputs());
    EXPECT_EQ(ev.Size(), 0);
    EXPECT_TRUE(State.Activity.FAircraftReady);

    State.Activity.FAircraftReady = false;
    State.Activity.FFlightLastLat = 42; // 90 NM away
    ResumeRestoredFlightEarly(State, MakeSample(false, 600, 140, 140), Host.Inputs());
    EXPECT_FALSE(State.Activity.FAircraftReady);

    // Another key in force: its record is loaded first.
    Host.MetricKey = "OTHER";
    ev = ResumeRestoredFlightEarly(State, MakeSample(false, 600, 140, 140), Host.Inputs());
    ASSERT_EQ(ev.Size(), 1);
    EXPECT_EQ(ev.begin()->Kind, EFlightEffect::LoadRecord);
}

TEST_F(FlightActivityTest, TakeoffAbortedAfterLiftoffIsGivenUp)
{
    TakeOffFromGround();
    Fly(MakeSample(false, 30, 150, 150, -300), 12000);
    TAircraftSample touch = MakeSample(true, 0, 120, 120, -300);
    Once(touch); // 12 s after liftoff: not a landing
    EXPECT_TRUE(State.Activity.FFlightActive);
    Fly(MakeSample(true, 0, 60, 60), 5000); // braking
    EXPECT_TRUE(State.Activity.FFlightActive);
    Once(MakeSample(true, 0, 29, 29));
    EXPECT_FALSE(State.Activity.FFlightActive);
    EXPECT_FALSE(State.Takeoff.FTakeoffSequenceConfirmed);
    EXPECT_TRUE(Host.FinalizeRates.empty());
    EXPECT_EQ(Host.Deleted.back(), "AF12_LFML_LFMN.live");
    // The next measured takeoff is a flight of its own.
    TakeOffFromGround();
    ASSERT_TRUE(State.Activity.FFlightActive);
    EXPECT_EQ(FormatLocalDateTime(*State.Activity.FTakeoffTime), FormatLocalDateTime(Host.LocalNow()));
}

// A takeoff aborted after liftoff takes its service flight with it, when one was opened and the pilot
// is reported; otherwise nothing goes to the service.
TEST_F(FlightActivityTest, TakeoffAbortedAfterLiftoffAbortsItsServiceFlight)
{
    struct TCase {
        bool Reporting;
        int64_t RemoteId;
        std::vector<std::string> Aborts;
    };
    const TCase cases[] = {{true, 42, {"42 TAKEOFF_ABORTED"}}, {true, 0, {}}, {false, 42, {}}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.RemoteId);
        State = TFlightState{};
        State.Activity.FAircraftReady = true;
        Host.Aborts.clear();
        Host.Reporting = c.Reporting;
        TakeOffFromGround();
        State.Remote.FRemoteFlightId = c.RemoteId;
        Fly(MakeSample(false, 30, 150, 150, -300), 12000);
        Fly(MakeSample(true, 0, 60, 60), 5000);
        Once(MakeSample(true, 0, 29, 29));
        ASSERT_FALSE(State.Activity.FFlightActive);
        EXPECT_EQ(Host.Aborts, c.Aborts);
        EXPECT_EQ(State.Remote.FRemoteFlightId, 0);
    }
}

TEST_F(FlightActivityTest, CancelledFlightIgnoresSamplesUntilOnGround)
{
    State.Activity.FIgnoreFlightUntilGround = true;
    State.Activity.FFlightStateKnown = true;
    Fly(MakeSample(false, 5000, 250, 250, -800), 5000);
    EXPECT_TRUE(State.Activity.FIgnoreFlightUntilGround);
    EXPECT_TRUE(Host.Statuses.empty());
    Once(MakeSample(true, 0, 20, 20));
    EXPECT_FALSE(State.Activity.FIgnoreFlightUntilGround);
    EXPECT_FALSE(State.Activity.FFlightStateKnown);
    EXPECT_EQ(Host.Status(), "Pret pour un nouveau vol");
}

TEST_F(FlightActivityTest, CaptionFollowsTheServiceFlight)
{
    Once(MakeSample(true));
    EXPECT_EQ(Host.Caption, "MSFS Vantrel V2.46.65");
    State.Remote.FRemoteFlightId = 7;
    Once(MakeSample(true));
    EXPECT_EQ(Host.Caption, "MSFS Vantrel V2.46.65"); // no account: reporting not possible
    Host.Reporting = true;
    Once(MakeSample(true));
    EXPECT_EQ(Host.Caption, "MSFS Vantrel V2.46.65 [VOL SUR SUIVI WEB ACTIF]");
}

TEST(FlightStateTest, ResetKeepsCertificationFinishAndIgnoreFlags)
{
    TFlightState s;
    s.Activity.FFlightActive = true;
    s.Activity.FAircraftReady = true;
    s.Activity.FFlightPhase = "CRUISE";
    s.Activity.FFlightFinishInProgress = true;
    s.Activity.FIgnoreFlightUntilGround = true;
    s.Integrity.FFigures.FFlightCertified = true;
    s.Integrity.FFigures.FSimRateViolationCount = 2;
    s.Integrity.FSimulatorPaused = true;
    s.Integrity.FPauseAbortTriggered = true;
    s.Remote.FRemoteFlightId = 9;
    s.Remote.FLastRemotePlanJson = "{}";
    s.Touchdown.FMaxGForce = 1.8;
    s.Approach.FFigures.FApproachStable1000 = false;
    s.Takeoff.FTakeoffSequenceConfirmed = true;
    ResetFlightState(s);
    EXPECT_FALSE(s.Activity.FFlightActive);
    EXPECT_FALSE(s.Activity.FAircraftReady);
    EXPECT_TRUE(s.Activity.FWasOnGround);
    EXPECT_EQ(s.Activity.FFlightPhase, "PARKING");
    EXPECT_TRUE(s.Activity.FFlightFinishInProgress);
    EXPECT_TRUE(s.Activity.FIgnoreFlightUntilGround);
    EXPECT_TRUE(s.Integrity.FFigures.FFlightCertified);
    EXPECT_EQ(s.Integrity.FFigures.FSimRateViolationCount, 2);
    EXPECT_FALSE(s.Integrity.FSimulatorPaused);
    EXPECT_FALSE(s.Integrity.FPauseAbortTriggered);
    EXPECT_EQ(s.Remote.FRemoteFlightId, 0);
    EXPECT_TRUE(s.Remote.FLastRemotePlanJson.empty());
    EXPECT_EQ(s.Touchdown.FMaxGForce, 1);
    EXPECT_TRUE(s.Approach.FFigures.FApproachStable1000);
    EXPECT_FALSE(s.Takeoff.FTakeoffSequenceConfirmed);
}

} // namespace
} // namespace vantrel::test
