/*
 * Checks that the live report, which keeps state between refreshes, yields the same page as
 * building it from the whole telemetry text at once. It also checks that the part-by-part,
 * line-by-line and live writers agree with that page byte for byte. FlightLines produces one
 * 400-sample flight through every phase, irregular enough to exercise the reader. Each test
 * compares against BuildFlightReportPage on the same text.
 */
#include "ReportTestData.h"

#include "reports/FlightReportGenerator.h"
#include "reports/LiveFlightReport.h"
#include "util/Errors.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vantrel;
using namespace vantrel::test;

namespace {

// A whole flight, with what the reader must tolerate on the way: rows without a position, a jump of
// the position, missing values, a backtick, a repeated header and a blank line.
std::vector<std::string> FlightLines()
{
    const char* phases[] = {"PARKING", "TAXI",   "TAKEOFF_ROLL", "INITIAL_CLIMB",
                            "CLIMB",   "CRUISE", "DESCENT",      "APPROACH"};
    std::vector<std::string> lines;
    for (int i = 0; i < 400; ++i) {
        TSample s;
        char time[32];
        std::snprintf(time, sizeof time, "2026-03-10 %02d:%02d:%02d", 8 + i / 3600, (i / 60) % 60, i % 60);
        s.FTime = time;
        // Each phase lasts 40 samples, so samples 280 to 399 stay in APPROACH.
        s.FPhase = phases[std::min(7, i / 40)];
        s.FLat = 45 + i * 0.01;
        // One degree east at sample 200 only, giving a jump out and back.
        s.FLon = 5 + (i == 200 ? 1 : 0);
        s.FAlt = 100 + i * 37.5;
        // Height above ground climbs 30 ft a sample up to 8420 ft at sample 279. From 1600 ft it
        // then loses 12.5 ft a sample, passing 1000 ft at sample 328 and 500 ft at sample 368,
        // descending and with gear down after sample 300.
        s.FAgl = i < 280 ? 50 + i * 30 : 1600 - (i - 280) * 12.5;
        s.FVs = i < 280 ? 1200 : -700 - (i % 5) * 20;
        s.FGs = 150 + i % 17;
        s.FIas = 140 + i % 13 + 0.25;
        s.FG = 1 + (i % 9) * 0.05;
        s.FBank = (i % 11) - 5;
        s.FGear = i > 300 ? 1 : 0;
        std::string line = Line(s);
        if (i % 23 == 0)
            line.replace(line.find(';', 20) + 1, 0, "x"); // latitude not a number
        if (i == 77)
            line.insert(line.find(';') + 1, "`");
        lines.push_back(line);
        // After sample 150 the header appears again, and after sample 151 a blank line, so lines
        // holds 402 entries; from sample 152 on, a sample's index in lines is i + 2.
        if (i == 150)
            lines.push_back(kTelHeader);
        if (i == 151)
            lines.push_back("");
    }
    return lines;
}

} // namespace

TEST(LiveFlightReport, EachRefreshGivesThePageOfTheWholeTelemetry)
{
    const std::vector<std::string> lines = FlightLines();
    TLiveFlightReport live;
    std::string text = std::string(kTelHeader) + "\r\n";
    std::size_t refreshes = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += lines[i] + "\r\n";
        // Refreshes on every seventh line, on the last line, and on every line from 291 to 329,
        // which covers the descent toward 1000 ft, so most refreshes build on state from the
        // previous one.
        if (i % 7 == 0 || i + 1 == lines.size() || (i > 290 && i < 330)) {
            ASSERT_EQ(live.Page("LFPG → EGLL · AF1", text), BuildFlightReportPage({"LFPG → EGLL · AF1", text, true}))
                << "after line " << i;
            ++refreshes;
        }
    }
    // 58 lines are multiples of 7, 33 more fall in the dense range and the last line adds one, so
    // there are 92 refreshes.
    EXPECT_GT(refreshes, 60u);
    const std::string page = live.Page("T", text);
    EXPECT_NE(page.find("1000 FT APPROCHE"), std::string::npos); // the fixture reaches every figure
    EXPECT_NE(page.find("500 FT APPROCHE"), std::string::npos);
    EXPECT_NE(page.find("DÉCOLLAGE"), std::string::npos);
}

TEST(LiveFlightReport, ThePageReadInPartsIsThePageOfTheWholeText)
{
    const std::vector<std::string> lines = FlightLines();
    std::string text = std::string(kTelHeader) + "\r\n";
    for (const std::string& l : lines)
        text += l + "\r\n";
    for (const bool live : {false, true})
        for (const std::size_t part : {std::size_t(1), std::size_t(7), std::size_t(2000)})
            EXPECT_EQ(BuildFlightReportPageByParts("T", text, live, part), BuildFlightReportPage({"T", text, live}))
                << part << (live ? " live" : " final");
    // A last line without its line end, and a text that starts with a row.
    const std::string torn = text + lines[5].substr(0, 40);
    EXPECT_EQ(BuildFlightReportPageByParts("T", torn, false, 3), BuildFlightReportPage({"T", torn, false}));
    // No header at all, with rows joined by LF only.
    const std::string rowsOnly = lines[310] + "\n" + lines[320] + "\n" + lines[330];
    EXPECT_EQ(BuildFlightReportPageByParts("T", rowsOnly, false, 1), BuildFlightReportPage({"T", rowsOnly, false}));
}

TEST(LiveFlightReport, AnotherTextOrAHalfLineStartsOver)
{
    const std::vector<std::string> lines = FlightLines();
    TLiveFlightReport live;
    std::string first = std::string(kTelHeader) + "\r\n";
    for (std::size_t i = 0; i < 120; ++i)
        first += lines[i] + "\r\n";
    live.Page("A", first);
    // Another flight: a shorter text, then one of the same length with other rows.
    std::string second = std::string(kTelHeader) + "\r\n" + lines[300] + "\r\n";
    EXPECT_EQ(live.Page("B", second), BuildFlightReportPage({"B", second, true}));
    // The third text begins with a BOM and a row, not with the header.
    std::string third = "\xEF\xBB\xBF" + lines[0] + "\r\n" + lines[310] + "\r\n" + lines[320] + "\r\n";
    EXPECT_EQ(live.Page("C", third), BuildFlightReportPage({"C", third, true}));
    // 25 characters of a row with no line end. The next text drops this partial row and adds
    // another, so it does not extend the half line either.
    const std::string half = third + lines[330].substr(0, 25);
    EXPECT_EQ(live.Page("C", half), BuildFlightReportPage({"C", half, true}));
    third += lines[340] + "\r\n";
    EXPECT_EQ(live.Page("C", third), BuildFlightReportPage({"C", third, true}));
}

TEST(LiveFlightReport, TheWrittenPageHasTheBytesOfThePageBuiltWhole)
{
    const std::vector<std::string> lines = FlightLines();
    std::string text = std::string(kTelHeader) + "\r\n";
    for (const std::string& l : lines)
        text += l + "\r\n";
    TTempFolder dir;
    for (const bool live : {false, true}) {
        // The title holds < and >, so the escaping must match too. Each written file is the BOM
        // followed by the page built whole.
        const std::string expected = "\xEF\xBB\xBF" + BuildFlightReportPage({"LFPG → EGLL · <AF1>", text, live});
        TLiveFlightReport report;
        report.FoldText(text);
        report.WritePage(dir.File("live.html"), "LFPG → EGLL · <AF1>", live);
        EXPECT_EQ(TTempFolder::Read(dir.File("live.html")), expected) << live;
        GenerateFlightReportByParts(dir.File("parts.html"), "LFPG → EGLL · <AF1>", text, live);
        EXPECT_EQ(TTempFolder::Read(dir.File("parts.html")), expected) << live;
        GenerateFlightReportFromLines(dir.File("lines.html"), "LFPG → EGLL · <AF1>", lines, live);
        EXPECT_EQ(TTempFolder::Read(dir.File("lines.html")), expected) << live;
    }
    TLiveFlightReport report;
    // WritePage called without the live flag; a missing folder throws.
    EXPECT_THROW(report.WritePage(dir.File("missing/live.html"), "T"), EVantrelError);
}
