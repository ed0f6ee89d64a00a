/*
 * Checks the approach scoring. ApproachCheckpointScore grades one sample for the 1000 ft or 500 ft
 * checkpoint. EvaluateApproachCheckpoint stores that grade in a TApproachState and recomputes the
 * final score. UpdateApproachCheckpoints decides, sample by sample, whether the state arms and
 * whether a checkpoint is taken. A state must arm during a DESCENT above 1500 ft before either
 * checkpoint can be captured, and each checkpoint is captured at most once.
 */
#include "flight/ApproachCheckpoints.h"
#include "sim/SimRecords.h"

#include "LandingTestFakes.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::flighttest;

namespace {

// Builds an airborne sample with only the fields the approach code reads set; flaps defaults to
// index 0 for the cases that ignore it.
TAircraftSample Approach(double agl, double vs, double bank, double gear, double ias, double flaps = 0)
{
    TAircraftSample d = MakeSample();
    d.OnGround = false;
    d.AltitudeAGL = agl;
    d.VerticalSpeed = vs;
    d.BankDegrees = bank;
    d.GearHandleDown = SimBool(gear); // the simulator's figure, read as the session reads it
    d.Airspeed = ias;
    d.FlapsHandleIndex = flaps;
    return d;
}

} // namespace

TEST(ApproachCheckpoints, ScoreTable)
{
    // Each row pairs a checkpoint with vertical speed, bank, gear value and airspeed. The first
    // two rows differ only in gear: at 1000 ft with -1200 fpm and 10° of bank, gear up lowers the
    // score from 85 to 60. Pairs such as -1400/-1401 or 25/25.5 sit on either side of a band edge.
    const struct {
        TApproachHeight Height;
        double Vs, Bank, Gear, Ias;
        int Score;
    } cases[] = {
        {TApproachHeight::Ft1000, -1200, 10, 1, 140, 85},   {TApproachHeight::Ft1000, -1200, 10, 0, 140, 60},
        {TApproachHeight::Ft1000, -1000, -20, 1, 140, 100}, {TApproachHeight::Ft1000, -1400, 20.5, 1, 140, 72},
        {TApproachHeight::Ft1000, -1401, 30, 1, 140, 60},   {TApproachHeight::Ft1000, -1700, 30.5, 1, 140, 48},
        {TApproachHeight::Ft1000, -1701, 0, 0.5, 50, 25},   {TApproachHeight::Ft1000, 1000, 0, 0.51, 50.5, 100},
        {TApproachHeight::Ft500, -900, 15, 1, 130, 100},    {TApproachHeight::Ft500, -901, 15.5, 1, 130, 72},
        {TApproachHeight::Ft500, -1300, 25, 1, 130, 72},    {TApproachHeight::Ft500, -1301, 25.5, 1, 130, 48},
        {TApproachHeight::Ft500, -1600, -20, 1, 25, 45},    {TApproachHeight::Ft500, -1000, 0, 1, 40, 70},
        {TApproachHeight::Ft500, -1601, 0, 0, 0, 25},
    };
    // Every row uses a 900 ft sample, so the checkpoint argument, not the height, selects the
    // rules being scored.
    for (const auto& c : cases)
        EXPECT_EQ(ApproachCheckpointScore(Approach(900, c.Vs, c.Bank, c.Gear, c.Ias), c.Height), c.Score)
            << int(c.Height) << " vs " << c.Vs << " bank " << c.Bank << " gear " << c.Gear << " ias " << c.Ias;
}

TEST(ApproachCheckpoints, StabilityAndFinalScore)
{
    // A fresh state starts with both stability flags true; a checkpoint not yet taken keeps its
    // flag and stays out of the final score.
    TApproachState s;
    EvaluateApproachCheckpoint(s, Approach(480, -1200, 10, 0, 140), TApproachHeight::Ft500); // 60, gear up
    EXPECT_TRUE(s.FApproachChecked500);
    EXPECT_FALSE(s.FFigures.FApproachStable500);
    EXPECT_EQ(s.FFigures.FApproachFinalScore, 60); // only the 500 ft checkpoint: its own score
    EXPECT_TRUE(s.FFigures.FApproachStable1000);   // not taken yet

    // With both checkpoints taken, the final score is their mean: (85 + 70) / 2 = 77.5. The 85
    // keeps the 1000 ft flag set, while 70 here, like 60 and 72 elsewhere, clears the 500 ft flag.
    TApproachState both;
    EvaluateApproachCheckpoint(both, Approach(950, -1200, 10, 1, 140), TApproachHeight::Ft1000); // 85
    EXPECT_TRUE(both.FFigures.FApproachStable1000);
    EXPECT_EQ(both.FFigures.FApproachFinalScore, 85);
    EvaluateApproachCheckpoint(both, Approach(450, -1000, 0, 1, 40), TApproachHeight::Ft500); // 70
    EXPECT_FALSE(both.FFigures.FApproachStable500);
    EXPECT_EQ(both.FFigures.FApproachFinalScore, 78); // 77.5 rounds to even
}

TEST(ApproachCheckpoints, ArmingAndCaptureOnADescent)
{
    // UpdateApproachCheckpoints returns true only on the sample that captures a checkpoint; arming
    // alone returns false.
    TApproachState s;
    // Descending inside 1500 ft without having been above it: nothing is armed.
    EXPECT_FALSE(UpdateApproachCheckpoints(s, Approach(1400, -800, 0, 1, 150), "DESCENT"));
    // Arming needs more than 1500 ft, a vertical speed below -300 and the DESCENT phase together;
    // each of these samples misses one of them.
    EXPECT_FALSE(UpdateApproachCheckpoints(s, Approach(1501, -300, 0, 1, 150), "DESCENT")); // -300 is not < -300
    EXPECT_FALSE(UpdateApproachCheckpoints(s, Approach(1501, -900, 0, 1, 150), "CRUISE"));
    EXPECT_FALSE(UpdateApproachCheckpoints(s, Approach(1000, -700, 0, 1, 150), "APPROACH"));
    EXPECT_FALSE(s.FApproachArmed);
    EXPECT_FALSE(s.FApproachChecked1000);

    // At 1500.5 ft and -301 fpm, this sample is just past both limits and arms the state; gear and
    // airspeed play no part in arming.
    EXPECT_FALSE(UpdateApproachCheckpoints(s, Approach(1500.5, -301, 0, 0, 180), "DESCENT"));
    EXPECT_TRUE(s.FApproachArmed);
    // A climb back does not disarm; a sample in the band in another phase or not descending is not taken.
    EXPECT_FALSE(UpdateApproachCheckpoints(s, Approach(2500, 800, 0, 0, 180), "CLIMB"));
    // Inside the 1000 ft band, a sample is taken only in APPROACH, airborne, descending and at or
    // below 1000 ft; each of these samples breaks one condition.
    EXPECT_FALSE(UpdateApproachCheckpoints(s, Approach(990, -700, 0, 0, 180), "INITIAL_CLIMB"));
    EXPECT_FALSE(UpdateApproachCheckpoints(s, Approach(990, -100, 0, 0, 180), "APPROACH"));
    TAircraftSample grounded = Approach(990, -700, 0, 0, 180);
    grounded.OnGround = true;
    EXPECT_FALSE(UpdateApproachCheckpoints(s, grounded, "APPROACH"));
    EXPECT_FALSE(UpdateApproachCheckpoints(s, Approach(1000.5, -700, 0, 0, 180), "APPROACH"));
    EXPECT_FALSE(s.FApproachChecked1000);

    // Exactly 1000 ft counts as inside the band; the capture copies vertical speed, airspeed,
    // bank, gear and flaps from the sample.
    EXPECT_TRUE(UpdateApproachCheckpoints(s, Approach(1000, -750, -4.5, 1, 152, 2), "APPROACH"));
    EXPECT_TRUE(s.FApproachChecked1000);
    EXPECT_EQ(s.FFigures.FApproachScore1000, 100);
    EXPECT_TRUE(s.FFigures.FApproachStable1000);
    EXPECT_DOUBLE_EQ(s.FFigures.FApproachVS1000, -750);
    EXPECT_DOUBLE_EQ(s.FFigures.FApproachIAS1000, 152);
    EXPECT_DOUBLE_EQ(s.FFigures.FApproachBank1000, -4.5);
    EXPECT_DOUBLE_EQ(s.FFigures.FApproachGear1000, 1);
    EXPECT_DOUBLE_EQ(s.FFigures.FApproachFlaps1000, 2);
    // A worse sample after the capture leaves the stored 1000 ft figures unchanged.
    EXPECT_FALSE(UpdateApproachCheckpoints(s, Approach(900, -1500, 30, 0, 150, 2), "APPROACH")); // taken once
    EXPECT_EQ(s.FFigures.FApproachScore1000, 100);

    // The 500 ft checkpoint needs more than 350 ft, so 350 misses it and 350.5 is taken.
    EXPECT_FALSE(UpdateApproachCheckpoints(s, Approach(350, -700, 0, 1, 140, 3), "APPROACH")); // 350 is below
    EXPECT_FALSE(s.FApproachChecked500);
    // The copy lets the late capture be checked while s stays as it was.
    TApproachState late = s;
    EXPECT_TRUE(UpdateApproachCheckpoints(late, Approach(350.5, -1000, 16, 1, 138, 3), "APPROACH"));
    EXPECT_EQ(late.FFigures.FApproachScore500, 72);
    EXPECT_FALSE(late.FFigures.FApproachStable500);
    EXPECT_DOUBLE_EQ(late.FFigures.FApproachVS500, -1000);
    EXPECT_DOUBLE_EQ(late.FFigures.FApproachIAS500, 138);
    EXPECT_DOUBLE_EQ(late.FFigures.FApproachBank500, 16);
    EXPECT_DOUBLE_EQ(late.FFigures.FApproachFlaps500, 3);
    // The final score is the mean of both checkpoints: (100 + 72) / 2 = 86.
    EXPECT_EQ(late.FFigures.FApproachFinalScore, 86);
}

TEST(ApproachState, Resets)
{
    TApproachState s;
    s.FApproachArmed = s.FApproachChecked1000 = s.FApproachChecked500 = true;
    s.FFigures.FApproachStable1000 = s.FFigures.FApproachStable500 = false;
    s.FFigures.FApproachScore1000 = 85;
    s.FFigures.FApproachFinalScore = 78;
    s.FFigures.FApproachVS500 = -700;

    // ResetApproachFlags clears the arming and capture flags and sets both stability flags true,
    // but keeps every score and figure. ResetApproachState also zeroes the figures.
    TApproachState flags = s;
    ResetApproachFlags(flags);
    EXPECT_FALSE(flags.FApproachArmed || flags.FApproachChecked1000 || flags.FApproachChecked500);
    EXPECT_TRUE(flags.FFigures.FApproachStable1000 && flags.FFigures.FApproachStable500);
    EXPECT_EQ(flags.FFigures.FApproachScore1000, 85); // values kept on an airborne start
    EXPECT_EQ(flags.FFigures.FApproachFinalScore, 78);
    EXPECT_DOUBLE_EQ(flags.FFigures.FApproachVS500, -700);

    ResetApproachState(s);
    EXPECT_TRUE(s.FFigures.FApproachStable1000 && s.FFigures.FApproachStable500);
    EXPECT_EQ(s.FFigures.FApproachScore1000, 0);
    EXPECT_EQ(s.FFigures.FApproachFinalScore, 0);
    EXPECT_DOUBLE_EQ(s.FFigures.FApproachVS500, 0);
}
