/*
 * Table-driven checks of the landing scoring functions: the 0–10 smoothness score from touchdown
 * rate, the 0–100 global score, the four 0–100 sub-scores and the crosswind component. Each case
 * starts from MakeSample, a zeroed sample with G-force 1, and changes only the fields under test.
 */
#include "flight/LandingScores.h"

#include "LandingTestFakes.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::flighttest;

// The score depends on the rate's magnitude only (-180 and 180 both give 9), and each band's upper
// edge is inclusive: 100 still gives 10 while 100.5 drops to 9, and 1100 is the last rate to score
// 1.
TEST(LandingScores, SmoothnessTable)
{
    const struct {
        double Rate;
        int Score;
    } cases[] = {
        {0, 10},   {100, 10},  {100.5, 9}, {180, 9}, {-180, 9}, {250, 8}, {-250, 8}, {250.1, 7},  {320, 7},  {400, 6},
        {-400, 6}, {400.5, 5}, {500, 5},   {600, 4}, {750, 3},  {900, 2}, {1100, 1}, {1100.1, 0}, {5000, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LandingSmoothnessScore(c.Rate), c.Score) << c.Rate;
}

// Heading error is taken across north, so 358 against 2 and 2 against 358 both count as 4 degrees
// and score the same. The first case sums to 85.55 and expects 86, so the total is rounded to the
// nearest integer.
TEST(LandingScores, GlobalScore)
{
    const struct {
        double Rate, G, Heading, RunwayHeading, Distance;
        int Global;
    } cases[] = {
        {-180, 1.3, 273, 270, 0.3, 86},                               // 45 + 12.8 + 12.75 + 15 = 85.55
        {-50, 1.0, 90, 90, 0.15, 100},  {-50, 1.0, 358, 2, 0.65, 97}, // 4 degrees across north: 50 + 20 + 12 + 15
        {-50, 1.0, 2, 358, 0.65, 97},   {-400, 0.7, 90, 90, 1.0, 62}, // 30 + 12.8 + 15 + 4.2
        {-1200, 3.0, 90, 270, 2.0, 0},
    };
    for (const auto& c : cases) {
        TAircraftSample d = MakeSample();
        d.GForce = c.G;
        d.Heading = c.Heading;
        EXPECT_EQ(GlobalLandingScore(d, c.Rate, c.RunwayHeading, c.Distance), c.Global)
            << c.Rate << " " << c.G << " " << c.Heading << "/" << c.RunwayHeading << " " << c.Distance;
    }
}

// Smoothness here is ten times the table score (-180 gives 9, so 90). The G cases fit 100 minus
// 120 per G away from 1, floored at 0: 1.3 gives 64, 0.5 gives 40, 2.0 gives 0. Alignment fits 100
// minus 5 per unit of absolute error: 3 gives 85, 19.8 gives 1, and 20 or 180 give 0.
TEST(LandingScores, SubScores)
{
    const struct {
        double Rate, G, CenterlineError, Distance;
        int Smooth, GScore, Align, Zone;
    } cases[] = {
        {-180, 1.3, 3, 0.3, 90, 64, 85, 100},      {-90, 1.0, 0, 0.15, 100, 100, 100, 100},
        {-250, 1.25, -2.5, 0.65, 80, 70, 88, 100}, // align 87.5 rounds to even
        {-1100.5, 0.5, 180, 0.7, 0, 40, 0, 64},    {-600, 2.0, 19.8, 0.1, 40, 0, 1, 64},
        {-320, 1.0, 20, 1.4, 70, 100, 0, 0},
    };
    for (const auto& c : cases) {
        TAircraftSample d = MakeSample();
        d.GForce = c.G;
        const TLandingSubScores s = LandingSubScores(d, c.Rate, c.CenterlineError, c.Distance);
        SCOPED_TRACE(c.Rate);
        EXPECT_EQ(s.Smooth, c.Smooth);
        EXPECT_EQ(s.GScore, c.GScore);
        EXPECT_EQ(s.Align, c.Align);
        EXPECT_EQ(s.Zone, c.Zone);
    }
}

// The crosswind fits wind speed times the absolute sine of the angle between wind direction and
// heading. At 30 degrees off from either side it is half of 20 kt. Head and tail winds give 0.
// Wind from 10 against heading 350 is 20 degrees across north, so 15 × sin 20° ≈ 5.1303.
TEST(LandingScores, CrosswindIsTheAbsoluteSideComponent)
{
    const struct {
        double Wind, Direction, Heading, Crosswind;
    } cases[] = {
        {20, 300, 270, 10},
        {20, 240, 270, 10},
        {20, 270, 270, 0},
        {20, 90, 270, 0},
        {20, 0, 270, 20},
        {20, 180, 270, 20},
        {15, 10, 350, 5.130302149885},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(CrosswindKt(c.Wind, c.Direction, c.Heading), c.Crosswind, 1e-9)
            << c.Wind << "@" << c.Direction << " heading " << c.Heading;
}
