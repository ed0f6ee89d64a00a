// A data folder that cannot be written (read-only, full, in the way) never stops the flight: the sample
// chain goes on in memory, the status line says so once, and the files are complete once writing works
// again.
#include "RecordingShellView.h"
#include "support/TempFolder.h"

#include "companion/FlightCompanion.h"
#include "companion/NullMapPage.h"
#include "companion/SaveFailureNotice.h"
#include "platform/TextFile.h"
#include "util/TextLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel::test {
namespace {

const char* kCruiseScenario = R"({
  "name": "save failures",
  "aircraft": {"title": "Test Jet", "atcId": "F-TEST", "flightNumber": "VT12", "airline": "Vantrel",
               "departure": "LFBO", "destination": "LFPG",
               "emptyWeightLbs": 90000, "fuelLbs": 20000, "fuelBurnLbsPerHour": {"cruise": 5000}},
  "start": {"lat": 43.6, "lon": 1.36, "onGround": false, "altitudeFt": 10000, "headingDeg": 0,
            "speedKt": 280, "vsFpm": 0},
  "profile": [{"type": "cruise", "seconds": 3600}]
})";

const char* kKey = "VT12_LFBO_LFPG";

// One companion flying the cruise scenario over a data folder of its own.
class TCruise {
public:
    // backgroundWrites: the files written on their own thread, as in the window.
    explicit TCruise(const std::string& dataFolder, bool backgroundWrites = false)
    {
        setenv("LOCALAPPDATA", dataFolder.c_str(), 1);
        setenv("VANTREL_SIM_CLOCK", "stepped:20", 1);
        const std::string scenario = FScenario.File("scenario.json");
        TTempFolder::Write(scenario, kCruiseScenario);
        setenv("VANTREL_SIM_SCENARIO", scenario.c_str(), 1);
        TCompanionOptions options;
        options.AirportsFile = std::string();
        options.BackgroundFileWrites = backgroundWrites;
        FCompanion = std::make_unique<TFlightCompanion>(FView, FClock, FMap, options);
        FCompanion->StartSimulatorLink();
    }
    ~TCruise()
    {
        FCompanion.reset();
        unsetenv("VANTREL_SIM_SCENARIO");
        unsetenv("VANTREL_SIM_CLOCK");
        unsetenv("LOCALAPPDATA");
    }

    void Run(uint64_t ms)
    {
        for (uint64_t t = 0; t < ms; t += 20) {
            FClock.Advance(20);
            FCompanion->PumpTimerTick();
            if (++FTicks % 100 == 0)
                FCompanion->AutoConnectTimerTick();
        }
    }

    std::size_t FailureStatuses() const
    {
        return std::size_t(std::count_if(FView.StatusHistory.begin(), FView.StatusHistory.end(), [](const auto& s) {
            return s.rfind(std::string(kStatusSaveFailed), 0) == 0;
        }));
    }

    TFlightCompanion& C() { return *FCompanion; }
    uint64_t Now() { return FClock.TickMs(); }

private:
    TTempFolder FScenario;
    TSteppedClock FClock;
    TRecordingShellView FView;
    TNullMapPage FMap;
    std::unique_ptr<TFlightCompanion> FCompanion;
    uint64_t FTicks = 0;
};

std::size_t TrackFileLines(const std::string& path)
{
    std::string text;
    if (!ReadUtf8Text(path, text))
        return 0;
    return SplitLines(text).size();
}

} // namespace

TEST(SaveFailures, ABlockedDataFolderKeepsTheFlightInMemoryUntilItCanBeWritten)
{
    TTempFolder data;
    const std::string blocker = data.File("MSFSVantrelFMX"); // a file where the data folder should be
    TTempFolder::Write(blocker, "in the way");
    TCruise run(data.Path());
    run.Run(60000); // ready, then 30 s of airborne watch: the flight starts

    EXPECT_EQ(run.C().Counters().FlightsStarted, 1);
    EXPECT_TRUE(run.C().FlightState().Activity.FFlightActive);
    EXPECT_EQ(run.C().FlightMetricKey(), kKey);
    EXPECT_GE(run.C().Track().FTrackPoints.size(), 8u);      // a point per half mile: about 4.7 NM flown
    EXPECT_GE(run.C().LastMapUpdateTick() + 200, run.Now()); // the map kept its updates
    EXPECT_EQ(run.FailureStatuses(), 1u);

    // Writing works again: the next periods write the whole flight, and so does the shutdown.
    ASSERT_EQ(::unlink(blocker.c_str()), 0);
    run.Run(12000);
    const std::string flights = data.File("MSFSVantrelFMX/Flights/");
    EXPECT_TRUE(IsRegularFileNoLink(flights + kKey + ".active.json"));
    EXPECT_EQ(run.FailureStatuses(), 1u);
    EXPECT_TRUE(run.C().FlightState().Activity.FFlightActive);
    run.C().Shutdown();
    EXPECT_EQ(TrackFileLines(data.File("MSFSVantrelFMX/Tracks/") + kKey + ".track.csv"),
              run.C().Track().FTrackPoints.size());
}

TEST(SaveFailures, WriterThreadFailuresReachTheStatusLineAndTheErrorLog)
{
    TTempFolder data;
    ASSERT_EQ(::mkdir(data.File("MSFSVantrelFMX").c_str(), 0700), 0);
    TTempFolder::Write(data.File("MSFSVantrelFMX/Tracks"), "in the way"); // the track cannot be written
    TCruise run(data.Path(), true);
    run.Run(60000);
    EXPECT_TRUE(run.C().FlightState().Activity.FFlightActive);
    EXPECT_GE(run.FailureStatuses(), 1u);
    std::string log;
    ASSERT_TRUE(ReadUtf8Text(data.File("MSFSVantrelFMX/Flights/landing_finalize_errors.log"), log));
    const std::vector<std::string> lines = SplitLines(log);
    EXPECT_EQ(lines.size(), run.FailureStatuses()); // every failure shown is logged
    EXPECT_NE(log.find("EVantrelError: "), std::string::npos);
    EXPECT_NE(log.find("Tracks"), std::string::npos);
}

// Flies over a data folder whose flights and tracks folders cannot be written; "" when everything held.
std::string FlyOverAReadOnlyFolder(const std::string& folder)
{
    std::string failures;
    const auto check = [&failures](bool ok, const char* what) {
        if (!ok)
            failures += std::string(what) + "\n";
    };
    TCruise run(folder);
    run.Run(60000);
    check(run.C().FlightState().Activity.FFlightActive, "flight not active over the read-only folder");
    check(run.C().Track().FTrackPoints.size() >= 8, "track not kept in memory");
    check(run.C().LastMapUpdateTick() + 200 >= run.Now(), "map updates stopped");
    check(run.FailureStatuses() == 1, "failure not shown exactly once");
    return failures;
}

TEST(SaveFailures, AReadOnlyFolderKeepsTheFlightGoing)
{
    TTempFolder data;
    for (const char* f : {"MSFSVantrelFMX", "MSFSVantrelFMX/Flights", "MSFSVantrelFMX/Tracks"})
        ASSERT_EQ(::mkdir(data.File(f).c_str(), 0755), 0);
    for (const char* f : {"", "MSFSVantrelFMX", "MSFSVantrelFMX/Flights", "MSFSVantrelFMX/Tracks"})
        ASSERT_EQ(::chmod(data.File(f).c_str(), 0555), 0);
    if (::geteuid() != 0) {
        EXPECT_EQ(FlyOverAReadOnlyFolder(data.Path()), "");
        for (const char* f : {"", "MSFSVantrelFMX", "MSFSVantrelFMX/Flights", "MSFSVantrelFMX/Tracks"})
            ::chmod(data.File(f).c_str(), 0700);
        return;
    }
    // Root writes into any folder: the flight runs in a child that became an ordinary user first. The
    // scenario and the stand-in library must be readable by that user.
    const char* build = VANTREL_BIN_DIR;
    if (::access(build, R_OK | X_OK) != 0)
        GTEST_SKIP() << "no folder an ordinary user could run the stand-in from";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                std::exit(3);
            const std::string failures = FlyOverAReadOnlyFolder(data.Path());
            std::fputs(failures.c_str(), stderr);
            std::exit(failures.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    for (const char* f : {"", "MSFSVantrelFMX", "MSFSVantrelFMX/Flights", "MSFSVantrelFMX/Tracks"})
        ::chmod(data.File(f).c_str(), 0700);
}

// A full disk, made with a file-size limit in a child process: every write of content fails until the
// limit is lifted. The child exits 0 when everything held, else it says what did not (once writing
// works again: its error output is a file too).
int FlyOnAFullDisk(const std::string& folder, bool backgroundWrites)
{
    std::signal(SIGXFSZ, SIG_IGN); // writes past the limit fail with EFBIG instead of killing the process
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return 2;
    const rlimit full{0, limit.rlim_max};
    std::string failures;
    const auto check = [&failures](bool ok, const char* what) {
        if (!ok)
            failures += std::string(what) + "\n";
    };
    {
        TCruise run(folder, backgroundWrites); // its scenario file is written before the disk fills up
        if (setrlimit(RLIMIT_FSIZE, &full) != 0)
            return 2;
        run.Run(60000);
        check(run.C().FlightState().Activity.FFlightActive, "flight not active on the full disk");
        check(run.C().Track().FTrackPoints.size() >= 8, "track not kept in memory");
        check(run.C().LastMapUpdateTick() + 200 >= run.Now(), "map updates stopped");
        check(run.FailureStatuses() == 1, "failure not shown exactly once");
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 2;
        run.Run(12000);
        const std::string data = folder + "/MSFSVantrelFMX/";
        std::string record;
        check(ReadUtf8Text(data + "Flights/" + kKey + ".active.json", record) &&
                  record.find("\"active\":true") != std::string::npos,
              "recovery record missing or incomplete after space came back");
        run.C().Shutdown();
        check(TrackFileLines(data + "Tracks/" + kKey + ".track.csv") == run.C().Track().FTrackPoints.size(),
              "track file incomplete after space came back");
        check(run.C().FlightState().Activity.FFlightActive, "flight lost after space came back");
    }
    std::fputs(failures.c_str(), stderr);
    std::fflush(stderr);
    return failures.empty() ? 0 : 1;
}

TEST(SaveFailures, AFullDiskKeepsTheFlightAndCompletesTheFilesWhenSpaceComesBack)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TTempFolder data;
    EXPECT_EXIT(std::exit(FlyOnAFullDisk(data.Path(), false)), ::testing::ExitedWithCode(0), "");
}

// The same with the files written on their own thread: its failures reach the status line once, and the
// files are complete once space came back.
TEST(SaveFailures, AFullDiskSeenByTheWriterThreadIsShownOnceAndRecovered)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TTempFolder data;
    EXPECT_EXIT(std::exit(FlyOnAFullDisk(data.Path(), true)), ::testing::ExitedWithCode(0), "");
}

} // namespace vantrel::test
