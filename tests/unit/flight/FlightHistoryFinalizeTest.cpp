/*
 * Checks FinalizeLandingOutputs, which takes a finished flight, its telemetry lines, a set of file
 * paths, a map page and a bundle of hooks, then writes the final files and calls the hooks in a
 * fixed order. One recorder serves as both the map page and the source of every hook, so a single
 * event list captures how file writes, hooks and map calls interleave. PathsIn seeds the recovery
 * and live files first, so their removal can be seen. The tests cover a full run, a map that is
 * not ready, a recovery record that cannot be removed and a flights folder that cannot be written.
 */
#include "flight/FlightHistoryFinalize.h"

#include "support/TempFolder.h"
#include "FlightHistoryTestSupport.h"
#include "flight/LogbookFile.h"
#include "flight/TelemetryLine.h"
#include "util/Errors.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vantrel {
namespace {

// Records every hook and map call in one list, so the order of the sequence can be checked.
class TFinalizeRecorder final : public IMapPage {
public:
    std::vector<std::string> FEvents;
    bool FReady = true;
    bool Ready() const override { return FReady; }
    void RunScript(std::string_view script) override { FEvents.push_back("map:" + std::string(script)); }

    // Each hook appends a tagged event. The evaluate hook also replaces the runway with "27L", so
    // the later card event, the logbook line and the debrief can prove they saw the evaluated
    // flight rather than the sample's "21".
    TFinalizeLandingHooks Hooks(const TFinalizeLandingPaths& paths)
    {
        TFinalizeLandingHooks h;
        h.EvaluateTouchdown = [this](TFinishedFlight& f) {
            FEvents.push_back("evaluate");
            f.FRunway = "27L";
        };
        h.GenerateFlightReport = [this](const std::string& path, const std::string& title, const std::string& text,
                                        bool live) {
            FEvents.push_back("report:" + path + "|" + title + "|" + (live ? "live" : "final"));
            FReportText = text;
        };
        h.SendTouchdownMarker = [this](const TFinishedFlight&) { FEvents.push_back("marker"); };
        h.ShowLandingCard = [this](const TFinishedFlight& f) { FEvents.push_back("card:" + f.FRunway); };
        // Captures paths by value, so the lambda does not depend on the caller's copy. It records
        // whether the recovery file still exists at this moment, which the first test uses to show
        // that deletion comes after the remote finish.
        h.FinishRemoteFlight = [this, paths](const TFinishedFlight& f) {
            FEvents.push_back("remote:" + std::to_string(f.FFlightSeconds) + ":" + std::to_string(f.FFuelUsedLbs));
            FRecoveryPresentAtRemoteFinish = std::filesystem::exists(paths.ActiveStatePath);
        };
        h.EndActiveFlight = [this] { FEvents.push_back("end"); };
        return h;
    }
    std::string FReportText;
    bool FRecoveryPresentAtRemoteFinish = false;
};

TFinalizeLandingPaths PathsIn(const test::TTempFolder& dir)
{
    TFinalizeLandingPaths p;
    p.FlightsFolder = dir.Path() + "/";
    p.ActiveStatePath = dir.File("AF12_LFPG_DIAP.active.json");
    p.ActiveTelemetryPath = dir.File("AF12_LFPG_DIAP.active_telemetry.csv");
    p.LiveReportPath = dir.File("AF12_LFPG_DIAP_LIVE_report.html");
    // Each file gets one byte of content, so its later absence proves the finalizer deleted it.
    // EXPECT is used because gtest's ASSERT macros cannot be used in a function that returns a
    // value.
    for (const auto* file : {&p.ActiveStatePath, &p.ActiveTelemetryPath, &p.LiveReportPath})
        EXPECT_TRUE(ReplaceFileContent(*file, "x"));
    return p;
}

TEST(FlightHistoryFinalize, WritesEveryOutputInOrder)
{
    test::TTempFolder dir;
    const TFinalizeLandingPaths paths = PathsIn(dir);
    TFinalizeRecorder rec;
    TFinishedFlight f = test::SampleFinishedFlight();
    const std::vector<std::string> telemetry = {"l1", "l2"};

    FinalizeLandingOutputs(f, telemetry, paths, rec, rec.Hooks(paths));

    // The landing time 2024-03-05 14:07:09 is formatted as date_time and followed by the flight's
    // metric key; each final file name starts with this stamp.
    const std::string stamp = "20240305_140709_AF12_LFPG_DIAP";
    ASSERT_EQ(rec.FEvents.size(), 7u);
    EXPECT_EQ(rec.FEvents[0], "evaluate");
    // The report sits beside the other final files. Its title is departure → arrival · flight
    // identifier, with the identifier's quote kept raw, and it is flagged final rather than live.
    EXPECT_EQ(rec.FEvents[1], "report:" + dir.File(stamp + "_telemetry_report.html") + "|LFPG → DIAP · AF12\"3|final");
    EXPECT_EQ(rec.FEvents[2], "marker");
    EXPECT_EQ(rec.FEvents[3], "card:27L");
    EXPECT_EQ(rec.FEvents[4].rfind("map:setPostFlightDebrief({departure:\"LFPG\",", 0), 0u);
    EXPECT_NE(rec.FEvents[4].find("runway:\"27L\""), std::string::npos);
    // 3725 s is landing 14:07:09 minus takeoff 13:05:04, that is 1 h 2 min 5 s. 4000 lb is takeoff
    // fuel 10000 minus remaining fuel 6000.
    EXPECT_EQ(rec.FEvents[5], "remote:3725:4000.000000");
    EXPECT_EQ(rec.FEvents[6], "end");
    // The remote finish runs while the recovery record still exists, so the record is deleted only
    // afterwards.
    EXPECT_TRUE(rec.FRecoveryPresentAtRemoteFinish);

    // Final telemetry: byte-order mark, header, every line with CR LF; the list itself is unchanged.
    const std::string text = std::string(kTelemetryHeaderLine) + "\r\nl1\r\nl2\r\n";
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(dir.File(stamp + "_telemetry.csv"), bytes));
    EXPECT_EQ(bytes, "\xEF\xBB\xBF" + text);
    EXPECT_EQ(rec.FReportText, text);
    EXPECT_EQ(telemetry, (std::vector<std::string>{"l1", "l2"}));

    // Logbook with header and the line of the evaluated flight; summary beside it.
    ASSERT_TRUE(ReadFileBytes(dir.File("flight_history.csv"), bytes));
    // No logbook existed in the folder, so it is created with its own byte-order mark and header.
    // The runway check below proves the line was built from the flight after evaluation.
    EXPECT_EQ(bytes, "\xEF\xBB\xBF" + std::string(kLogbookHeaderLine) + "\r\n" + BuildLogbookLine(f) + "\r\n");
    EXPECT_NE(bytes.find(";\"27L\";"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir.File(stamp + ".json")));

    // The recovery and live files are gone.
    EXPECT_FALSE(std::filesystem::exists(paths.ActiveStatePath));
    EXPECT_FALSE(std::filesystem::exists(paths.ActiveTelemetryPath));
    EXPECT_FALSE(std::filesystem::exists(paths.LiveReportPath));
}

TEST(FlightHistoryFinalize, NoDebriefWhileTheMapIsNotReady)
{
    test::TTempFolder dir;
    const TFinalizeLandingPaths paths = PathsIn(dir);
    TFinalizeRecorder rec;
    rec.FReady = false;
    TFinishedFlight f = test::SampleFinishedFlight();
    FinalizeLandingOutputs(f, {}, paths, rec, rec.Hooks(paths));
    for (const auto& e : rec.FEvents)
        EXPECT_NE(e.rfind("map:", 0), 0u) << e;
    EXPECT_EQ(rec.FEvents.back(), "end");
}

TEST(FlightHistoryFinalize, RecoveryFileThatCannotBeDeletedStopsBeforeTheEnd)
{
    test::TTempFolder dir;
    TFinalizeLandingPaths paths = PathsIn(dir);
    // A folder with content in place of the record cannot be removed.
    paths.ActiveStatePath = dir.File("stuck.active.json");
    // Creating a child inside the path makes it a non-empty directory, so removing it as a file
    // fails.
    std::filesystem::create_directories(paths.ActiveStatePath + "/inside");
    TFinalizeRecorder rec;
    TFinishedFlight f = test::SampleFinishedFlight();
    EXPECT_THROW(FinalizeLandingOutputs(f, {"l1"}, paths, rec, rec.Hooks(paths)), EVantrelError);
    ASSERT_FALSE(rec.FEvents.empty());
    // The throw comes after the remote finish and before "end", so EndActiveFlight is never
    // reached when the record cannot be removed.
    EXPECT_EQ(rec.FEvents.back().rfind("remote:", 0), 0u);
    // The live files after the failing deletion stay.
    EXPECT_TRUE(std::filesystem::exists(paths.ActiveTelemetryPath));
}

TEST(FlightHistoryFinalize, LogbookFailureStopsTheSequence)
{
    TFinalizeLandingPaths paths;
    // With a folder that does not exist, writing fails right after evaluation, so no report,
    // marker, card, map call, remote finish or end follows.
    paths.FlightsFolder = "/nonexistent-folder-vantrel/";
    TFinalizeRecorder rec;
    TFinishedFlight f = test::SampleFinishedFlight();
    EXPECT_THROW(FinalizeLandingOutputs(f, {"l1"}, paths, rec, rec.Hooks(paths)), EVantrelError);
    EXPECT_EQ(rec.FEvents, (std::vector<std::string>{"evaluate"}));
}

} // namespace
} // namespace vantrel
