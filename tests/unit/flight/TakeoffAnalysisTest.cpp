/*
 * Tests of takeoff scoring and the map call that shows it. ComputeTakeoffScores turns a
 * TTakeoffState's taxi speed, rotation pitch and bank, and initial climb rate into four
 * sub-scores, an overall score and three quality words. ShowTakeoffAnalysis writes the scores and
 * the raw figures as one showTakeoffAnalysis script call, sent only to a map page that reports
 * ready.
 */
#include "flight/TakeoffAnalysis.h"

#include "LandingTestFakes.h"
#include "companion/FlightPanels.h"
#include "map/NullMapPage.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::flighttest;

namespace {

// Sets only the four scored figures; every other figure keeps its default.
TTakeoffState StateWith(double taxiMax, double pitch, double bank, double climbVs)
{
    TTakeoffState s;
    s.FFigures.FTaxiMaxSpeedKt = taxiMax;
    s.FFigures.FRotationPitchDeg = pitch;
    s.FFigures.FRotationBankDeg = bank;
    s.FFigures.FInitialClimbMaxVs = climbVs;
    return s;
}

} // namespace

TEST(TakeoffAnalysis, ScoresAndWords)
{
    // Taxi scores 100 up to 25 kt, then 90, 75, 55 and 30 as the speed rises past 25, 30, 35 and
    // 40. Bank fits 100 minus 8 per degree of absolute bank, floored at 20: 2 gives 84, -5 gives
    // 60, 12 and 30 give 20. Overall is the rounded mean of the four sub-scores, so 90, 100, 100
    // and 100 give 97.5 and then 98.
    const struct {
        double TaxiMax, Pitch, Bank, Vs;
        int Taxi, Rotation, BankScore, Climb, Overall;
        const char *TaxiWord, *RotationWord, *ClimbWord;
    } cases[] = {
        {25, 8, 2, 1800, 100, 100, 84, 100, 96, "MAÎTRISÉ", "STABLE", "ÉTABLIE"},
        {25.1, 3, 0, 500, 90, 100, 100, 100, 98, "CORRECT", "STABLE", "ÉTABLIE"},
        {30, 15, -5, 3000, 90, 100, 60, 100, 88, "CORRECT", "STABLE", "ÉTABLIE"},
        {35, -2, 5.1, 3000.5, 75, 80, 59, 80, 74, "CORRECT", "À SURVEILLER", "ÉTABLIE"},
        {35.5, 25, 12, 300, 55, 30, 20, 80, 46, "RAPIDE", "À SURVEILLER", "FAIBLE"},
        {40, 16, 0, 4000, 55, 92, 100, 80, 82, "RAPIDE", "À SURVEILLER", "ÉTABLIE"},
        {40.5, 0, 30, 299, 30, 40, 20, 55, 36, "RAPIDE", "À SURVEILLER", "FAIBLE"},
        {10, 2.5, 0, 4001, 100, 90, 100, 55, 86, "MAÎTRISÉ", "À SURVEILLER", "ÉTABLIE"},
        // 100 - 0.0625*8 = 99.5 rounds to even: 100; 100 - 1.5625*8 = 87.5 rounds to 88.
        {0, 15.0625, 1.5625, 0, 100, 100, 88, 55, 86, "MAÎTRISÉ", "À SURVEILLER", "FAIBLE"},
    };
    for (const auto& c : cases) {
        const TTakeoffScores r = ComputeTakeoffScores(StateWith(c.TaxiMax, c.Pitch, c.Bank, c.Vs));
        SCOPED_TRACE(testing::Message() << c.TaxiMax << " " << c.Pitch << " " << c.Bank << " " << c.Vs);
        EXPECT_EQ(r.Taxi, c.Taxi);
        EXPECT_EQ(r.Rotation, c.Rotation);
        EXPECT_EQ(r.Bank, c.BankScore);
        EXPECT_EQ(r.Climb, c.Climb);
        EXPECT_EQ(r.Overall, c.Overall);
        EXPECT_STREQ(r.TaxiQuality, c.TaxiWord);
        EXPECT_STREQ(r.RotationQuality, c.RotationWord);
        EXPECT_STREQ(r.ClimbQuality, c.ClimbWord);
    }
}

TEST(TakeoffAnalysis, CallTextAndMapReadiness)
{
    TTakeoffState s = StateWith(22.5, -3.25, -1.5, 2450.75);
    s.FFigures.FTaxiDurationSec = 312;
    s.FFigures.FTaxiDistanceNm = 1.25;
    s.FFigures.FTakeoffRollDurationSec = 31;
    s.FFigures.FTakeoffRollDistanceNm = 0.875;
    s.FFigures.FRotationIasKt = 148.5;
    s.FFigures.FRotationGsKt = 151;
    s.FFigures.FRotationFlaps = 2;
    s.FFigures.FTakeoffCrosswindKt = 7.5;
    s.FFigures.FInitialClimbMaxPitch = 14;
    s.FFigures.FInitialClimbMaxBank = 6;
    // Figures are written as given, negatives and fractions included. Score 97 is the mean of 100,
    // 100, 88 and 100, where 88 comes from 1.5 degrees of bank.
    const std::string expected =
        "showTakeoffAnalysis({score:97,taxiScore:100,rotationScore:100,bankScore:88,climbScore:100,"
        "taxiQuality:\"MAÎTRISÉ\",rotationQuality:\"STABLE\",climbQuality:\"ÉTABLIE\",taxiTime:312,"
        "taxiDistance:1.25,taxiMax:22.5,rollTime:31,rollDistance:0.875,rotationIas:148.5,rotationGs:151,"
        "pitch:-3.25,bank:-1.5,flaps:2,crosswind:7.5,initialVs:2450.75,maxPitch:14,maxBank:6});";
    TRecordingMap notReady(false);
    ShowTakeoffAnalysis(TMapPageCalls(notReady), s);
    // A page that is not ready gets no call at all.
    EXPECT_TRUE(notReady.Calls.empty());
    TNullMapPage noBrowser;
    ShowTakeoffAnalysis(TMapPageCalls(noBrowser), s); // no browser: nothing to do, no crash

    TRecordingMap map;
    ShowTakeoffAnalysis(TMapPageCalls(map), s);
    ASSERT_EQ(map.Calls.size(), 1u);
    EXPECT_EQ(map.Calls[0], expected);
}
