/*
 * Tests the path from an aircraft sample to the live report. AppendTelemetryLine turns a sample
 * into one semicolon-separated line. RecordTelemetryLine adds at most one such line per second to
 * a TTelemetryState and returns true when the live report should be refreshed. RefreshLiveReport
 * writes the state's lines to the active telemetry file and passes the same text to a generator
 * callback. A stepped clock controls time exactly, temporary folders hold the files, and a failed
 * write must surface as EVantrelError before the generator runs.
 */
#include "flight/TelemetryFile.h"
#include "flight/TelemetryLine.h"
#include "flight/TelemetryLiveReport.h"
#include "flight/TelemetryRecorder.h"

#include "FlightHistoryTestSupport.h"
#include "platform/TextFile.h"
#include "support/TempFolder.h"
#include "util/Errors.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace vantrel {
namespace {

// The latitude carries floating-point noise, so the expected line shows that numbers are written
// in short form (48.7233), while the gear flag is written as 1.
TAircraftSample ApproachSample()
{
    TAircraftSample d{};
    d.Latitude = 48.72330000000001;
    d.Longitude = -2.3794;
    d.Altitude = 1520.5;
    d.AltitudeAGL = 1000;
    d.GroundSpeed = 142.25;
    d.Airspeed = 140;
    d.VerticalSpeed = -700;
    d.GForce = 1.02;
    d.PitchDegrees = 2.5;
    d.BankDegrees = -1.25;
    d.WindDirection = 270;
    d.WindVelocity = 12;
    d.FuelWeightLbs = 5234.5;
    d.GearHandleDown = true;
    d.FlapsHandleIndex = 3;
    return d;
}

TEST(Telemetry, HeaderAndLineText)
{
    EXPECT_EQ(kTelemetryHeaderLine,
              "time;phase;lat;lon;alt_ft;agl_ft;gs_kt;ias_kt;vs_fpm;g;pitch;bank;wind_dir;wind_kt;fuel_lbs;gear;flaps");
    std::string line = "kept:";
    // The line is appended to what the string already holds, and the time is written only to the
    // second, so the last two date fields do not appear in the text.
    AppendTelemetryLine(line, TLocalDateTime{2024, 3, 5, 7, 8, 9, 999, 60}, "APPROACH", ApproachSample());
    EXPECT_EQ(line, "kept:2024-03-05 07:08:09;APPROACH;48.7233;-2.3794;1520.5;1000;142.25;140;-700;1.02;2.5;-1.25;"
                    "270;12;5234.5;1;3");
}

TEST(Telemetry, OneLinePerSecondAndRefreshAtFirstAndEveryFifthLine)
{
    // Ticks start at 10000 ms, which is why the last kept tick checked below is 16000 and not
    // 6000.
    TSteppedClock clock(10000, TLocalDateTime{2024, 3, 5, 7, 0, 0, 0, 0});
    TTelemetryState s;
    std::vector<std::size_t> refreshedAt;
    // Samples every 200 ms for 6.2 s.
    for (int i = 0; i <= 31; ++i) {
        // A line is kept only when at least 1000 ms have passed since the last kept tick.
        // Thirty-two samples 200 ms apart cover 10000 to 16200 ms, so lines are kept at 10000,
        // 11000, …, 16000: seven lines.
        if (RecordTelemetryLine(s, clock.TickMs(), clock, "CRUISE", ApproachSample()))
            refreshedAt.push_back(s.FFlightTelemetry.size());
        if (i == 2) { // 400 ms after the first line: nothing added yet
            EXPECT_EQ(s.FFlightTelemetry.size(), 1u);
        }
        clock.Advance(200);
    }
    ASSERT_EQ(s.FFlightTelemetry.size(), 7u);
    // A refresh is requested when the first line is added and again when the count reaches 5; the
    // seventh line does not trigger one.
    EXPECT_EQ(refreshedAt, (std::vector<std::size_t>{1, 5}));
    EXPECT_EQ(s.FFlightTelemetry[0].substr(0, 27), "2024-03-05 07:00:00;CRUISE;");
    EXPECT_EQ(s.FFlightTelemetry[6].substr(0, 19), "2024-03-05 07:00:06");
    EXPECT_EQ(s.FLastSampleTick, 16000u);

    // The reset sets the last tick back to 0, so the next sample passes the one-second gap at once
    // and, as a first line again, requests a refresh.
    ResetTelemetry(s);
    EXPECT_TRUE(s.FFlightTelemetry.empty());
    EXPECT_EQ(s.FLastSampleTick, 0u);
    // After a reset the next sample writes at once.
    EXPECT_TRUE(RecordTelemetryLine(s, clock.TickMs(), clock, "CRUISE", ApproachSample()));
}

TEST(Telemetry, LiveRefreshWritesTheFileAndRegeneratesTheReport)
{
    test::TTempFolder dir;
    TTelemetryState s;
    s.FFlightTelemetry = {"l1", "l2"};
    TLiveReportContext ctx;
    ctx.FFlightActive = true;
    ctx.FFlightMetricKey = "K1";
    // The title uppercases and trims the departure held in the context, and does the same with the
    // sample's destination and ATC id.
    ctx.FCurrentEfbDeparture = " lfpg ";
    ctx.ActiveTelemetryPath = dir.File("K1.active_telemetry.csv");
    ctx.LiveReportPath = dir.File("K1_LIVE_report.html");
    TAircraftSample d{};
    d.SetDestinationAirport("egll");
    d.SetATCId(" f-gabc ");

    std::vector<std::string> calls;
    auto generate = [&](const std::string& path, const std::string& title, const std::string& text, bool live) {
        calls.push_back(path + "|" + title + "|" + text + "|" + (live ? "live" : "final"));
    };
    EXPECT_TRUE(RefreshLiveReport(s, ctx, d, generate));

    // Both the file and the generator get the header and every line, each ended by CRLF; only the
    // file starts with the UTF-8 byte order mark.
    const std::string text = std::string(kTelemetryHeaderLine) + "\r\nl1\r\nl2\r\n";
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(ctx.ActiveTelemetryPath, bytes));
    EXPECT_EQ(bytes, "\xEF\xBB\xBF" + text);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], ctx.LiveReportPath + "|LFPG → EGLL · F-GABC|" + text + "|live");

    // Nothing while no flight is active or without a key.
    ctx.FFlightActive = false;
    EXPECT_FALSE(RefreshLiveReport(s, ctx, d, generate));
    ctx.FFlightActive = true;
    ctx.FFlightMetricKey.clear();
    EXPECT_FALSE(RefreshLiveReport(s, ctx, d, generate));
    // Neither refused call writes anything or calls the generator.
    EXPECT_EQ(calls.size(), 1u);
}

TEST(Telemetry, LiveFileGrowsByAppendsWithTheBytesOfAWholeRewrite)
{
    test::TTempFolder dir;
    TTelemetryState s;
    TLiveReportContext ctx;
    ctx.FFlightActive = true;
    ctx.FFlightMetricKey = "K1";
    ctx.ActiveTelemetryPath = dir.File("K1.active_telemetry.csv");
    std::string reportText;
    const auto generate = [&](const std::string&, const std::string&, const std::string& text, bool) {
        reportText = text;
    };
    const auto expectWhole = [&](const char* when) {
        SCOPED_TRACE(when);
        // BuildTelemetryText gives the reference whole text. After every refresh, whether it
        // appended or rewrote, the file must equal the byte order mark plus that text, and the
        // generator must get the same text.
        const std::string text = BuildTelemetryText(s.FFlightTelemetry);
        std::string bytes;
        ASSERT_TRUE(ReadFileBytes(ctx.ActiveTelemetryPath, bytes));
        EXPECT_EQ(bytes, "\xEF\xBB\xBF" + text);
        EXPECT_EQ(reportText, text);
    };
    s.FFlightTelemetry = {"l1"};
    RefreshLiveReport(s, ctx, TAircraftSample{}, generate);
    expectWhole("first line");
    for (const char* l : {"l2", "l3", "l4", "l5"})
        s.FFlightTelemetry.push_back(l);
    RefreshLiveReport(s, ctx, TAircraftSample{}, generate);
    expectWhole("appended");

    // Deleted, or changed behind our back: written whole again.
    ASSERT_TRUE(ReplaceFileContent(ctx.ActiveTelemetryPath, "\xEF\xBB\xBF"
                                                            "time;x\r\nl1\r\nl2\r\nl3\r\nl4\r\nl5\r\nc;3;4"));
    s.FFlightTelemetry.push_back("l6");
    RefreshLiveReport(s, ctx, TAircraftSample{}, generate);
    expectWhole("torn tail replaced");
    std::remove(ctx.ActiveTelemetryPath.c_str());
    s.FFlightTelemetry.push_back("l7");
    RefreshLiveReport(s, ctx, TAircraftSample{}, generate);
    expectWhole("deleted file");

    // The list cleared or replaced without this state knowing: the text is built again.
    s.FFlightTelemetry = {"n1", "n2"};
    RefreshLiveReport(s, ctx, TAircraftSample{}, generate);
    expectWhole("new list");
    // The first line matches the previous list and the list grows from two lines to three.
    // Appending only "n3" would therefore leave "n2" in the file; the whole text must be written
    // instead.
    s.FFlightTelemetry = {"n1", "x2", "n3"};
    RefreshLiveReport(s, ctx, TAircraftSample{}, generate);
    expectWhole("same first line, other last line");
}

TEST(Telemetry, LiveTitleFallbacks)
{
    TAircraftSample d{};
    // With nothing known, each airport shows as ---- and the flight as VOL EN COURS.
    EXPECT_EQ(LiveReportTitle(d, "", ""), "---- → ---- · VOL EN COURS");
    d.SetFlightNumber("afr12");
    d.SetATCId("F-GABC");
    d.SetDepartureAirport("LFPG");
    // The flight number wins over the ATC id. A blank departure argument falls back to the
    // sample's departure. The destination argument is upper-cased.
    EXPECT_EQ(LiveReportTitle(d, "  ", "dIAP"), "LFPG → DIAP · AFR12");
}

TEST(Telemetry, LiveWriteErrorReachesTheCaller)
{
    TTelemetryState s;
    TLiveReportContext ctx;
    ctx.FFlightActive = true;
    ctx.FFlightMetricKey = "K1";
    // The folder does not exist, so the write fails and the error is thrown before the generator
    // is reached.
    ctx.ActiveTelemetryPath = "/nonexistent-folder-vantrel/K1.active_telemetry.csv";
    bool generated = false;
    EXPECT_THROW(
        RefreshLiveReport(s, ctx, TAircraftSample{},
                          [&](const std::string&, const std::string&, const std::string&, bool) { generated = true; }),
        EVantrelError);
    EXPECT_FALSE(generated);
}

} // namespace
} // namespace vantrel
