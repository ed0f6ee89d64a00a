#include "FlightActivityTestHost.h"

#include "flight/FlightActivity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <sstream>
#include <vector>

namespace vantrel {

// Failure messages name the states.
void PrintTo(EFlightActivity s, std::ostream* os)
{
    static const char* const kNames[] = {"Unclassified",
                                         "Restored",
                                         "IgnoreUntilGround",
                                         "RestoredIgnoreUntilGround",
                                         "Idle",
                                         "AirborneWatch",
                                         "ResumeWait",
                                         "ResumeWatch",
                                         "Active",
                                         "Finishing",
                                         "ActiveResumeWait",
                                         "ActiveResumeWatch",
                                         "FinishingResumeWait",
                                         "FinishingResumeWatch"};
    *os << kNames[int(s)];
}

namespace test {
namespace {

using S = EFlightActivity;
using F = EFlightEffect;
using TEffects = std::vector<EFlightEffect>;

TAircraftSample Parked()
{
    return MakeSample(true);
}
TAircraftSample Cruise()
{
    return MakeSample(false, 8000, 250, 250, 0);
}
// In the air, below the airborne watch's 150 ft.
TAircraftSample Low()
{
    return MakeSample(false, 100, 150, 150);
}
TAircraftSample Liftoff()
{
    return MakeSample(false, 40, 150, 150, 1500);
}

class FlightActivityTest : public ::testing::Test {
protected:
    FlightActivityTest() : Host(State)
    {
        Host.TrackKey = "AF12_LFML_LFMN";
        Host.MetricKey = "AF12_LFML_LFMN";
        State.Activity.FAircraftReady = true;
    }

    // One sample every 100 ms for `ms`, each step's events carried out.
    void Fly(const TAircraftSample& d, uint64_t ms)
    {
        for (uint64_t t = 0; t < ms; t += 100) {
            Host.Advance(100);
            Host.Update(d);
        }
    }
    void Once(const TAircraftSample& d) { Fly(d, 100); }

    // From the state the earlier steps left, `ms` of `d` leave `then`.
    void Step(const TAircraftSample& d, uint64_t ms, EFlightActivity then)
    {
        Fly(d, ms);
        EXPECT_EQ(State.Activity.FActivity, then) << "at " << Host.Tick << " ms";
    }

    // Parked, then a liftoff after a measured run.
    void TakeOffFromGround()
    {
        Step(Parked(), 100, S::Idle);
        State.Takeoff.FTakeoffSequenceConfirmed = true; // the takeoff measurement saw a run
        Step(Liftoff(), 100, S::Active);
    }

    TFlightState State;
    TFlightActivityTestHost Host;
};

// One sample from each state: the state it leaves and the effects it hands out, before they are carried
// out.
TEST_F(FlightActivityTest, OneSampleFromEachState)
{
    struct TCase {
        const char* What;
        S Given;
        bool WasOnGround;
        bool TakeoffRun; // the takeoff measurement saw a run
        TAircraftSample Sample;
        S Then;
        TEffects Effects;
    };
    const TEffects kStart = {F::SetCaption, F::AllowRemoteStart,  F::DeleteLiveFiles,
                             F::SaveRecord, F::StartRemoteFlight, F::RecordTelemetryLine};
    const TCase cases[] = {
        {"parked at start-up", S::Unclassified, true, false, Parked(), S::Idle, {F::SetCaption, F::ResetMapPanels}},
        {"cruising at start-up", S::Unclassified, true, false, Cruise(), S::AirborneWatch, {F::SetCaption}},
        {"low at start-up", S::Unclassified, true, false, Low(), S::Idle, {F::SetCaption}},
        {"liftoff without a run", S::Idle, true, false, Liftoff(), S::Idle, {F::SetCaption}},
        {"liftoff after a run", S::Idle, true, true, Liftoff(), S::Active, kStart},
        {"watched aircraft below 150 ft", S::AirborneWatch, false, false, Low(), S::Idle, {F::SetCaption}},
        {"cancelled, still in the air",
         S::IgnoreUntilGround,
         false,
         false,
         Cruise(),
         S::IgnoreUntilGround,
         {F::SetCaption}},
        {"cancelled, on the ground",
         S::IgnoreUntilGround,
         false,
         false,
         Parked(),
         S::Unclassified,
         {F::SetCaption, F::ShowStatus}},
        {"cancelled with a restored flight, on the ground",
         S::RestoredIgnoreUntilGround,
         false,
         false,
         Parked(),
         S::Restored,
         {F::SetCaption, F::ShowStatus}},
        // A record that does not say when it was written: the flight is never where it left it.
        {"restored, on the ground",
         S::Restored,
         true,
         false,
         Parked(),
         S::Idle,
         {F::SetCaption, F::DropRemoteFlight, F::DeleteFlightFiles}},
        {"restored, cruising", S::Restored, true, false, Cruise(), S::ResumeWatch, {F::SetCaption}},
        {"restored, low", S::Restored, true, false, Low(), S::ResumeWait, {F::SetCaption}},
        {"restored and low, now cruising", S::ResumeWait, false, false, Cruise(), S::ResumeWatch, {F::SetCaption}},
        {"restored watch below 150 ft", S::ResumeWatch, false, false, Low(), S::ResumeWait, {F::SetCaption}},
        {"restored watch on the ground", S::ResumeWatch, false, false, Parked(), S::Idle, {F::SetCaption}},
        // A measured takeoff while the restored flight waits: the restored flight's watch stays armed,
        // and its first candidate sample goes to that watch, not to the flight.
        {"restored and landed, liftoff after a run", S::ResumeWait, true, true, Liftoff(), S::ActiveResumeWait, kStart},
        {"flying with the restored watch armed, now cruising",
         S::ActiveResumeWait,
         false,
         false,
         Cruise(),
         S::ActiveResumeWatch,
         {F::SetCaption}},
        {"flying", S::Active, false, false, Cruise(), S::Active, {F::SetCaption, F::RecordTelemetryLine}},
        {"finishing", S::Finishing, false, false, Parked(), S::Finishing, {F::SetCaption, F::RecordTelemetryLine}},
        // No takeoff time: the contact is no landing, and the aircraft stands.
        {"flying, now parked",
         S::Active,
         false,
         false,
         Parked(),
         S::Idle,
         {F::SetCaption, F::RecordTelemetryLine, F::DropRemoteFlight, F::DeleteFlightFiles, F::ShowStatus}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        State = TFlightState{};
        State.Activity.FAircraftReady = true;
        State.Activity.FActivity = c.Given;
        State.Activity.FWasOnGround = c.WasOnGround;
        State.Takeoff.FTakeoffSequenceConfirmed = c.TakeoffRun;
        Host.Advance(100);
        const TFlightEvents ev = UpdateFlightActivity(State, c.Sample, Host.Inputs());
        EXPECT_EQ(State.Activity.FActivity, c.Then);
        TEffects effects;
        for (const TFlightEffect& e : ev)
            effects.push_back(e.Kind);
        EXPECT_EQ(effects, c.Effects);
    }
}

// The events from outside the sample step: what each leaves of the state and of the finish-started flag.
TEST(FlightActivityTransition, EventsFromOutsideTheSampleStep)
{
    using E = EActivityEvent;
    struct TCase {
        S Given;
        bool FinishStarted;
        E Event;
        S Then;
        bool FinishStartedThen;
    };
    const TCase cases[] = {
        // A reset keeps only the ignore-until-ground state, and the finish-started flag.
        {S::Finishing, true, E::Reset, S::Unclassified, true},
        {S::AirborneWatch, false, E::Reset, S::Unclassified, false},
        {S::RestoredIgnoreUntilGround, false, E::Reset, S::IgnoreUntilGround, false},
        {S::Unclassified, false, E::Cancelled, S::IgnoreUntilGround, false},
        {S::Unclassified, true, E::RecordRestored, S::Restored, true},
        {S::IgnoreUntilGround, false, E::RecordRestored, S::RestoredIgnoreUntilGround, false},
        // Readiness has the next sample judged afresh; a restored flight stays restored.
        {S::Restored, false, E::Ready, S::Restored, false},
        {S::Idle, false, E::Ready, S::Unclassified, false},
        {S::IgnoreUntilGround, false, E::Ready, S::IgnoreUntilGround, false},
        // The end of a flight, by the end-of-flight sequence, a crash or a give-up.
        {S::Finishing, true, E::FlightEnded, S::Idle, true},
        {S::Active, false, E::FlightEnded, S::Idle, false},
        {S::Restored, true, E::FlightEnded, S::Unclassified, true},
        {S::RestoredIgnoreUntilGround, false, E::FlightEnded, S::IgnoreUntilGround, false},
        {S::FinishingResumeWatch, true, E::FlightEnded, S::ResumeWatch, true},
        {S::Idle, true, E::FlightEnded, S::Idle, true}, // an event that does not apply leaves the state
        // The simulator's crash reset: the touchdown no longer holds the flight.
        {S::Finishing, true, E::FinishCleared, S::Active, false},
        {S::Idle, true, E::FinishCleared, S::Idle, false},
        {S::Restored, true, E::FinishCleared, S::Restored, false},
        {S::Active, false, E::Touchdown, S::Finishing, true},
        {S::Idle, true, E::Started, S::Active, false},
    };
    for (const TCase& c : cases) {
        TFlightActivityState a;
        a.FActivity = c.Given;
        a.FFinishStarted = c.FinishStarted;
        MoveFlightActivity(a, c.Event);
        std::ostringstream where;
        PrintTo(c.Given, &where);
        where << " event " << int(c.Event);
        EXPECT_EQ(a.FActivity, c.Then) << where.str();
        EXPECT_EQ(a.FFinishStarted, c.FinishStartedThen) << where.str();
    }
}

TEST_F(FlightActivityTest, GroundTakeoffStartsACertifiedFlight)
{
    State.Touchdown.FFigures.FLastLandingFpm = -300;
    State.Approach.FFigures.FApproachScore1000 = 77;
    State.Telemetry.FFlightTelemetry = {"old", "lines"};
    TakeOffFromGround();
    const TFlightActivityState& a = State.Activity;
    ASSERT_EQ(a.FActivity, S::Active);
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
    Step(Parked(), 100, S::Idle);
    Step(Liftoff(), 60000, S::Idle);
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
    Step(MakeSample(false, 3000, 250, 250, -700), 10000, S::Active);
    TAircraftSample touch = MakeSample(true, 0, 130, 130, -180);
    touch.TouchdownNormalVelocity = 3; // 180 ft/min
    Step(touch, 100, S::Active);       // 10.1 s after takeoff: a bounce
    EXPECT_TRUE(Host.FinalizeRates.empty());
    Step(MakeSample(false, 30, 140, 140, -400), 10000, S::Active);
    Step(touch, 100, S::Idle); // 20.2 s: handed to the end-of-flight sequence, which ends it
    ASSERT_EQ(Host.FinalizeRates.size(), 1u);
    EXPECT_DOUBLE_EQ(Host.FinalizeRates[0], 180);
    EXPECT_TRUE(State.Activity.FFinishStarted);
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
    Step(wheels, 100, S::Idle);
    ASSERT_EQ(Host.FinalizeRates.size(), 1u);
    EXPECT_DOUBLE_EQ(Host.FinalizeRates[0], 240);
    EXPECT_EQ(State.Touchdown.FFigures.FTouchdownCount, 1);
    for (int bounce = 0; bounce < 2; ++bounce) {
        Step(up, 2000, S::Idle);
        Step(wheels, 100, S::Idle);
    }
    EXPECT_EQ(State.Touchdown.FFigures.FTouchdownCount, 3);
    EXPECT_EQ(Host.FinalizeRates.size(), 1u);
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
    Step(MakeSample(false, 20, 140, 140, -240), 25000, S::Active);
    Step(MakeSample(true, 0, 100, 100, 0), 1000, S::Finishing);
    ASSERT_EQ(Host.FinalizeRates.size(), 1u);
    EXPECT_EQ(Host.Status(), "ERREUR FINALISATION ATTERRISSAGE · disque plein");
    EXPECT_EQ(Host.StatusColour, 0xFFFF6666u);
    EXPECT_EQ(Host.ErrorLog, std::vector<std::string>{"std::runtime_error: disque plein"});
}

TEST_F(FlightActivityTest, AirborneStartIsConfirmedAfterThirtySeconds)
{
    TAircraftSample d = Cruise();
    Step(d, 100, S::AirborneWatch); // the watch starts
    const TLocalDateTime watchStart = Host.LocalNow();
    for (int i = 0; i < 299; ++i) {
        d.Longitude += 0.0005;
        Once(d);
    }
    EXPECT_EQ(State.Activity.FActivity, S::AirborneWatch);
    d.Longitude += 0.0005;
    Step(d, 100, S::Active); // 30 s
    const TFlightActivityState& a = State.Activity;
    EXPECT_TRUE(a.FTakeoffEstimated);
    ASSERT_TRUE(a.FTakeoffTime);
    EXPECT_EQ(FormatLocalDateTime(*a.FTakeoffTime), FormatLocalDateTime(watchStart));
    // 300 steps of 0.0005° of longitude at 43.5° N, all in the flight distance.
    EXPECT_NEAR(a.FFlightDistanceNm, 300 * 0.0005 * 60 * std::cos(43.5 * 3.14159265358979 / 180), 0.01);
    EXPECT_TRUE(State.Takeoff.FTakeoffSequenceConfirmed);
    EXPECT_TRUE(State.Integrity.FFigures.FFlightCertified);
    EXPECT_EQ(Host.RemoteStarts, 1);
}

TEST_F(FlightActivityTest, LosingTheCandidateEndsTheWatchForGood)
{
    Step(Cruise(), 10100, S::AirborneWatch);
    Step(MakeSample(false, 140, 250, 250, 0), 100, S::Idle); // below 150 ft
    Step(Cruise(), 60000, S::Idle);
}

// The watch itself ends on a sample under 150 ft, or under 40 kt of ground speed or of airspeed: no
// flight starts from it.
TEST(AirborneWatch, EndsBelowFortyKnotsOfEitherSpeedOr150Ft)
{
    struct TCase {
        double Agl, Gs, Ias;
        S Then;
    };
    for (const TCase c : {TCase{8000, 250, 250, S::Active}, TCase{140, 250, 250, S::Idle},
                          TCase{8000, 39, 250, S::Idle}, TCase{8000, 250, 39, S::Idle}}) {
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
        fly(Cruise(), 10000);
        fly(MakeSample(false, c.Agl, c.Gs, c.Ias, 0), 100);
        fly(Cruise(), 60000);
        EXPECT_EQ(state.Activity.FActivity, c.Then) << c.Agl << " ft " << c.Gs << " kt " << c.Ias << " kt";
    }
}

TEST_F(FlightActivityTest, RestoredFlightOnTheGroundIsDropped)
{
    State.Activity.FActivity = S::Restored;
    Host.RemoteFlightId = 42;
    Step(Parked(), 100, S::Idle);
    EXPECT_EQ(Host.RemoteFlightId, 0);
    EXPECT_EQ(Host.Deleted, (std::vector<std::string>{"AF12_LFML_LFMN.active.json", "AF12_LFML_LFMN.live"}));
}

TEST_F(FlightActivityTest, RestoredAirborneFlightResumesWithItsValues)
{
    // A key change loads the record: the restore clears the readiness, as the real restore does.
    Host.MetricKey = "";
    TLocalDateTime takeoff{2024, 5, 1, 9, 30, 0, 0, 120};
    Host.OnLoad = [&](TFlightState& s) {
        MoveFlightActivity(s.Activity, EActivityEvent::RecordRestored);
        s.Activity.FTakeoffTime = takeoff;
        s.Activity.FFlightDistanceNm = 120;
        s.Takeoff.FFigures.FRotationIasKt = 145;
    };
    TAircraftSample d = MakeSample(false, 20000, 300, 280, 0);
    Step(d, 100, S::Restored);
    ASSERT_EQ(Host.Loads.size(), 1u);
    EXPECT_FALSE(State.Activity.FAircraftReady);
    State.Activity.FAircraftReady = true; // readiness again, 8 s later
    Step(d, 100, S::ResumeWatch);
    Step(d, 30000, S::Active);
    const TFlightActivityState& a = State.Activity;
    EXPECT_FALSE(a.FTakeoffEstimated);
    ASSERT_TRUE(a.FTakeoffTime);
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
    State.Activity.FActivity = S::Restored;
    State.Activity.FTakeoffTime = TLocalDateTime{2024, 5, 1, 9, 30, 0, 0, 120};
    Step(Low(), 100, S::ResumeWait);                             // airborne but low: no candidate yet
    Step(MakeSample(false, 800, 150, 150), 100, S::ResumeWatch); // the watch starts now
    Step(MakeSample(false, 800, 150, 150), 29900, S::ResumeWatch);
    Step(MakeSample(false, 800, 150, 150), 100, S::Active);
    ASSERT_TRUE(State.Activity.FTakeoffTime);
    EXPECT_EQ(FormatLocalDateTime(*State.Activity.FTakeoffTime), "2024-05-01 09:30:00");
}

// A restored flight whose record is fresh and whose aircraft is where the record left it.
class RestoredFlightTest : public FlightActivityTest {
protected:
    void Restore(int savedSecondsAgo, double lat)
    {
        TFlightActivityState& a = State.Activity;
        a.FActivity = S::Restored;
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
    Step(MakeSample(false, 600, 140, 140, -700), 100, S::Active);
    const TFlightActivityState& a = State.Activity;
    EXPECT_TRUE(State.Takeoff.FTakeoffSequenceConfirmed);
    EXPECT_EQ(Host.RemoteStarts, 1);
    // The way flown while the program was away counts: 0.6 NM from the record's last point.
    Step(MakeSample(false, 590, 140, 140, -700), 100, S::Active);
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
        SCOPED_TRACE(c.SavedSecondsAgo);
        State = TFlightState{};
        State.Activity.FAircraftReady = true;
        Restore(c.SavedSecondsAgo, c.Lat);
        Step(Cruise(), 100, S::ResumeWatch);
    }
}

TEST_F(RestoredFlightTest, OnTheGroundAfterTheLandingItEndsUnmeasured)
{
    Restore(90, 43.45);
    Host.Advance(100);
    const TFlightEvents ev = UpdateFlightActivity(State, MakeSample(true, 0, 12, 12), Host.Inputs());
    EXPECT_EQ(State.Activity.FActivity, S::Finishing);
    Host.Apply(ev);
    ASSERT_EQ(Host.FinalizeRates.size(), 1u);
    EXPECT_FALSE(Host.FinalizeMeasured[0]);
    EXPECT_TRUE(Host.Deleted.empty());
}

TEST_F(RestoredFlightTest, OnTheGroundFromAStaleRecordItIsDropped)
{
    Restore(2 * 3600, 43.5);
    Step(Parked(), 100, S::Idle);
    EXPECT_TRUE(Host.FinalizeRates.empty());
    EXPECT_EQ(Host.Deleted, (std::vector<std::string>{"AF12_LFML_LFMN.active.json", "AF12_LFML_LFMN.live"}));
}

TEST_F(RestoredFlightTest, BeforeReadinessItIsMadeReadyOnlyWhereTheRecordLeftIt)
{
    Restore(5, 43.5);
    State.Activity.FAircraftReady = false;
    TFlightEvents ev = ResumeRestoredFlightEarly(State, MakeSample(false, 600, 140, 140), Host.Inputs());
    EXPECT_EQ(ev.Size(), 0);
    EXPECT_TRUE(State.Activity.FAircraftReady);
    EXPECT_EQ(State.Activity.FActivity, S::Restored); // judged on the next sample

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
    Step(MakeSample(true, 0, 120, 120, -300), 100, S::Active); // 12 s after liftoff: not a landing
    Step(MakeSample(true, 0, 60, 60), 5000, S::Active);        // braking
    Step(MakeSample(true, 0, 29, 29), 100, S::Idle);
    EXPECT_FALSE(State.Takeoff.FTakeoffSequenceConfirmed);
    EXPECT_TRUE(Host.FinalizeRates.empty());
    EXPECT_EQ(Host.Deleted.back(), "AF12_LFML_LFMN.live");
    // The next measured takeoff is a flight of its own.
    TakeOffFromGround();
    ASSERT_TRUE(State.Activity.FTakeoffTime);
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
        Host.RemoteFlightId = c.RemoteId;
        Fly(MakeSample(false, 30, 150, 150, -300), 12000);
        Fly(MakeSample(true, 0, 60, 60), 5000);
        Step(MakeSample(true, 0, 29, 29), 100, S::Idle);
        EXPECT_EQ(Host.Aborts, c.Aborts);
        EXPECT_EQ(Host.RemoteFlightId, 0);
    }
}

TEST_F(FlightActivityTest, CancelledFlightIgnoresSamplesUntilOnGround)
{
    State.Activity.FActivity = S::IgnoreUntilGround;
    Step(MakeSample(false, 5000, 250, 250, -800), 5000, S::IgnoreUntilGround);
    EXPECT_TRUE(Host.Statuses.empty());
    Step(MakeSample(true, 0, 20, 20), 100, S::Unclassified);
    EXPECT_EQ(Host.Status(), "Pret pour un nouveau vol");
}

TEST_F(FlightActivityTest, CaptionFollowsTheServiceFlight)
{
    Once(Parked());
    EXPECT_EQ(Host.Caption, "MSFS Vantrel V2.46.65");
    Host.RemoteFlightId = 7;
    Once(Parked());
    EXPECT_EQ(Host.Caption, "MSFS Vantrel V2.46.65"); // no account: reporting not possible
    Host.Reporting = true;
    Once(Parked());
    EXPECT_EQ(Host.Caption, "MSFS Vantrel V2.46.65 [VOL SUR SUIVI WEB ACTIF]");
}

TEST(FlightStateTest, ResetKeepsCertificationFinishAndIgnoreFlags)
{
    TFlightState s;
    s.Activity.FActivity = S::RestoredIgnoreUntilGround;
    s.Activity.FAircraftReady = true;
    s.Activity.FFlightPhase = "CRUISE";
    s.Activity.FFinishStarted = true;
    s.Integrity.FFigures.FFlightCertified = true;
    s.Integrity.FFigures.FSimRateViolationCount = 2;
    s.Integrity.FSimulatorPaused = true;
    s.Integrity.FPauseAbortTriggered = true;
    s.Touchdown.FMaxGForce = 1.8;
    s.Approach.FFigures.FApproachStable1000 = false;
    s.Takeoff.FTakeoffSequenceConfirmed = true;
    ResetFlightState(s);
    EXPECT_EQ(s.Activity.FActivity, S::IgnoreUntilGround); // the flight goes, the ignoring stays
    EXPECT_FALSE(s.Activity.FAircraftReady);
    EXPECT_TRUE(s.Activity.FWasOnGround);
    EXPECT_EQ(s.Activity.FFlightPhase, "PARKING");
    EXPECT_TRUE(s.Activity.FFinishStarted);
    EXPECT_TRUE(s.Integrity.FFigures.FFlightCertified);
    EXPECT_EQ(s.Integrity.FFigures.FSimRateViolationCount, 2);
    EXPECT_FALSE(s.Integrity.FSimulatorPaused);
    EXPECT_FALSE(s.Integrity.FPauseAbortTriggered);
    EXPECT_EQ(s.Touchdown.FMaxGForce, 1);
    EXPECT_TRUE(s.Approach.FFigures.FApproachStable1000);
    EXPECT_FALSE(s.Takeoff.FTakeoffSequenceConfirmed);
}

} // namespace
} // namespace test
} // namespace vantrel
