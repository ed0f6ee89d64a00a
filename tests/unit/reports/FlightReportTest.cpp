/*
 * Covers the telemetry reader and the final and live flight report pages: tolerance of malformed
 * text, distance with jumps left out, duration and maxima, the approach checks and their scores,
 * the phase timeline and events, and how numbers are written on the page. Rows here ends lines
 * with CRLF, unlike the debrief tests. Approach builds a descending-approach sample with flaps 3,
 * in which only height, vertical speed, bank, gear and speed vary. Pages are built from a title,
 * the telemetry text and a live flag.
 */
#include "ReportTestData.h"

#include "platform/TextFile.h"
#include "reports/FlightReportGenerator.h"
#include "reports/LiveFlightReport.h"
#include "reports/ReportFrame.h"
#include "util/Errors.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;

namespace {

std::vector<TTelemetrySample> Rows(const std::vector<TSample>& samples)
{
    std::string text = std::string(kTelHeader) + "\r\n";
    for (const auto& s : samples)
        text += Line(s) + "\r\n";
    return ReadTelemetryText(text);
}

TSample Approach(double agl, double vs, double bank, double gear, double ias)
{
    TSample s;
    s.FPhase = "APPROACH";
    s.FAgl = agl;
    s.FVs = vs;
    s.FBank = bank;
    s.FGear = gear;
    s.FIas = ias;
    s.FFlaps = 3;
    return s;
}

} // namespace

TEST(TelemetryReader, ToleratesBomCrLfGarbageAndShortLines)
{
    // The BOM, the blank line and the line that is not a sample are dropped, leaving two rows. The
    // phase " taxi " is trimmed and upper-cased, and a missing height above ground reads as NaN.
    // "abc" and an empty longitude leave the row with no position, and "1e3" reads as 1000.
    const std::string text = "\xEF\xBB\xBF" + std::string(kTelHeader) +
                             "\r\n2026-03-10 08:00:00; taxi ;45.5;5.25;300\r\n\r\nnot a sample\r\n"
                             "2026-03-10 08:00:01;CRUISE;abc;;1e3;NAN\n";
    const auto rows = ReadTelemetryText(text);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].FPhase, "TAXI");
    EXPECT_DOUBLE_EQ(rows[0].FLon, 5.25);
    EXPECT_DOUBLE_EQ(rows[0].FAltFt, 300);
    EXPECT_TRUE(std::isnan(rows[0].FAglFt));
    EXPECT_FALSE(rows[1].HasPosition());
    EXPECT_DOUBLE_EQ(rows[1].FAltFt, 1000);
    EXPECT_TRUE(std::isnan(rows[1].FAglFt));
}

TEST(FlightReport, HeaderOnlyGivesPlaceholdersEverywhere)
{
    const auto f = ComputeFlightReportFigures(Rows({}));
    EXPECT_EQ(f.FRowCount, 0);
    EXPECT_FALSE(f.FDurationSec);
    EXPECT_TRUE(std::isnan(f.FMaxAltFt));
    EXPECT_TRUE(f.FTimeline.empty());
    EXPECT_TRUE(f.FEvents.empty());
    // With the header only, every figure shows the "--" placeholder, and the timeline, events and
    // approach sections show their waiting texts.
    const std::string page = BuildFlightReportPage({"T", kTelHeader, false});
    for (const char* text : {">--</div>", ">-- NM</div>", ">-- ft</div>", ">-- kt</div>", ">-- FPM</div>",
                             "Données en cours d’acquisition", "Les événements apparaîtront au fur et à mesure du vol.",
                             "En attente du passage en approche descendante"})
        EXPECT_NE(page.find(text), std::string::npos) << text;
}

TEST(FlightReport, DistanceDurationAndMaxima)
{
    TSample a, b, c, d;
    a.FTime = "2026-03-10 08:00:00";
    b.FTime = "2026-03-10 08:30:00";
    b.FLat = 46; // 60 NM north: still a step below 20 NM? no, a jump: left out
    c = b;
    c.FTime = "2026-03-10 09:05:09";
    c.FLat = 46.1; // 6 NM
    c.FAlt = 12000;
    c.FGs = 310;
    c.FVs = -900;
    c.FG = 1.256;
    d = c;
    d.FLat = NAN; // no position: no step
    d.FTime = "2026-03-10 09:05:09";
    // Only the b to c step counts: 0.1 degree of latitude is 6 NM. The duration runs from 08:00:00
    // to 09:05:09, which is 3909 s, because d repeats c's time.
    const auto f = ComputeFlightReportFigures(Rows({a, b, c, d}));
    EXPECT_NEAR(f.FDistanceNm, 6.0, 0.01);
    ASSERT_TRUE(f.FDurationSec);
    EXPECT_EQ(ReportDurationText(*f.FDurationSec), "1h 05m 09s");
    // Under an hour, the hours part is left out.
    EXPECT_EQ(ReportDurationText(450), "07m 30s");
    EXPECT_DOUBLE_EQ(f.FMaxAltFt, 12000);
    EXPECT_DOUBLE_EQ(f.FMaxGsKt, 310);
    EXPECT_DOUBLE_EQ(f.FMinVsFpm, -900);
    // 1.256 rounded to two decimals gives 1.26.
    EXPECT_EQ(JsFixed(f.FMaxG, 2), "1.26");
}

// A step between two telemetry positions counts below 20 NM only: 25 NM is a jump.
TEST(FlightReport, PositionStepsOfTwentyNmOrMoreAreJumps)
{
    struct TCase {
        double StepNm;
        double Counted;
    };
    for (const TCase c : {TCase{19.9, 19.9}, TCase{20.05, 0}, TCase{25, 0}}) {
        TSample a, b;
        a.FLat = 45;
        a.FLon = 5;
        b = a;
        // One degree of latitude is 60 NM, so moving StepNm / 60 degrees north makes a step of
        // StepNm.
        b.FLat = 45 + c.StepNm / 60;
        EXPECT_NEAR(ComputeFlightReportFigures(Rows({a, b})).FDistanceNm, c.Counted, 0.05) << c.StepNm;
    }
}

TEST(FlightReport, ApproachCheckScoresAndColours)
{
    struct TCase {
        double FGear, FScore;
        const char* FClass;
    } cases[] = {{1, 100, "good"}, {0, 75, "warn"}};
    for (const auto& k : cases) {
        // Row 0, at 1300 ft, is 300 ft off 1000; row 1 sits on 1000 and is the one expected. With
        // gear down the score is 100, with gear up it is 75 with a warning colour.
        const auto rows = Rows({Approach(1300, -700, 5, k.FGear, 140), Approach(1000, -700, 5, k.FGear, 140),
                                Approach(990, -700, 5, k.FGear, 140)});
        const TApproachCheck c = FindApproachCheck(rows, 1000);
        ASSERT_TRUE(c.Found());
        EXPECT_EQ(c.FRow, 1);
        EXPECT_DOUBLE_EQ(c.FScore, k.FScore);
        EXPECT_STREQ(c.ColourClass(), k.FClass);
    }
    // A page with one gear-up approach row at 1000 ft: the banner names the gear, the flaps and
    // the verdict, and the detail line shows VS, IAS and bank with one decimal.
    const std::string page =
        BuildFlightReportPage({"T", std::string(kTelHeader) + "\n" + Line(Approach(1000, -700, 5, 0, 140)), false});
    EXPECT_NE(page.find("TRAIN NON SORTI · VOLETS 3 · À CORRIGER"), std::string::npos);
    EXPECT_NE(page.find("VS -700 FPM · IAS 140 kt · BANK 5.0°"), std::string::npos);
}

TEST(FlightReport, ApproachCheckNeedsDescendingApproachWithin180Ft)
{
    TSample climb = Approach(500, 1500, 0, 1, 140);
    // Row 1 is at 500 ft but climbing at +1500 fpm, so it is no candidate; rows 0 and 2 are
    // descending but sit 200 ft away.
    const auto rows = Rows({Approach(700, -700, 0, 1, 140), climb, Approach(300, -50, 0, 1, 140)});
    EXPECT_FALSE(FindApproachCheck(rows, 500).Found());
    const auto f = ComputeFlightReportFigures(rows);
    ASSERT_EQ(f.FEvents.size(), 1u); // only "APPROCHE"... from the second row on
    EXPECT_EQ(f.FEvents[0].FName, "APPROCHE");
    EXPECT_EQ(f.FEvents[0].FRow, 1);
    // Within limits: 180 ft qualifies, 181 ft does not.
    EXPECT_TRUE(FindApproachCheck(Rows({Approach(680, -700, 0, 1, 140)}), 500).Found());
    EXPECT_FALSE(FindApproachCheck(Rows({Approach(681, -700, 0, 1, 140)}), 500).Found());
}

TEST(FlightReport, TimelineAndEvents)
{
    TSample p, t, r, c;
    p.FPhase = "PARKING";
    t.FPhase = "TAXI";
    r.FPhase = "TAKEOFF_ROLL";
    c.FPhase = "";
    // Consecutive equal phases share one timeline entry, so PARKING, TAXI twice, TAKEOFF_ROLL and
    // an empty phase give four entries. The empty phase shows as INCONNU, and a name with no
    // French display name stays as given.
    const auto f = ComputeFlightReportFigures(Rows({p, t, t, r, c}));
    ASSERT_EQ(f.FTimeline.size(), 4u);
    EXPECT_EQ(f.FTimeline[1].FRows, 2);
    EXPECT_EQ(f.FTimeline[3].FPhase, "INCONNU");
    EXPECT_EQ(PhaseDisplayName("TAKEOFF_ROLL"), "DÉCOLLAGE");
    EXPECT_EQ(PhaseDisplayName("HOLDING"), "HOLDING");
    ASSERT_EQ(f.FEvents.size(), 1u);
    EXPECT_EQ(f.FEvents[0].FName, "DÉCOLLAGE");
    // The takeoff event sits on the first TAKEOFF_ROLL row.
    EXPECT_EQ(f.FEvents[0].FRow, 3);
}

TEST(FlightReport, TakeoffEventOfATelemetryThatStartsAtLiftoffIsTheFirstRow)
{
    TSample climb, cruise, approach;
    climb.FPhase = "INITIAL_CLIMB";
    cruise.FPhase = "CRUISE";
    approach.FPhase = "APPROACH";
    // Liftoff, climb out, cruise, approach, then the flare reads as a low level segment again.
    const auto f = ComputeFlightReportFigures(Rows({climb, climb, cruise, approach, approach, climb}));
    ASSERT_GE(f.FEvents.size(), 1u);
    EXPECT_EQ(f.FEvents[0].FName, "DÉCOLLAGE");
    EXPECT_EQ(f.FEvents[0].FRow, 0);
}

TEST(FlightReport, LiveAndFinalForms)
{
    const std::string live = BuildFlightReportPage({"T", kTelHeader, true});
    const std::string final = BuildFlightReportPage({"T", kTelHeader, false});
    // The live page reloads itself every 5 seconds and says so; the final page has no reload and
    // is labelled as the final report.
    EXPECT_NE(live.find("<meta http-equiv=\"refresh\" content=\"5\">"), std::string::npos);
    EXPECT_NE(live.find("VOL EN COURS · ACTUALISATION 5 S"), std::string::npos);
    EXPECT_EQ(final.find("http-equiv=\"refresh\""), std::string::npos);
    EXPECT_NE(final.find("RAPPORT FINAL"), std::string::npos);
}

TEST(FlightReport, WritesWithBomAndRaisesWhenItCannot)
{
    TScratch dir;
    // The file starts with a UTF-8 BOM before the doctype. A folder that does not exist makes
    // writing throw EVantrelError.
    GenerateFlightReportFromLines(dir.File("r.html"), "A → B", {Line(TSample{})}, false);
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(dir.File("r.html"), bytes));
    EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF<!doctype html>", 0), 0u);
    EXPECT_THROW(GenerateFlightReport(dir.File("missing/r.html"), "T", kTelHeader, false), EVantrelError);
}

TEST(ReportFrame, NumbersAsThePageWritesThem)
{
    struct {
        double FValue;
        const char* FRound;
        const char* FFixed2;
    } cases[] = {{2.5, "3", "2.50"},   {-2.5, "-2", "-2.50"}, {1.005, "1", "1.00"},
                 {1.125, "1", "1.13"}, {-0.4, "0", "-0.40"},  {-0.001, "0", "-0.00"}};
    for (const auto& c : cases) {
        EXPECT_EQ(JsRoundText(c.FValue), c.FRound) << c.FValue;
        EXPECT_EQ(JsFixed(c.FValue, 2), c.FFixed2) << c.FValue;
    }
    // The value is rounded to a whole number and grouped by thousands with U+202F narrow no-break
    // spaces; below 1000 nothing is inserted.
    EXPECT_EQ(FrenchGroupedInt(1234567.4), "1\u202F234\u202F567");
    EXPECT_EQ(FrenchGroupedInt(999), "999");
}
