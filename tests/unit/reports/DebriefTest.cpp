/*
 * Checks the debrief model built from telemetry text: height checks anywhere in the flight,
 * elapsed seconds, the event list ending in touchdown, the coloured track, and the HTML summary
 * card. Rows turns TSample values into a header plus lines and reads them back through
 * ReadTelemetryText, so every case also passes through the reader. At fills only the time, the
 * phase and the height above ground.
 */
#include "ReportTestData.h"

#include "reports/FlightDebriefGenerator.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;

namespace {

std::vector<TTelemetrySample> Rows(const std::vector<TSample>& samples)
{
    std::string text = std::string(kTelHeader) + "\n";
    for (const auto& s : samples)
        text += Line(s) + "\n";
    return ReadTelemetryText(text);
}

TSample At(const char* time, const char* phase, double agl)
{
    TSample s;
    s.FTime = time;
    s.FPhase = phase;
    s.FAgl = agl;
    return s;
}

} // namespace

TEST(Debrief, HeightChecksOverTheWholeFlight)
{
    // The climb after takeoff counts too; 820 ft qualifies for 1000, nothing is within 180 ft of 500.
    const auto rows =
        Rows({At("2026-01-01 10:00:00", "INITIAL_CLIMB", 300), At("2026-01-01 10:00:01", "INITIAL_CLIMB", 820),
              At("2026-01-01 10:00:02", "CLIMB", 1500), At("2026-01-01 10:00:03", "APPROACH", 1250)});
    // 820 ft is 180 ft from 1000, the widest gap the check accepts, so row 1 matches. For 500, 300
    // ft is 200 ft away and 820 ft is 320 ft away, hence -1.
    EXPECT_EQ(DebriefHeightCheckIndex(rows, 1000), 1);
    EXPECT_EQ(DebriefHeightCheckIndex(rows, 500), -1);
    const TDebriefModel m = ComputeDebriefModel(rows);
    ASSERT_EQ(m.FEvents.size(), 3u);
    EXPECT_EQ(m.FEvents[0].FName, "1000 FT");
    EXPECT_EQ(m.FEvents[1].FName, "APPROCHE");
    EXPECT_EQ(m.FEvents[2].FName, "TOUCHER");
    // Touchdown is placed on the last sample, index 3, and the total runs from 10:00:00 to
    // 10:00:03.
    EXPECT_EQ(m.FEvents[2].FSample, 3);
    EXPECT_DOUBLE_EQ(m.FTotalSec, 3);
    // Below ground never qualifies.
    EXPECT_EQ(DebriefHeightCheckIndex(Rows({At("2026-01-01 10:00:00", "TAXI", -900)}), 0), -1);
}

TEST(Debrief, UnreadableTimesCountSamplesAsSeconds)
{
    // "x", "y" and "z" give no time, so each sample counts as one second: three samples span 0 to
    // 2.
    const TDebriefModel m = ComputeDebriefModel(Rows({At("x", "TAXI", 0), At("y", "TAXI", 0), At("z", "TAXI", 0)}));
    EXPECT_EQ(m.FElapsedSec, (std::vector<double>{0, 1, 2}));
    EXPECT_DOUBLE_EQ(m.FTotalSec, 2);
}

TEST(Debrief, SingleSampleHasTouchdownOnlyAndNoTrack)
{
    const TDebriefModel m = ComputeDebriefModel(Rows({At("2026-01-01 10:00:00", "TAXI", 0)}));
    ASSERT_EQ(m.FEvents.size(), 1u);
    EXPECT_EQ(m.FEvents[0].FName, "TOUCHER");
    // A single sample gives no pair of positions to join into a segment.
    EXPECT_TRUE(m.FTrack.empty());
}

TEST(Debrief, TrackSegmentsTakeTheLaterSamplesColourAndBreakAtGaps)
{
    // d has no latitude, so the track splits there. a, b and c form the first run, coloured by b's
    // TAKEOFF_ROLL because a segment takes its later sample's colour; e and f form the second run,
    // coloured by CRUISE.
    TSample a = At("2026-01-01 10:00:00", "TAXI", 0), b = a, c = a, d = a, e = a;
    b.FPhase = "TAKEOFF_ROLL";
    b.FLat = 45.01;
    c.FPhase = "TAKEOFF_ROLL";
    c.FLat = 45.02;
    d.FLat = NAN;
    e.FPhase = "CRUISE";
    e.FLat = 45.04;
    TSample f = e;
    f.FLat = 45.05;
    const TDebriefModel m = ComputeDebriefModel(Rows({a, b, c, d, e, f}));
    ASSERT_EQ(m.FTrack.size(), 2u);
    EXPECT_EQ(m.FTrack[0].FColour, "#ff9f1c");
    EXPECT_EQ(m.FTrack[0].FPoints.size(), 3u);
    EXPECT_EQ(m.FTrack[1].FColour, "#54e59a");
    EXPECT_EQ(m.FTrack[1].FPoints.size(), 2u);
    // A phase with no colour of its own falls back to the colour checked here.
    EXPECT_STREQ(DebriefPhaseColour("HOLDING"), "#ffffff");
}

TEST(Debrief, SummaryCardFigures)
{
    TFlightDebriefInput in;
    in.FTitle = "A \"B\"";
    // Two default samples, so the samples count on the page reads 2.
    in.FTelemetryText = std::string(kTelHeader) + "\n" + Line(TSample{}) + "\n" + Line(TSample{});
    in.FDuration = "01:02";
    in.FDistanceNm = 187.5;
    in.FTouchdownFpm = -250.4;
    in.FTouchdownG = 1.2;
    in.FGlobalScore = 86.5;
    const std::string page = BuildFlightDebriefPage(in);
    // The title's quotes come back escaped. 187.5 NM shows as 188 and -250.4 fpm as -250.
    // Touchdown G keeps two decimals and the score keeps one, and a score of 86.5 maps to the
    // rating text checked.
    for (const char* text : {"A &quot;B&quot;", ">188 NM<", ">-250 FPM<", ">1.20 G<", ">86.5<", ">TRÈS BON<",
                             "id=\"samples\">2<", ">01:02<"})
        EXPECT_NE(page.find(text), std::string::npos) << text;
}
