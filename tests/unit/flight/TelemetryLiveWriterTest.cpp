#include "flight/TelemetryLiveWriter.h"

#include "records/TelemetryFormat.h"
#include "reports/FlightReportGenerator.h"
#include "support/TempFolder.h"
#include "unit/reports/ReportTestData.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace vantrel;
using namespace vantrel::test;

namespace {

// A short flight: climb, cruise, then an approach with its 1000 and 500 ft rows.
std::vector<std::string> FlightLines()
{
    const char* phases[] = {"TAXI", "TAKEOFF_ROLL", "INITIAL_CLIMB", "CRUISE", "APPROACH"};
    std::vector<std::string> lines;
    for (int i = 0; i < 60; ++i) {
        TSample s;
        s.FTime = "2026-03-10 08:00:" + std::string(i < 10 ? "0" : "") + std::to_string(i);
        s.FPhase = phases[std::min(4, i / 12)];
        s.FLat = 45 + i * 0.01;
        s.FAgl = i < 48 ? 40 + i * 200 : 1600 - (i - 48) * 110;
        s.FVs = i < 48 ? 1500 : -800;
        s.FGs = 140 + i % 7;
        lines.push_back(Line(s));
    }
    return lines;
}

std::string TextOf(const std::vector<std::string>& lines, std::size_t count)
{
    std::string text = std::string(kTelemetryHeaderLine) + "\r\n";
    for (std::size_t i = 0; i < count; ++i)
        text += lines[i] + "\r\n";
    return text;
}

std::string LinesText(const std::vector<std::string>& lines, std::size_t from, std::size_t to)
{
    std::string text;
    for (std::size_t i = from; i < to; ++i)
        text += lines[i] + "\r\n";
    return text;
}

} // namespace

// The final page made from the live page's figures has the bytes of the page read from the whole text,
// whether the last lines were handed over or not and whether the live page was written meanwhile.
TEST(TelemetryLiveWriter, FinalPageFromTheLiveFiguresHasTheBytesOfTheWholeReading)
{
    const std::vector<std::string> lines = FlightLines();
    const std::string title = "LFPG → EGLL · AF1";
    const std::string expected = "\xEF\xBB\xBF" + BuildFlightReportPage({title, TextOf(lines, lines.size()), false});
    struct TCase {
        std::size_t WholeLines, HandedLines;
        bool PageWritten;
    };
    for (const TCase c :
         {TCase{0, 0, false}, TCase{20, 20, true}, TCase{20, 55, true}, TCase{20, 55, false}, TCase{5, 60, true}}) {
        TTempFolder dir;
        TTelemetryLiveWriter writer;
        const std::string live = dir.File("live.csv");
        ASSERT_TRUE(writer.AddTelemetry("K", live, TextOf(lines, c.WholeLines), true));
        ASSERT_TRUE(writer.AddTelemetry("K", live, LinesText(lines, c.WholeLines, c.HandedLines), false));
        if (c.PageWritten)
            writer.WritePage("K", dir.File("live.html"), title);
        ASSERT_TRUE(writer.WriteFinalPage(dir.File("final.html"), title, lines)) << c.HandedLines;
        EXPECT_EQ(TTempFolder::Read(dir.File("final.html")), expected) << c.HandedLines;
        // Its figures went past its file: the next live lines need the whole text again.
        EXPECT_FALSE(writer.AddTelemetry("K", live, LinesText(lines, 0, 1), false));
    }
}

// Lines that are not the text handed over (another flight, fewer lines, other last line) are left to the
// caller, and nothing is written.
TEST(TelemetryLiveWriter, FinalPageRefusedForLinesItDidNotRead)
{
    const std::vector<std::string> lines = FlightLines();
    // Same sizes, other bytes: only the lines' ends tell them apart.
    const auto changed = [](std::string l) {
        l.back() = l.back() == '0' ? '1' : '0';
        return l;
    };
    std::vector<std::string> otherLast(lines.begin(), lines.begin() + 30);
    otherLast.back() = changed(otherLast.back());
    std::vector<std::string> otherFirst = lines;
    otherFirst.front() = changed(otherFirst.front());
    std::vector<std::string> fewer(lines.begin(), lines.begin() + 29);
    for (const auto* given : {&otherLast, &otherFirst, &fewer}) {
        TTempFolder dir;
        TTelemetryLiveWriter writer;
        ASSERT_TRUE(writer.AddTelemetry("K", dir.File("live.csv"), TextOf(lines, 30), true));
        EXPECT_FALSE(writer.WriteFinalPage(dir.File("final.html"), "T", *given));
        EXPECT_FALSE(std::filesystem::exists(dir.File("final.html")));
    }
    // Nothing handed over since the live files were forgotten.
    TTempFolder dir;
    TTelemetryLiveWriter writer;
    EXPECT_FALSE(writer.WriteFinalPage(dir.File("final.html"), "T", lines));
    ASSERT_TRUE(writer.AddTelemetry("K", dir.File("live.csv"), TextOf(lines, 10), true));
    writer.Forget();
    EXPECT_FALSE(writer.WriteFinalPage(dir.File("final.html"), "T", lines));
    EXPECT_FALSE(std::filesystem::exists(dir.File("final.html")));
}

// The page of one flight is written only from that flight's text: when the next flight's text reaches the
// writer before the previous flight's page was written, that page is not written under its name.
TEST(TelemetryLiveWriter, PageWrittenOnlyFromTheTextOfItsOwnFlight)
{
    const std::vector<std::string> lines = FlightLines();
    TTempFolder dir;
    TTelemetryLiveWriter writer;
    ASSERT_TRUE(writer.AddTelemetry("A", dir.File("a.csv"), TextOf(lines, 20), true));
    ASSERT_TRUE(writer.AddTelemetry("B", dir.File("b.csv"), TextOf(lines, 5), true));
    writer.WritePage("A", dir.File("a.html"), "A");
    EXPECT_FALSE(std::filesystem::exists(dir.File("a.html")));
    writer.WritePage("B", dir.File("b.html"), "B");
    EXPECT_EQ(TTempFolder::Read(dir.File("b.html")),
              "\xEF\xBB\xBF" + BuildFlightReportPage({"B", TextOf(lines, 5), true}));
    // Lines of another flight are not appended to this one's text.
    EXPECT_FALSE(writer.AddTelemetry("A", dir.File("b.csv"), LinesText(lines, 5, 6), false));
}
