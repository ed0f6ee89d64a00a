// The logbook window's figures, computed from logbook texts.

#include "reports/LogbookSummary.h"

#include "ReportTestData.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;

namespace {

// Works like LogbookText but takes ready-made lines, so a test can place damaged text among real
// flights.
std::string Logbook(const std::vector<std::string>& lines)
{
    std::string text = "\xEF\xBB\xBF" + std::string(kLogHeader) + "\r\n";
    for (const std::string& l : lines)
        text += l + "\r\n";
    return text;
}

// Returns a default TLogLine with the route, distance, landing rate, global score and aircraft
// set; every other member keeps its default.
TLogLine Flight(const char* dep, const char* arr, double nm, double fpm, double global, const char* aircraft = "A320")
{
    TLogLine l;
    l.FDep = dep;
    l.FArr = arr;
    l.FNm = nm;
    l.FFpm = fpm;
    l.FGlobal = global;
    l.FAircraft = aircraft;
    return l;
}

} // namespace

TEST(LogbookSummary, TableOfLogbooks)
{
    TLogLine three[3] = {Flight("LFPG", "EGLL", 400, -210, 80), Flight("EGLL", "EDDF", 400, -90, 90),
                         Flight("EDDF", "LFPG", 400, -330, 70)};
    // One hour each, so the three flights add 180 minutes to the experience.
    for (TLogLine& l : three)
        l.FSeconds = 3600;
    const struct {
        const char* name;
        std::string text;
        int n;
        double bestFpm;
        const char* bestRoute;
        int64_t xp;
        int level;
        const char* rank;
        int unlocked;
        std::size_t fleet;
    } cases[] = {
        {"empty file", "", 0, 0, "", 0, 1, "CADET", 0, 0},
        {"header only", Logbook({}), 0, 0, "", 0, 1, "CADET", 0, 0},
        // 120 + 100 + 60 + 2 airports x 40 + round(80 x 5)
        {"one flight", Logbook({Line(Flight("LFPG", "EGLL", 200, -200, 80))}), 1, 200, "LFPG → EGLL", 760, 1, "CADET",
         1, 1},
        // 3 x 120 + 600 + 180 + 3 airports x 40 + 400: the velvet touch is unlocked by the 90 FPM landing
        {"three flights", Logbook({Line(three[0]), Line(three[1]), Line(three[2])}), 3, 90, "EGLL → EDDF", 1660, 2,
         "CADET", 2, 1},
        // Equal best landings: the first line in the file holds the record.
        {"equal best landings",
         Logbook({Line(Flight("LFBO", "LFML", 100, -120, 50)), Line(Flight("LFMN", "LFLL", 100, -120, 50))}), 2, 120,
         "LFBO → LFML", 240 + 100 + 120 + 160 + 250, 1, "CADET", 1, 1},
        // A short line counts as a data line but not as a flight.
        {"short line", Logbook({Line(Flight("LFPG", "EGLL", 200, -200, 80)), "\"2026-01-01\";\"K2\";\"X\""}), 2, 200,
         "LFPG → EGLL", 240 + 100 + 60 + 80 + 200, 1, "CADET", 1, 1},
        {"empty aircraft name", Logbook({Line(Flight("LFPG", "EGLL", 200, -200, 80, ""))}), 1, 200, "LFPG → EGLL", 760,
         1, "CADET", 1, 1},
    };
    // The expected XP follows PilotExperience: 120 per data line, 1 per 2 NM, 1 per minute, 40 per
    // airport, and 5 times the mean global score. In the short-line case the damaged line still
    // counts: 2 × 120 = 240, and the mean score 80 / 2 = 40 gives 200.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty string gives the same summary as a file holding only the header.
        const TLogbookView view = BuildLogbookView(c.text);
        const TLogbookSummary& s = view.FSummary;
        EXPECT_EQ(s.FDataLines, c.n);
        EXPECT_DOUBLE_EQ(s.FBestFpm, c.bestFpm);
        EXPECT_EQ(s.FBestRoute, c.bestRoute);
        EXPECT_EQ(s.FXp, c.xp);
        // Levels step every 1000 XP here: 760 is level 1 and 1660 is level 2, and both ranks are
        // CADET.
        EXPECT_EQ(s.FLevel, c.level);
        EXPECT_STREQ(s.FRank, c.rank);
        EXPECT_EQ(s.FUnlocked, c.unlocked);
        EXPECT_EQ(s.FFleet.size(), c.fleet);
    }
    // A flight without an aircraft name still forms a fleet entry, under the fixed French name.
    EXPECT_EQ(BuildLogbookView(Logbook({Line(Flight("LFPG", "EGLL", 200, -200, 80, ""))})).FSummary.FFleet[0].FName,
              "Avion non renseigné");
}

TEST(LogbookSummary, ExperienceLevelAndProgress)
{
    // Three 400 NM flights of an hour, global scores 80, 90 and 70, twelve airports.
    EXPECT_EQ(PilotExperience(3, 1200, 3 * 3600, 12, 80), 2020);
    // The line above works out as 3 × 120 + 1200 / 2 + 180 + 12 × 40 + 80 × 5 = 2020. With nothing
    // flown every term is 0.
    EXPECT_EQ(PilotExperience(0, 0, 0, 0, 0), 0);
    // Distance truncated, minutes whole, the score term rounded half to even.
    EXPECT_EQ(PilotExperience(1, 3.9, 119, 0, 0.5), 120 + 1 + 1 + 2);
    // 0.7 × 5 = 3.5 rounds to the even 4.
    EXPECT_EQ(PilotExperience(1, 0, 0, 0, 0.7), 120 + 4);

    // These three flights are built directly, with no file read, and passed to SummarizeLogbook.
    std::vector<TLogbookFlight> flights(3);
    const char* ids[3][2] = {{"lfpg", " EGLL "}, {"EGLL", "—"}, {"", "EDDF"}};
    for (int i = 0; i < 3; ++i) {
        flights[size_t(i)].FNm = 400;
        flights[size_t(i)].FSeconds = 3600;
        flights[size_t(i)].FGlobal = i == 1 ? 90 : i == 2 ? 70 : 80;
        flights[size_t(i)].FDep = ids[i][0];
        flights[size_t(i)].FArr = ids[i][1];
    }
    // 1660 XP is level 2 with 660 toward the next level, and the mean of 80, 90 and 70 is 80.
    const TLogbookSummary s = SummarizeLogbook(flights, 3);
    // LFPG, EGLL and EDDF: case and blanks aside, the dash and the empty identifier left out.
    EXPECT_EQ(s.FAirports, 3);
    EXPECT_EQ(s.FXp, 360 + 600 + 180 + 120 + 400);
    EXPECT_EQ(s.FLevel, 2);
    EXPECT_EQ(s.FProgress, 660);
    EXPECT_DOUBLE_EQ(s.FMeanGlobal, 80);
}

TEST(LogbookSummary, FleetMostFlightsFirstAndCardsNewestFirst)
{
    const std::string text = Logbook({Line(Flight("LFPG", "EGLL", 100, -100, 90, "C172")),
                                      Line(Flight("EGLL", "EDDF", 200, -300, 70, "A320")),
                                      Line(Flight("EDDF", "LFPG", 300, -500, 60, "A320"))});
    const TLogbookView view = BuildLogbookView(text);
    ASSERT_EQ(view.FSummary.FFleet.size(), 2u);
    // A320 leads with two flights, and its FFpmSum adds magnitudes: 300 + 500 = 800.
    EXPECT_EQ(view.FSummary.FFleet[0].FName, "A320");
    EXPECT_EQ(view.FSummary.FFleet[0].FFlights, 2);
    EXPECT_DOUBLE_EQ(view.FSummary.FFleet[0].FFpmSum, 800);
    // The longest route is the 300 NM flight, and the best global score is the C172's 90.
    EXPECT_EQ(view.FSummary.FLongestRoute, "EDDF → LFPG");
    EXPECT_DOUBLE_EQ(view.FSummary.FBestGlobal, 90);
    ASSERT_EQ(view.FCards.size(), 3u);
    // Cards run newest first, so the file's last line comes first.
    EXPECT_EQ(view.FCards[0].FFlight.FDep, "EDDF");
    EXPECT_EQ(view.FCards[2].FFlight.FDep, "LFPG");
    // Each card keeps its line exactly as the file holds it (what a deletion looks for).
    EXPECT_EQ(view.FCards[1].FLine, Line(Flight("EGLL", "EDDF", 200, -300, 70, "A320")));
}

TEST(LogbookSummary, DamagedLinesNeverLoseTheOthers)
{
    // The semicolon inside the quoted aircraft name must not split the field.
    TLogLine quoted = Flight("LFPG", "EGLL", 200, -200, 80, "Cessna; Skyhawk");
    const std::string text = Logbook({Line(quoted), "garbage without separators", ";;;;;;;;;;;;;;;;;;;;;;",
                                      Line(Flight("EGLL", "LFPG", 100, -150, 90))});
    const TLogbookView view = BuildLogbookView(text);
    // All four lines after the header count as data lines, damaged ones included.
    EXPECT_EQ(view.FSummary.FDataLines, 4);
    // The line of 22 separators has 23 fields and still gives a card, placed between the two
    // flights. The line without separators gives none.
    ASSERT_EQ(view.FCards.size(), 3u);
    EXPECT_EQ(view.FCards[2].FFlight.FAircraft, "Cessna; Skyhawk");
    EXPECT_EQ(view.FCards[0].FFlight.FDep, "EGLL");
}

TEST(LogbookSummary, ScalesAndTexts)
{
    // Each landing rate comes with its expected colour and French quality text. The boundaries sit
    // at 150 and 500 FPM, and each boundary value takes the better class.
    const struct {
        double fpm;
        TLogbookColour colour;
        const char* quality;
    } rates[] = {{-150, 0xFF54E59A, "EXCELLENT"},
                 {-151, 0xFF58DFFF, "TRÈS BON"},
                 {300, 0xFF58DFFF, "TRÈS BON"},
                 {-500, 0xFFFFC857, "FERME"},
                 {-501, 0xFFFF6B6B, "DUR"}};
    for (const auto& r : rates) {
        EXPECT_EQ(RateColour(r.fpm), r.colour) << r.fpm;
        EXPECT_STREQ(LandingQualityText(r.fpm), r.quality) << r.fpm;
    }
    // 90 and 60 each keep the better colour, while 89.9 and 59 fall to the next one down.
    const struct {
        double score;
        TLogbookColour colour;
    } scores[] = {{90, 0xFF54E59A}, {89.9, 0xFF58DFFF}, {75, 0xFF58DFFF}, {60, 0xFFFFC857}, {59, 0xFFFF6B6B}};
    for (const auto& s : scores)
        EXPECT_EQ(ScoreColour(s.score), s.colour) << s.score;
    // Levels 3, 6, 10 and 15 each start a new rank, and level 40 stays at the last one.
    const struct {
        int level;
        const char* rank;
    } ranks[] = {{1, "CADET"},           {2, "CADET"},          {3, "FIRST OFFICER"},   {5, "FIRST OFFICER"},
                 {6, "CAPTAIN"},         {9, "CAPTAIN"},        {10, "SENIOR CAPTAIN"}, {14, "SENIOR CAPTAIN"},
                 {15, "MASTER AVIATOR"}, {40, "MASTER AVIATOR"}};
    for (const auto& r : ranks)
        EXPECT_STREQ(PilotRank(r.level), r.rank) << r.level;
    // Seconds are dropped, not rounded: 10 h 59 min 59 s shows as 10h59.
    EXPECT_EQ(HoursMinutesText(0), "0h00");
    EXPECT_EQ(HoursMinutesText(36000 + 59 * 60 + 59), "10h59");
    TLogbookFlight f;
    f.FDep = "LFPG";
    f.FArr = "EGLL";
    f.FFlight = "AF1";
    // The question uses CRLF line breaks, the route with its arrow, and the flight number after a
    // middle dot.
    EXPECT_EQ(DeleteQuestionText(f),
              "Supprimer définitivement ce vol ?\r\n\r\nLFPG  →  EGLL   ·   AF1\r\n\r\nLe vol sera "
              "retiré du carnet et ses fichiers de rapport seront supprimés.");
}
