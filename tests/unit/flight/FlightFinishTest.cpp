/*
 * Checks RecordFinishedFlight, which writes a landed flight's outputs and then ends the flight.
 * Those outputs are the final telemetry and its report, the logbook line, the summary, the map
 * calls, the landing card, the remote finish and the removal of the recovery and live files.
 * TFinishRecorder serves as map page, card view and flight service, pushing one string per outside
 * call into FEvents so order and count can be checked, while files are checked on disk in a
 * temporary folder. TLandedFlight and PathsIn build an active flight and its three active files.
 * The cases cover the full order, a map that is not ready, failures at deletion and at the
 * logbook, resuming through TFlightFinishProgress, duplicate logbook entries and the failure text.
 */
#include "flight/FlightFinish.h"

#include "FlightHistoryTestSupport.h"
#include "companion/FlightFinishRun.h"
#include "flight/LogbookFile.h"
#include "flight/TelemetryFile.h"
#include "flight/TelemetryLine.h"
#include "platform/TextFile.h"
#include "records/FlightSummaryFormat.h"
#include "records/LogbookFormat.h"
#include "support/TempFolder.h"
#include "util/Errors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace vantrel {
namespace {

// Records every call of the sequence outside the files in one list, so the order can be checked.
class TFinishRecorder final : public IMapPage, public ILandingCardView, public IFlightService {
public:
    // One entry per outside call: "report:", "map:" and "remote:" entries carry their arguments,
    // "card" carries none.
    std::vector<std::string> FEvents;
    bool FReady = true;
    std::string FReportText;
    // Whether the recovery file still existed at the moment the remote finish was sent.
    bool FRecoveryPresentAtRemoteFinish = false;
    std::string FRecoveryPath;

    bool Ready() const override { return FReady; }
    void RunScript(std::string_view script) override { FEvents.push_back("map:" + std::string(script)); }

    void ShowLandingCard(const TLandingCardContent&) override { FEvents.push_back("card"); }
    bool LandingCardVisible() const override { return false; }
    void HideLandingCard() override {}

    bool ReportingPossible() const override { return true; }
    void StartRemoteFlight(const TAircraftSample&) override {}
    void FinishRemoteFlight(const TAircraftSample&, const TRemoteFinishArgs& args) override
    {
        // The fuel goes through std::to_string, so 4000 lb reads "4000.000000".
        FEvents.push_back("remote:" + std::to_string(args.FlightSeconds) + ":" + std::to_string(args.FuelUsedLbs) +
                          ":" + args.Runway);
        FRecoveryPresentAtRemoteFinish = std::filesystem::exists(FRecoveryPath);
    }
    void AbortFlightAsync(int64_t, std::string_view) override {}
    void SendConnectionReports(const TAircraftSample&) override {}
    void SendLivePosition(const TAircraftSample&) override {}
    int64_t RemoteFlightId() const override { return 0; }
    void RestoreRemoteFlight(int64_t) override {}
    void DropRemoteFlight() override {}
    void AllowRemoteStart() override {}

    // Remembers the recovery path for the check in FinishRemoteFlight, then wires this recorder in
    // as map page, card view and flight service. Report generation is swapped for a lambda that
    // logs path and title and keeps the telemetry text, so the report can be compared with the
    // CSV.
    TFlightFinishTargets Targets(const TFlightFinishPaths& paths)
    {
        FRecoveryPath = paths.ActiveStatePath;
        TFlightFinishTargets to{paths, TMapPageCalls(*this), this, *this, 1000, {}};
        to.GenerateReport = [this](const std::string& path, const std::string& title, const TTelemetryLines& lines) {
            FEvents.push_back("report:" + path + "|" + title + "|final");
            FReportText = BuildTelemetryText(lines);
        };
        return to;
    }
};

// A flight under way with its touchdown measured, and its evaluated record landing on runway 27L.
struct TLandedFlight {
    TLandedFlight(std::vector<std::string> telemetry)
    {
        // Active, so the finish has a flight to end; the runway set below is the one the debrief
        // and the remote finish must carry.
        State.Activity.FActivity = EFlightActivity::Active;
        State.Telemetry.FFlightTelemetry = std::move(telemetry);
        State.Touchdown.FLastTouchdownLat = 5.26;
        State.Touchdown.FLastTouchdownLon = -3.93;
        Flight.FRunway = "27L";
    }
    TFlightState State;
    TFinishedFlight Flight = test::SampleFinishedFlight();
};

TFlightFinishPaths PathsIn(const test::TTempFolder& dir)
{
    TFlightFinishPaths p;
    // Ends with a slash because file names are appended to it directly.
    p.FlightsFolder = dir.Path() + "/";
    p.ActiveStatePath = dir.File("AF12_LFPG_DIAP.active.json");
    p.ActiveTelemetryPath = dir.File("AF12_LFPG_DIAP.active_telemetry.csv");
    p.LiveReportPath = dir.File("AF12_LFPG_DIAP_LIVE_report.html");
    // Each active file is created with content so the tests can see it removed; a failed write is
    // noted without stopping the test.
    for (const auto* file : {&p.ActiveStatePath, &p.ActiveTelemetryPath, &p.LiveReportPath})
        EXPECT_TRUE(ReplaceFileContent(*file, "x"));
    return p;
}

TEST(FlightFinish, WritesEveryOutputInOrder)
{
    test::TTempFolder dir;
    const TFlightFinishPaths paths = PathsIn(dir);
    TFinishRecorder rec;
    TLandedFlight landed({"l1", "l2"});
    TFinishedFlight& f = landed.Flight;

    RecordFinishedFlight(landed.State, f, rec.Targets(paths));

    // Common prefix of the telemetry, report and summary file names for the sample flight.
    const std::string stamp = "20240305_140709_AF12_LFPG_DIAP";
    // Six outside calls: report, two map calls, card, debrief and remote finish.
    ASSERT_EQ(rec.FEvents.size(), 6u);
    EXPECT_EQ(rec.FEvents[0], "report:" + dir.File(stamp + "_telemetry_report.html") + "|LFPG → DIAP · AF12\"3|final");
    // rfind at position 0 returning 0 checks a prefix.
    EXPECT_EQ(rec.FEvents[1].rfind("map:setTouchdownMarker(", 0), 0u) << rec.FEvents[1];
    EXPECT_EQ(rec.FEvents[2].rfind("map:showLandingAnalysis(", 0), 0u) << rec.FEvents[2];
    EXPECT_EQ(rec.FEvents[3], "card");
    EXPECT_EQ(rec.FEvents[4].rfind("map:setPostFlightDebrief({departure:\"LFPG\",", 0), 0u);
    EXPECT_NE(rec.FEvents[4].find("runway:\"27L\""), std::string::npos);
    // 3725 s and 4000 lb come from the sample flight, 27L from TLandedFlight.
    EXPECT_EQ(rec.FEvents[5], "remote:3725:4000.000000:27L");
    // The remote finish is sent while the recovery file is still there, so its removal comes
    // later.
    EXPECT_TRUE(rec.FRecoveryPresentAtRemoteFinish);
    // The flight ends last.
    EXPECT_FALSE(IsFlightActive(landed.State.Activity));

    // Final telemetry: byte-order mark, header, every line with CR LF; the list itself is unchanged.
    const std::string text = std::string(kTelemetryHeaderLine) + "\r\nl1\r\nl2\r\n";
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(dir.File(stamp + "_telemetry.csv"), bytes));
    // The file starts with a UTF-8 byte-order mark; the report text is the same content without
    // it.
    EXPECT_EQ(bytes, "\xEF\xBB\xBF" + text);
    EXPECT_EQ(rec.FReportText, text);
    EXPECT_EQ(landed.State.Telemetry.FFlightTelemetry, (std::vector<std::string>{"l1", "l2"}));

    // Logbook with header and the line of the evaluated flight; summary beside it.
    ASSERT_TRUE(ReadFileBytes(dir.File("flight_history.csv"), bytes));
    // A new logbook gets the mark and the header before its single line.
    EXPECT_EQ(bytes, "\xEF\xBB\xBF" + std::string(kLogbookHeaderLine) + "\r\n" + BuildLogbookLine(f) + "\r\n");
    EXPECT_NE(bytes.find(";\"27L\";"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir.File(stamp + ".json")));

    // The recovery and live files are gone.
    EXPECT_FALSE(std::filesystem::exists(paths.ActiveStatePath));
    EXPECT_FALSE(std::filesystem::exists(paths.ActiveTelemetryPath));
    EXPECT_FALSE(std::filesystem::exists(paths.LiveReportPath));
}

// With the map not ready no map call is made at all, yet the other steps and the end of the flight
// still happen.
TEST(FlightFinish, NoMapCallWhileTheMapIsNotReady)
{
    test::TTempFolder dir;
    const TFlightFinishPaths paths = PathsIn(dir);
    TFinishRecorder rec;
    rec.FReady = false;
    TLandedFlight landed({});
    RecordFinishedFlight(landed.State, landed.Flight, rec.Targets(paths));
    // Keeps the loop below from passing on an empty list.
    ASSERT_FALSE(rec.FEvents.empty());
    for (const auto& e : rec.FEvents)
        EXPECT_NE(e.rfind("map:", 0), 0u) << e;
    EXPECT_EQ(rec.FEvents.back().rfind("remote:", 0), 0u);
    EXPECT_FALSE(IsFlightActive(landed.State.Activity));
}

TEST(FlightFinish, RecoveryFileThatCannotBeDeletedStopsBeforeTheEnd)
{
    test::TTempFolder dir;
    TFlightFinishPaths paths = PathsIn(dir);
    // A folder with content in place of the record cannot be removed.
    paths.ActiveStatePath = dir.File("stuck.active.json");
    // A non-empty folder stands under the recovery name; the file PathsIn created under the old
    // name is left alone.
    std::filesystem::create_directories(paths.ActiveStatePath + "/inside");
    TFinishRecorder rec;
    TLandedFlight landed({"l1"});
    // The remote finish has already gone out when the deletion fails, and the flight stays active.
    EXPECT_THROW(RecordFinishedFlight(landed.State, landed.Flight, rec.Targets(paths)), EVantrelError);
    ASSERT_FALSE(rec.FEvents.empty());
    EXPECT_EQ(rec.FEvents.back().rfind("remote:", 0), 0u);
    EXPECT_TRUE(IsFlightActive(landed.State.Activity));
    // The live files after the failing deletion stay.
    EXPECT_TRUE(std::filesystem::exists(paths.ActiveTelemetryPath));
}

TEST(FlightFinish, LogbookFailureStopsTheSequence)
{
    TFlightFinishPaths paths;
    // The other paths stay empty; writing the logbook into a missing folder fails before any
    // outside call, so the logbook step precedes the report.
    paths.FlightsFolder = "/nonexistent-folder-vantrel/";
    TFinishRecorder rec;
    TLandedFlight landed({"l1"});
    EXPECT_THROW(RecordFinishedFlight(landed.State, landed.Flight, rec.Targets(paths)), EVantrelError);
    EXPECT_TRUE(rec.FEvents.empty());
    EXPECT_TRUE(IsFlightActive(landed.State.Activity));
}

// Counts the logbook's data lines, or 0 when the file cannot be read; the folder must end with a
// slash.
std::size_t LogbookLines(const std::string& folder)
{
    std::string text;
    if (!ReadUtf8Text(folder + std::string(kLogbookFileName), text))
        return 0;
    return ReadLogbookDataLines(text).size();
}

// A folder that cannot take the files yet (a full disk, a read-only folder): the sequence stops at the
// logbook and, run again once writing works, does every step once from there, with the telemetry as it
// stood at the touchdown.
TEST(FlightFinish, StoppedSequenceTakenUpLaterDoesEveryStepOnce)
{
    test::TTempFolder dir;
    TFlightFinishPaths paths = PathsIn(dir);
    // A folder one level down that is created only before the second run.
    paths.FlightsFolder = dir.File("flights") + "/"; // not there yet
    TFinishRecorder rec;
    TLandedFlight landed({"l1", "l2"});
    // Shared by every run, so a later run skips the steps already done.
    TFlightFinishProgress progress;
    EXPECT_THROW(RecordFinishedFlight(landed.State, landed.Flight, rec.Targets(paths), progress), EVantrelError);
    EXPECT_TRUE(rec.FEvents.empty());
    EXPECT_TRUE(IsFlightActive(landed.State.Activity));
    EXPECT_FALSE(progress.LogbookWritten);

    // Added after the failed run; the CSV written by the next run does not contain it.
    landed.State.Telemetry.FFlightTelemetry.push_back("taxi in, after the touchdown");
    std::filesystem::create_directories(paths.FlightsFolder);
    RecordFinishedFlight(landed.State, landed.Flight, rec.Targets(paths), progress);
    EXPECT_TRUE(progress.AllDone());
    ASSERT_EQ(rec.FEvents.size(), 6u);
    EXPECT_EQ(rec.FEvents[5], "remote:3725:4000.000000:27L");
    EXPECT_EQ(LogbookLines(paths.FlightsFolder), 1u);
    const std::string stamp = "20240305_140709_AF12_LFPG_DIAP";
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(paths.FlightsFolder + stamp + "_telemetry.csv", bytes));
    EXPECT_EQ(bytes, "\xEF\xBB\xBF" + std::string(kTelemetryHeaderLine) + "\r\nl1\r\nl2\r\n");
    // Past the three-byte mark, the report text equals the file.
    EXPECT_EQ(rec.FReportText, bytes.substr(3));
    EXPECT_FALSE(std::filesystem::exists(paths.ActiveStatePath));
    EXPECT_FALSE(IsFlightActive(landed.State.Activity));

    // Run again: nothing more is written or sent.
    RecordFinishedFlight(landed.State, landed.Flight, rec.Targets(paths), progress);
    // Same progress with every step done: no new call and still one logbook line.
    EXPECT_EQ(rec.FEvents.size(), 6u);
    EXPECT_EQ(LogbookLines(paths.FlightsFolder), 1u);

    // A bounce counted later: only the summary is written again, with the new count.
    landed.Flight.FLanding.FTouchdownCount = 3;
    // Clearing this one flag reruns the summary step alone.
    progress.SummaryWritten = false;
    RecordFinishedFlight(landed.State, landed.Flight, rec.Targets(paths), progress);
    EXPECT_EQ(rec.FEvents.size(), 6u);
    EXPECT_EQ(LogbookLines(paths.FlightsFolder), 1u);
    ASSERT_TRUE(ReadUtf8Text(paths.FlightsFolder + stamp + ".json", bytes));
    // Read back to confirm the new touchdown count.
    const std::optional<TFlightSummaryRecord> summary = ReadFlightSummaryRecord(bytes);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->FLanding.FTouchdownCount, 3);
}

// The end of a flight already in the logbook (written before the program was stopped, the recovery record
// still there) is not entered twice; another flight of the same key is.
TEST(FlightFinish, FlightAlreadyInTheLogbookGetsNoSecondLine)
{
    test::TTempFolder dir;
    const TFlightFinishPaths paths = PathsIn(dir);
    TLandedFlight first({"l1"});
    CompleteFinishedFlight(first.Flight);
    const std::string logbook = paths.FlightsFolder + std::string(kLogbookFileName);
    // The first flight is written straight into the logbook before any finish runs.
    AppendLogbookLine(logbook, BuildLogbookLine(first.Flight));

    TFinishRecorder rec;
    TLandedFlight again({"l1"});
    // A landing time 90000 ms later still counts as the same flight.
    again.Flight.FLandingTime = AddMilliseconds(again.Flight.FLandingTime, 90000); // found later on the ground
    RecordFinishedFlight(again.State, again.Flight, rec.Targets(paths));
    EXPECT_EQ(LogbookLines(paths.FlightsFolder), 1u);

    TLandedFlight next({"l1"});
    // A takeoff 7200000 ms later makes a different flight with its own line; PathsIn recreates the
    // active files that the previous run removed.
    next.Flight.FTakeoffTime = AddMilliseconds(*next.Flight.FTakeoffTime, 7200000);
    RecordFinishedFlight(next.State, next.Flight, rec.Targets(PathsIn(dir)));
    EXPECT_EQ(LogbookLines(paths.FlightsFolder), 2u);
}

TEST(FlightFinish, FailureTextAndKind)
{
    // Status is the fixed prefix, a middle dot and the message; Kind names the exception's type
    // and Message holds its text.
    const TFlightFinishFailure failure = FlightFinishFailure(EVantrelError("disque plein"));
    EXPECT_EQ(failure.Status, "ERREUR FINALISATION ATTERRISSAGE · disque plein");
    EXPECT_STREQ(failure.Kind, "EVantrelError");
    EXPECT_EQ(failure.Message, "disque plein");
    EXPECT_STREQ(FlightFinishFailure(std::logic_error("x")).Kind, "std::logic_error");
}

} // namespace
} // namespace vantrel
