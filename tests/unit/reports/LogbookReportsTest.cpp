/*
 * Checks the logbook reader and the comparison and statistics code built on it. Each test writes
 * TLogLine values to logbook text with the shared helpers and reads them back with
 * ReadLogbookText. It then passes the flights to LandingQuality, ComputeComparisonTrend or
 * ComputePilotStats, or builds a page and looks for its French texts. Every field a test does not
 * set keeps its TLogLine default.
 */
#include "ReportTestData.h"

#include "reports/FlightCompareGenerator.h"
#include "reports/LogbookReader.h"
#include "reports/PilotStatsGenerator.h"
#include "reports/ReportFrame.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;

// The comparison and the statistics count a line of an older, shorter format with its missing numbers
// as 0; the logbook window leaves it out.
TEST(LogbookReader, ComparisonAndStatisticsKeepLinesOfFewerThanFifteenFields)
{
    // Copies the 48-column line up to, but not including, its 14th semicolon, so 14 fields remain
    // (columns 0 to 13).
    TLogLine l;
    std::string shortLine;
    int semis = 0;
    for (char c : Line(l)) {
        if (c == ';' && ++semis == 14)
            break;
        shortLine.push_back(c);
    }
    const std::string text = "header\r\n" + shortLine + "\r\n";
    // Read the default way, a line of fewer than 15 fields is dropped. The first line counts as
    // the header whatever it contains.
    EXPECT_TRUE(ReadLogbookText(text).empty());
    // kEveryDataLine keeps the short line, and every column past its end reads as 0.
    const auto flights = ReadLogbookText(text, kEveryDataLine);
    ASSERT_EQ(flights.size(), 1u);
    EXPECT_EQ(flights[0].FDep, l.FDep);
    EXPECT_DOUBLE_EQ(flights[0].FFpm, l.FFpm); // column 13, the last one the line has
    EXPECT_DOUBLE_EQ(flights[0].FLanding, 0);
    EXPECT_DOUBLE_EQ(flights[0].FGlobal, 0);
    EXPECT_DOUBLE_EQ(flights[0].FFuel, 0);
}

TEST(LogbookReader, OldShortLinesQuotesAndGarbage)
{
    TLogLine l;
    // A semicolon and quotes inside one field: Quote doubles the quotes, and the reader must keep
    // the field whole.
    l.FAircraft = "Cessna; \"Skyhawk\"";
    // An empty runway reads back as a dash.
    l.FRunway = "";
    const std::string full = Line(l);
    // An old line of 28 columns: the approach and transport numbers read as 0.
    std::string old;
    // Cutting before the 28th semicolon leaves columns 0 to 27, ending with the aircraft.
    int semis = 0;
    for (char c : full) {
        if (c == ';' && ++semis == 28)
            break;
        old.push_back(c);
    }
    // The garbage line and the blank line give no flight, and the old line ends with a bare LF
    // instead of CRLF.
    const auto flights = ReadLogbookText("old;header\r\n" + full + "\r\ngarbage\r\n\r\n" + old + "\n");
    ASSERT_EQ(flights.size(), 2u);
    EXPECT_EQ(flights[0].FAircraft, "Cessna; \"Skyhawk\"");
    EXPECT_EQ(flights[0].FRunway, "—");
    EXPECT_DOUBLE_EQ(flights[0].FApp500, 85);
    // Indices count the flights read, from 0. The old line is therefore 1, although two skipped
    // lines come before it.
    EXPECT_EQ(flights[1].FIndex, 1);
    EXPECT_DOUBLE_EQ(flights[1].FGlobal, 80);
    EXPECT_DOUBLE_EQ(flights[1].FApp500, 0);
    EXPECT_DOUBLE_EQ(flights[1].FPassengers, 0);
    TLogLine empty;
    empty.FAircraft = "";
    // An empty aircraft name is replaced by a fixed French text.
    EXPECT_EQ(ReadLogbookText(LogbookText({empty}))[0].FAircraft, "Avion non renseigné");
}

TEST(Comparison, LandingQualityAndTrend)
{
    // The expected values lie on a straight line from 100 at 80 FPM to 0 at 700 FPM. So -250 gives
    // 100 × (700 − 250) / 620 ≈ 72.58 and -400 gives 100 × 300 / 620 ≈ 48.39. Steeper rates stay
    // at 0.
    EXPECT_NEAR(LandingQuality(-250), 72.58, 0.01);
    EXPECT_NEAR(LandingQuality(-400), 48.39, 0.01);
    EXPECT_DOUBLE_EQ(LandingQuality(-80), 100);
    EXPECT_DOUBLE_EQ(LandingQuality(-700), 0);
    EXPECT_DOUBLE_EQ(LandingQuality(-900), 0);
    std::vector<TLogLine> lines(14);
    for (int i = 0; i < 14; ++i) {
        lines[std::size_t(i)].FDep = "D" + std::to_string(i);
        lines[std::size_t(i)].FGlobal = 110;
    }
    // Of 14 flights the trend keeps the last 12, so it starts with the third (D2). Its label joins
    // departure and arrival with a hyphen, and a global score of 110 shows as 100.
    const auto trend = ComputeComparisonTrend(ReadLogbookText(LogbookText(lines)));
    ASSERT_EQ(trend.size(), 12u);
    EXPECT_EQ(trend.front().FLabel, "D2-EGLL");
    EXPECT_DOUBLE_EQ(trend.front().FGlobal, 100);
}

TEST(Comparison, CountAndSelectionData)
{
    // Two default lines give a count of 2, and a header with no data gives 0.
    const std::string page = BuildFlightComparisonPage(LogbookText({TLogLine{}, TLogLine{}}));
    EXPECT_NE(page.find("2 vol(s) disponible(s)"), std::string::npos);
    EXPECT_NE(BuildFlightComparisonPage(kLogHeader).find("0 vol(s) disponible(s)"), std::string::npos);
}

TEST(PilotStats, TotalsCountersAndRecords)
{
    TLogLine a, b, c;
    a.FFpm = -300;
    a.FNm = 500;
    b.FDep = "EGLL";
    b.FArr = "LFPG";
    b.FArrCountry = ""; // counts its departure country only
    b.FFpm = -150;
    b.FGlobal = 95;
    b.FAircraft = "B738";
    c.FFpm = 150; // same |fpm| as b: the earlier flight keeps the record
    c.FSeconds = 7200;
    c.FAircraft = "B738";
    c.FPax = 0;
    // Worked totals: durations 3600 + 3600 + 7200 = 14400 s, and FPM magnitudes 300 + 150 + 150
    // averaged to 200. Passengers add to 150 + 150 + 0. Each 1000 kg of freight counts as 1 tonne
    // per NM flown.
    const TPilotStats s = ComputePilotStats(ReadLogbookText(LogbookText({a, b, c})));
    EXPECT_EQ(s.FFlights, 3);
    EXPECT_DOUBLE_EQ(s.FTotalSec, 14400);
    EXPECT_DOUBLE_EQ(s.FAvgFpm, 200);
    EXPECT_DOUBLE_EQ(s.FTotalPax, 300);
    EXPECT_DOUBLE_EQ(s.FPaxNm, 150 * 500 + 150 * 200);
    EXPECT_DOUBLE_EQ(s.FFreightTonneNm, 1 * 500 + 1 * 200 + 1 * 200);
    // LFPG and EGLL each appear in all three flights; at equal counts LFPG, seen first, leads.
    ASSERT_EQ(s.FAirports.size(), 2u);
    EXPECT_EQ(s.FAirports[0].FName, "LFPG");
    EXPECT_EQ(s.FAirports[0].FCount, 3);
    // France counts 3, because b keeps its default departure country. Royaume-Uni counts only 2,
    // because b's arrival country is empty.
    ASSERT_EQ(s.FCountries.size(), 2u);
    EXPECT_EQ(s.FCountries[1].FName, "Royaume-Uni");
    EXPECT_EQ(s.FCountries[1].FCount, 2);
    // Records are flight indices: best landing b, longest distance a (500 NM), best score b (95),
    // longest duration c (7200 s).
    EXPECT_EQ(s.FBestLanding, 1);
    EXPECT_EQ(s.FLongestFlight, 0);
    EXPECT_EQ(s.FBestScore, 1);
    EXPECT_EQ(s.FLongestDuration, 2);
    ASSERT_EQ(s.FFleet.size(), 2u);
    EXPECT_EQ(s.FFleet[0].FAircraft, "B738");
    EXPECT_EQ(s.FFleet[0].FFlights, 2);
    // 43500 s is 12 h and 300 s, shown as 12h05.
    EXPECT_EQ(StatsDurationText(s.FTotalSec), "4h00");
    EXPECT_EQ(StatsDurationText(43500), "12h05");
}

TEST(PilotStats, EqualTimesAndCountsKeepFirstSeenOrder)
{
    TLogLine a, b;
    a.FAircraft = "Z-first";
    b.FAircraft = "A-second";
    b.FDep = "KJFK";
    b.FArr = "KBOS";
    // Both aircraft and all four airports have one flight each, so they keep the order first seen,
    // not alphabetical order.
    const TPilotStats s = ComputePilotStats(ReadLogbookText(LogbookText({a, b})));
    EXPECT_EQ(s.FFleet[0].FAircraft, "Z-first");
    std::vector<std::string> names;
    for (const auto& e : s.FAirports)
        names.push_back(e.FName);
    EXPECT_EQ(names, (std::vector<std::string>{"LFPG", "EGLL", "KJFK", "KBOS"}));
}

TEST(PilotStats, MonthsAndRecentTrend)
{
    std::vector<TLogLine> lines(7);
    const char* dates[] = {"2026-01-05", "2026-01-20", "2026-02-01", "2026-03-01", "x", "2026-03-09", "2026-03-10"};
    for (int i = 0; i < 7; ++i) {
        lines[std::size_t(i)].FDate = dates[i];
        lines[std::size_t(i)].FGlobal = i == 0 ? 50 : 80;
        lines[std::size_t(i)].FFpm = i == 0 ? -100 : -200;
    }
    // The line dated x is left out of the months. Months 01, 02 and 03 get 2, 1 and 3 flights, in
    // date order.
    const TPilotStats s = ComputePilotStats(ReadLogbookText(LogbookText(lines)));
    ASSERT_EQ(s.FMonths.size(), 3u);
    EXPECT_EQ(s.FMonths[0].FMonth, "2026-01");
    EXPECT_EQ(s.FMonths[0].FFlights, 2);
    EXPECT_EQ(s.FMonths[2].FFlights, 3);
    // The expectations fit the last six flights measured against the first alone: 80 − 50 = 30
    // points, and 200 − 100 = 100 in FPM magnitude. With one flight fewer there is not enough
    // history.
    ASSERT_TRUE(s.FTrendGlobal.FEnough);
    EXPECT_DOUBLE_EQ(s.FTrendGlobal.Delta(), 30);
    EXPECT_DOUBLE_EQ(s.FTrendFpm.Delta(), 100);
    const std::string page = BuildPilotStatsPage(LogbookText(lines));
    EXPECT_NE(page.find("+30.0 pt vs historique"), std::string::npos);
    EXPECT_NE(page.find("+100.0 FPM vs historique"), std::string::npos);
    lines.pop_back();
    EXPECT_FALSE(ComputePilotStats(ReadLogbookText(LogbookText(lines))).FTrendGlobal.FEnough);
}

TEST(PilotStats, EmptyLogbook)
{
    // With no flights the page still builds, showing the empty-data texts and a total time of 0h00
    // between tags.
    const std::string page = BuildPilotStatsPage(kLogHeader);
    for (const char* text : {"Aucune donnée.", "Aucune donnée flotte.", "Pas assez de recul", ">0h00<"})
        EXPECT_NE(page.find(text), std::string::npos) << text;
}
