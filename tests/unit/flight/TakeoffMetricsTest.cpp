/*
 * Drives UpdateTakeoffMetrics with timed ground and air samples to check how taxi, takeoff roll,
 * rotation and initial climb are measured, and when the takeoff analysis completes. TDriver
 * carries the state across steps. It passes the previous sample's ground state, the flight-active
 * flag, and a tick and local time that move together. When a step reports the analysis complete,
 * it shows it on a recording map. The scenarios cover a full takeoff, a roll too short to count, a
 * map that is not ready, position jumps, a rejected roll and a landing roll-out.
 */
#include "flight/TakeoffMetrics.h"

#include "LandingTestFakes.h"
#include "companion/FlightPanels.h"
#include "util/Geo.h"
#include "util/NumberFormat.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::flighttest;

namespace {

// A fixed longitude keeps every track due north, so the distances depend on latitude alone.
constexpr double kLon = 5.0;

// An on-ground sample heading north, with its airspeed equal to its ground speed.
TAircraftSample Ground(double gs, double lat)
{
    TAircraftSample d = MakeSample();
    d.OnGround = true;
    d.GroundSpeed = gs;
    d.Airspeed = gs;
    d.Latitude = lat;
    d.Longitude = kLon;
    d.Heading = 360;
    return d;
}

// An airborne sample at 160 kt ground speed and 165 kt airspeed; only the climb, pitch, bank and
// position vary.
TAircraftSample Air(double vs, double pitch, double bank, double lat)
{
    TAircraftSample d = MakeSample();
    d.OnGround = false;
    d.GroundSpeed = 160;
    d.Airspeed = 165;
    d.VerticalSpeed = vs;
    d.PitchDegrees = pitch;
    d.BankDegrees = bank;
    d.Latitude = lat;
    d.Longitude = kLon;
    d.Heading = 360;
    return d;
}

// Feeds samples the way the sample chain does: the previous sample's ground state, the tick and the
// local time moving together.
struct TDriver {
    TTakeoffState S;
    TRecordingMap Map;
    uint64_t Tick = 500000;
    TLocalDateTime Local{2024, 5, 1, 12, 0, 0, 250, 120};
    // Starts true, so the first ground sample is not taken as a touchdown. The roll-out scenario
    // sets it false to start from the air.
    bool WasOnGround = true;
    // Only when this is set does a completed analysis also ask for the active flight state to be
    // saved.
    bool FlightActive = false;

    TTakeoffUpdateResult Step(uint64_t advanceMs, const TAircraftSample& d)
    {
        Tick += advanceMs;
        Local = AddMilliseconds(Local, int64_t(advanceMs));
        const TTakeoffUpdateResult r = UpdateTakeoffMetrics(S, d, {WasOnGround, FlightActive, Tick, Local});
        // As the flight tracking does: a completed analysis is shown on the map.
        if (r.AnalysisCompleted)
            ShowTakeoffAnalysis(TMapPageCalls(Map), S);
        // Updated after the call, so the next step sees this sample's ground state as the previous
        // one.
        WasOnGround = d.OnGround;
        return r;
    }
};

// Parked, taxi at up to 25 kt, a roll with a position jump left out, liftoff, climb.
void FlyToLiftoff(TDriver& t)
{
    t.Step(0, Ground(0, 45.0));
    t.Step(1300, Ground(10, 45.0001)); // taxi starts
    t.Step(1300, Ground(25, 45.0003));
    t.Step(1300, Ground(18, 45.0005));
    t.Step(1300, Ground(45, 45.0010)); // roll starts 3.9 s after the taxi
    t.Step(1000, Ground(80, 45.0030));
    t.Step(1000, Ground(120, 45.0060));
    t.Step(1000, Ground(150, 45.0095));
    // The liftoff sample fixes the rotation figures: 150 kt airspeed, 148 kt ground speed, flaps
    // 1, pitch 8 and bank 2. A 20 kt wind from 300 against heading 270 gives the 10 kt crosswind.
    TAircraftSample lift = Air(600, 8, 2, 45.0120);
    lift.Airspeed = 150;
    lift.GroundSpeed = 148;
    lift.FlapsHandleIndex = 1;
    lift.WindVelocity = 20;
    lift.WindDirection = 300;
    lift.Heading = 270;
    t.Step(1500, lift);
}

} // namespace

TEST(TakeoffMetrics, MeasuredTakeoffGivesOneAnalysisAfterEightSeconds)
{
    TDriver t;
    t.FlightActive = true;
    FlyToLiftoff(t);
    // The analysis falls due 8000 ms after this tick.
    const uint64_t liftoffTick = t.Tick;

    EXPECT_TRUE(t.S.FTakeoffSequenceConfirmed);
    EXPECT_TRUE(t.S.FFreightWarningTakeoffOccurred);
    EXPECT_TRUE(t.S.FTakeoffAnalysisPending);
    EXPECT_FALSE(t.S.FTaxiTracking);
    EXPECT_EQ(t.S.FTakeoffAnalysisStartTick, liftoffTick);
    // The taxi runs 3 × 1300 = 3.9 s and the roll 3 × 1000 + 1500 = 4.5 s. The results 3 and 4
    // show that seconds are truncated.
    EXPECT_EQ(t.S.FFigures.FTaxiDurationSec, 3);
    EXPECT_EQ(t.S.FFigures.FTakeoffRollDurationSec, 4);
    EXPECT_DOUBLE_EQ(t.S.FFigures.FTaxiMaxSpeedKt, 25);
    EXPECT_NEAR(t.S.FFigures.FTakeoffCrosswindKt, 10, 1e-9);

    // Seven climb samples one second apart reach 7000 ms after liftoff with nothing completed.
    const double climb[][3] = {{1200, 12, -4}, {1800, -13, 1}, {1500, 9, 0}, {900, 7, 0},
                               {800, 7, 0},    {800, 7, 0},    {800, 7, 0}};
    for (const auto& c : climb) {
        const TTakeoffUpdateResult r = t.Step(1000, Air(c[0], c[1], c[2], 45.02));
        EXPECT_FALSE(r.AnalysisCompleted);
    }
    // A step that does not complete the analysis does not ask for the flight state to be saved.
    EXPECT_FALSE(t.Step(999, Air(700, 6, 0, 45.03)).SaveActiveFlightState); // 7999 ms after liftoff
    EXPECT_TRUE(t.Map.Calls.empty());

    // This sample's 5000 fpm, 30 degree pitch and 30 degree bank still go into the climb maxima,
    // as the expected call shows, and 5000 fpm gives climbScore 55.
    const TTakeoffUpdateResult due = t.Step(1, Air(5000, 30, 30, 45.04)); // 8000 ms: still counted
    EXPECT_TRUE(due.AnalysisCompleted);
    EXPECT_TRUE(due.SaveActiveFlightState);
    EXPECT_TRUE(t.S.FTakeoffAnalysisShown);
    EXPECT_FALSE(t.S.FTakeoffAnalysisPending);

    // Distance is summed between consecutive samples within each phase. The link from the last
    // taxi point to the roll start is not counted, nor the link from the roll to the liftoff
    // point.
    const double taxi = 0.0 + DistanceNm(45.0001, kLon, 45.0003, kLon) + DistanceNm(45.0003, kLon, 45.0005, kLon);
    const double roll = 0.0 + DistanceNm(45.0010, kLon, 45.0030, kLon) + DistanceNm(45.0030, kLon, 45.0060, kLon) +
                        DistanceNm(45.0060, kLon, 45.0095, kLon);
    ASSERT_EQ(t.Map.Calls.size(), 1u);
    // Score 85 is the rounded mean of 100, 100, 84 and 55.
    EXPECT_EQ(t.Map.Calls[0],
              "showTakeoffAnalysis({score:85,taxiScore:100,rotationScore:100,bankScore:84,climbScore:55,"
              "taxiQuality:\"MAÎTRISÉ\",rotationQuality:\"STABLE\",climbQuality:\"ÉTABLIE\",taxiTime:3,"
              "taxiDistance:" +
                  FormatGeneral(taxi) + ",taxiMax:25,rollTime:4,rollDistance:" + FormatGeneral(roll) +
                  ",rotationIas:150,rotationGs:148,pitch:8,bank:2,flaps:1,crosswind:10,initialVs:5000,"
                  "maxPitch:30,maxBank:30});");

    // Shown once per liftoff.
    EXPECT_FALSE(t.Step(1000, Air(800, 5, 0, 45.05)).AnalysisCompleted);
    EXPECT_EQ(t.Map.Calls.size(), 1u);
}

TEST(TakeoffMetrics, InitialClimbKeepsTheHighestValuesOfTheWindow)
{
    TDriver t;
    FlyToLiftoff(t);
    // The maxima use absolute values, so -13 pitch counts as 13 and -4 bank as 4. The rotation
    // figures stay those of the liftoff sample.
    const double climb[][3] = {{1200, 12, -4}, {1800, -13, 1}, {1500, 9, 0}, {-200, 2, 0}};
    for (const auto& c : climb)
        t.Step(1000, Air(c[0], c[1], c[2], 45.02));
    EXPECT_DOUBLE_EQ(t.S.FFigures.FInitialClimbMaxVs, 1800);
    EXPECT_DOUBLE_EQ(t.S.FFigures.FInitialClimbMaxPitch, 13);
    EXPECT_DOUBLE_EQ(t.S.FFigures.FInitialClimbMaxBank, 4);
    EXPECT_DOUBLE_EQ(t.S.FFigures.FRotationPitchDeg, 8);
    EXPECT_DOUBLE_EQ(t.S.FFigures.FRotationBankDeg, 2);
    // Four seconds plus 5000 ms puts this step 9000 ms after liftoff, completing the analysis. The
    // map gets its call even though no flight is active.
    t.Step(5000, Air(1000, 5, 0, 45.03));
    ASSERT_EQ(t.Map.Calls.size(), 1u);
    // climbScore 100 comes from the 1800 fpm maximum; the overall score is (100 + 100 + 84 + 100)
    // / 4 = 96.
    EXPECT_NE(t.Map.Calls[0].find("score:96,taxiScore:100,rotationScore:100,bankScore:84,climbScore:100,"),
              std::string::npos);
    EXPECT_NE(t.Map.Calls[0].find("initialVs:1800,maxPitch:13,maxBank:4});"), std::string::npos);
}

TEST(TakeoffMetrics, ShortRollGivesNoTakeoff)
{
    TDriver t;
    t.FlightActive = true;
    t.Step(0, Ground(45, 45.0));
    t.Step(1000, Ground(60, 45.00004));
    t.Step(1000, Ground(70, 45.00008)); // about 0.005 NM in all
    // The roll is too short to confirm a takeoff, so no analysis is armed and the freight-warning
    // flag stays clear.
    t.Step(1000, Air(500, 8, 0, 45.0001));
    EXPECT_FALSE(t.S.FTakeoffSequenceConfirmed);
    EXPECT_FALSE(t.S.FTakeoffAnalysisPending);
    EXPECT_FALSE(t.S.FFreightWarningTakeoffOccurred);
    // No amount of time in the air then completes an analysis.
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(t.Step(1000, Air(800, 8, 0, 45.001)).AnalysisCompleted);
    EXPECT_TRUE(t.Map.Calls.empty());
}

TEST(TakeoffMetrics, MapNotReadySkipsTheCallButEndsTheAnalysis)
{
    TDriver t;
    t.Map.FReady = false;
    FlyToLiftoff(t);
    // A single 8000 ms step reaches the due time. Completion is reported and the state is marked
    // shown even though no call went out.
    const TTakeoffUpdateResult r = t.Step(8000, Air(1000, 5, 0, 45.03));
    EXPECT_TRUE(r.AnalysisCompleted);
    EXPECT_FALSE(r.SaveActiveFlightState); // no flight active
    EXPECT_TRUE(t.S.FTakeoffAnalysisShown);
    EXPECT_FALSE(t.S.FTakeoffAnalysisPending);
    EXPECT_TRUE(t.Map.Calls.empty());
}

TEST(TakeoffMetrics, TaxiJumpsAndSpeedLimits)
{
    TDriver t;
    t.Step(0, Ground(0.9, 45.0)); // below 1 kt: parked
    EXPECT_FALSE(t.S.FTaxiTracking);
    t.Step(1000, Ground(1, 45.0));
    EXPECT_TRUE(t.S.FTaxiTracking);
    t.Step(1000, Ground(12, 45.0002));
    t.Step(1000, Ground(12, 45.0102)); // 0.6 NM jump: not counted
    t.Step(1000, Ground(39.9, 45.0104));
    // The counted taxi legs are 45.0 to 45.0002 and 45.0102 to 45.0104, each about 0.012 NM, about
    // 0.024 NM in all.
    EXPECT_NEAR(t.S.FFigures.FTaxiDistanceNm, 0.024, 1e-4);
    EXPECT_DOUBLE_EQ(t.S.FFigures.FTaxiMaxSpeedKt, 39.9);
    EXPECT_FALSE(t.S.FTakeoffRollTracking);
    t.Step(1000, Ground(40, 45.0110)); // 40 kt starts the roll and stops the taxi measure
    EXPECT_TRUE(t.S.FTakeoffRollTracking);
    // The taxi is measured from the 1 kt sample to the 40 kt one: 4 s.
    EXPECT_EQ(t.S.FFigures.FTaxiDurationSec, 4);
    t.Step(1000, Ground(30, 45.0115)); // slower again on the runway: still the roll, no taxi
    EXPECT_DOUBLE_EQ(t.S.FFigures.FTaxiMaxSpeedKt, 39.9);
    // 45.0110 to 45.0115 is 0.0005 degrees, about 0.03 NM.
    EXPECT_NEAR(t.S.FFigures.FTakeoffRollDistanceNm, 0.03, 1e-4);
}

TEST(TakeoffMetrics, RejectedRollEndsOnTheGroundAndTheNextRunStartsAfresh)
{
    TDriver t;
    t.Step(0, Ground(50, 45.0));
    t.Step(1000, Ground(60, 45.0003));
    t.Step(1000, Ground(29, 45.0005)); // rejected and slowed on the ground: the roll is over
    EXPECT_FALSE(t.S.FTakeoffRollTracking);
    EXPECT_FALSE(t.S.FTakeoffRollHasPoint);
    t.Step(60000, Ground(12, 45.0006)); // taxi back
    t.Step(1000, Ground(45, 45.0007));  // the real departure
    EXPECT_TRUE(t.S.FTakeoffRollTracking);
    // The new roll starts from zero distance instead of continuing the rejected one.
    EXPECT_DOUBLE_EQ(t.S.FFigures.FTakeoffRollDistanceNm, 0);
    t.Step(1000, Ground(80, 45.0027));
    t.Step(1000, Air(600, 8, 0, 45.0057));
    EXPECT_TRUE(t.S.FTakeoffSequenceConfirmed);
    // The roll lasts 2 s from the 45 kt sample to liftoff. Only ground legs count: 45.0007 to
    // 45.0027 is 0.002 degrees, about 0.12 NM, and the leg to the liftoff point is not added.
    EXPECT_EQ(t.S.FFigures.FTakeoffRollDurationSec, 2);
    EXPECT_NEAR(t.S.FFigures.FTakeoffRollDistanceNm, 0.12, 1e-3);
}

// A landing roll-out above the roll speed, bounces included, is no takeoff roll: the next departure's
// taxi and roll are its own.
TEST(TakeoffMetrics, LandingRolloutStartsNoTakeoffRoll)
{
    TDriver t;
    // Starting from the air makes the first ground sample a touchdown.
    t.WasOnGround = false;
    t.Step(0, Ground(130, 45.0));          // touchdown
    t.Step(1000, Air(-100, 3, 0, 45.001)); // bounce
    t.Step(1000, Ground(120, 45.002));     // second touchdown
    t.Step(1000, Ground(90, 45.003));
    // A roll-out at 130, 120 and 90 kt, even after a bounce, starts no takeoff roll.
    EXPECT_FALSE(t.S.FTakeoffRollTracking);
    t.Step(20000, Ground(20, 45.005)); // vacated, taxi to the stand
    EXPECT_TRUE(t.S.FTaxiTracking);
    t.Step(1000, Ground(45, 45.0052)); // a new departure rolls again
    EXPECT_TRUE(t.S.FTakeoffRollTracking);
}
