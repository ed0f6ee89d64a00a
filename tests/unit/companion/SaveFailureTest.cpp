// A data folder that cannot be written (read-only, full, in the way) never stops the flight: the sample
// chain goes on in memory, the status line says so once, and the files are complete once writing works
// again.
#include "RecordingShellView.h"
#include "support/TempFolder.h"

#include "companion/FlightCompanion.h"
#include "companion/SaveFailureNotice.h"
#include "flight/FlightFinish.h"
#include "map/NullMapPage.h"
#include "platform/TextFile.h"
#include "records/FlightSummaryFormat.h"
#include "records/LogbookFormat.h"
#include "util/TextLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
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

// Taken in the air on a long final, it lands with two bounces, rolls out and stops.
const char* kLandingScenario = R"({
  "name": "landing on a full disk",
  "aircraft": {"title": "Test Jet", "atcId": "F-TEST", "flightNumber": "VT12", "airline": "Vantrel",
               "departure": "LFBO", "destination": "LFPG",
               "emptyWeightLbs": 90000, "fuelLbs": 20000, "fuelBurnLbsPerHour": {"cruise": 5000}},
  "start": {"lat": 43.50521, "lon": 7.007641, "onGround": false, "altitudeFt": 3000, "headingDeg": 45,
            "speedKt": 160, "vsFpm": 0},
  "profile": [{"type": "cruise", "speedKt": 160, "seconds": 40},
              {"type": "approach", "speedKt": 137,
               "runway": {"ident": "04R", "lat": 43.646702, "lon": 7.20249, "headingDeg": 45, "elevationFt": 12}},
              {"type": "landing", "touchdownFpm": 320, "touchdownG": 1.45,
               "bounce": {"seconds": 2, "touchdownFpm": 110, "count": 2}},
              {"type": "rollout", "decelKtPerSec": 3, "exitSpeedKt": 15},
              {"type": "park", "seconds": 60}]
})";

// One companion flying the cruise scenario over a data folder of its own.
class TCruise {
public:
    // backgroundWrites: the files written on their own thread, as in the window.
    explicit TCruise(const std::string& dataFolder, const char* scenarioText = kCruiseScenario,
                     bool backgroundWrites = false)
    {
        setenv("LOCALAPPDATA", dataFolder.c_str(), 1);
        setenv("VANTREL_SIM_CLOCK", "stepped:20", 1);
        const std::string scenario = FScenario.File("scenario.json");
        TTempFolder::Write(scenario, scenarioText);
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

    // Runs until `done` holds, at most `ms`; whether it held.
    template <class F>
    bool RunUntil(F done, uint64_t ms)
    {
        for (uint64_t t = 0; t < ms && !done(); t += 1000)
            Run(1000);
        return done();
    }

    std::size_t StatusesStartingWith(std::string_view prefix) const
    {
        return std::size_t(std::count_if(FView.StatusHistory.begin(), FView.StatusHistory.end(),
                                         [prefix](const auto& s) { return s.rfind(prefix, 0) == 0; }));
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
    EXPECT_TRUE(IsFlightActive(run.C().FlightState().Activity));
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
    EXPECT_TRUE(IsFlightActive(run.C().FlightState().Activity));
    run.C().Shutdown();
    EXPECT_EQ(TrackFileLines(data.File("MSFSVantrelFMX/Tracks/") + kKey + ".track.csv"),
              run.C().Track().FTrackPoints.size());
}

// Only the tracks cannot be written: the failure is shown once and goes to the error log of the flights
// folder, once per run of failures, whether the files are written at once or on their own thread.
TEST(SaveFailures, AFailureIsWrittenToTheErrorLogWhenTheLogCanBeWritten)
{
    for (const bool backgroundWrites : {false, true}) {
        SCOPED_TRACE(backgroundWrites ? "writer thread" : "written at once");
        TTempFolder data;
        ASSERT_EQ(::mkdir(data.File("MSFSVantrelFMX").c_str(), 0700), 0);
        TTempFolder::Write(data.File("MSFSVantrelFMX/Tracks"), "in the way");
        TCruise run(data.Path(), kCruiseScenario, backgroundWrites);
        run.Run(60000);
        EXPECT_TRUE(IsFlightActive(run.C().FlightState().Activity));
        EXPECT_EQ(run.FailureStatuses(), 1u);
        std::string log;
        ASSERT_TRUE(ReadUtf8Text(data.File("MSFSVantrelFMX/Flights/landing_finalize_errors.log"), log));
        const std::vector<std::string> lines = SplitLines(log);
        ASSERT_EQ(lines.size(), 1u) << log;
        EXPECT_NE(lines[0].find(" | EVantrelError: "), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("Tracks"), std::string::npos) << lines[0];
    }
}

// What a killed run left half written in the data folders is gone once the program starts again.
TEST(SaveFailures, TemporaryFilesOfAKilledRunAreRemovedAtTheNextStart)
{
    TTempFolder data;
    for (const char* f : {"MSFSVantrelFMX", "MSFSVantrelFMX/Flights", "MSFSVantrelFMX/Tracks"})
        ASSERT_EQ(::mkdir(data.File(f).c_str(), 0700), 0);
    const std::string leftovers[] = {data.File("MSFSVantrelFMX/settings.ini.tmp.Qq11Ww"),
                                     data.File("MSFSVantrelFMX/Flights/VT12_LFBO_LFPG.active.json.tmp.Ab12Cd"),
                                     data.File("MSFSVantrelFMX/Tracks/VT12_LFBO_LFPG.track.csv.tmp.Xy98Zw")};
    const timeval past[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    for (const std::string& f : leftovers) {
        TTempFolder::Write(f, "half");
        ASSERT_EQ(::utimes(f.c_str(), past), 0);
    }
    TCruise run(data.Path());
    for (const std::string& f : leftovers)
        EXPECT_FALSE(IsRegularFileNoLink(f)) << f;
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
    check(IsFlightActive(run.C().FlightState().Activity), "flight not active over the read-only folder");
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

// The file-size limit of a full disk holds for the whole process: each such flight runs in a child of
// its own, which exits with 0 when every check held.
void ExpectCleanExitInAChildProcess(int (*fly)(const std::string& folder, bool backgroundWrites), bool backgroundWrites)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TTempFolder data;
    EXPECT_EXIT(std::exit(fly(data.Path(), backgroundWrites)), ::testing::ExitedWithCode(0), "");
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
        TCruise run(folder, kCruiseScenario, backgroundWrites); // its scenario file is written before the disk fills up
        if (setrlimit(RLIMIT_FSIZE, &full) != 0)
            return 2;
        run.Run(60000);
        check(IsFlightActive(run.C().FlightState().Activity), "flight not active on the full disk");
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
        check(IsFlightActive(run.C().FlightState().Activity), "flight lost after space came back");
    }
    std::fputs(failures.c_str(), stderr);
    std::fflush(stderr);
    return failures.empty() ? 0 : 1;
}

TEST(SaveFailures, AFullDiskKeepsTheFlightAndCompletesTheFilesWhenSpaceComesBack)
{
    ExpectCleanExitInAChildProcess(FlyOnAFullDisk, false);
}

// The same with the files written on their own thread: its failures reach the status line once, and the
// files are complete once space came back.
TEST(SaveFailures, AFullDiskSeenByTheWriterThreadIsShownOnceAndRecovered)
{
    ExpectCleanExitInAChildProcess(FlyOnAFullDisk, true);
}

// The touchdown on a full disk: nothing of the end of the flight can be written, the flight is kept in
// memory, and once space comes back every file of its end is written, once.
int LandOnAFullDisk(const std::string& folder, bool backgroundWrites)
{
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return 2;
    const rlimit full{0, limit.rlim_max};
    std::string failures;
    const auto check = [&failures](bool ok, const char* what) {
        if (!ok)
            failures += std::string(what) + "\n";
    };
    const std::string flights = folder + "/MSFSVantrelFMX/Flights/";
    const auto logbookLines = [&flights]() {
        std::string text;
        return ReadUtf8Text(flights + "flight_history.csv", text) ? ReadLogbookRecords(text)
                                                                  : std::vector<TLogbookRecord>{};
    };
    {
        TCruise run(folder, kLandingScenario, backgroundWrites);
        const TFlightActivityState& a = run.C().FlightState().Activity;
        check(run.RunUntil([&a] { return IsFlightActive(a); }, 120000), "no flight started");
        if (setrlimit(RLIMIT_FSIZE, &full) != 0)
            return 2;
        check(run.RunUntil([&a] { return a.FFinishStarted; }, 600000), "no touchdown");
        run.Run(15000); // the bounces and the roll-out
        check(run.StatusesStartingWith(kLandingFinalizeErrorPrefix) == 1, "failure not shown exactly once");
        check(run.C().Counters().FlightsFinished == 0, "flight counted as finished on the full disk");
        check(logbookLines().empty(), "logbook line on the full disk");
        check(run.C().FlightState().Touchdown.FFigures.FTouchdownCount == 3, "bounces not counted");

        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 2;
        run.Run(6000);
        check(run.C().Counters().FlightsFinished == 1, "flight not finished once space came back");
        check(!IsFlightActive(run.C().FlightState().Activity), "flight still active once space came back");
        std::vector<TLogbookRecord> lines = logbookLines();
        check(lines.size() == 1, "not exactly one logbook line once space came back");
        if (lines.size() == 1)
            check(std::fabs(lines[0].Number(ELogbookColumn::LandingFpm) + 320) < 10, "not the first touchdown's rate");
        std::size_t summaries = 0, telemetry = 0, reports = 0;
        for (const auto& e : std::filesystem::directory_iterator(flights)) {
            const std::string name = e.path().filename().string();
            const auto endsWith = [&name](std::string_view tail) {
                return name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
            };
            if (endsWith(std::string(kKey) + ".json")) {
                std::string text;
                const auto summary =
                    ReadUtf8Text(e.path().string(), text) ? ReadFlightSummaryRecord(text) : std::nullopt;
                check(summary && summary->FLanding.FTouchdownCount == 3, "summary without the three touchdowns");
                ++summaries;
            }
            telemetry += endsWith("_telemetry.csv");
            reports += endsWith("_telemetry_report.html");
            check(!endsWith(".active.json") && !endsWith(".active_telemetry.csv") && !endsWith("_LIVE_report.html"),
                  "recovery or live file left behind");
        }
        check(summaries == 1 && telemetry == 1 && reports == 1, "final files missing once space came back");

        run.Run(20000);
        run.C().Shutdown();
        check(logbookLines().size() == 1, "logbook line written twice");
    }
    std::fputs(failures.c_str(), stderr);
    std::fflush(stderr);
    return failures.empty() ? 0 : 1;
}

// The data folder is out of the way at the touchdown (a file stands at its name): the end of the flight is
// recorded once the folder is back.
TEST(SaveFailures, ATouchdownWithTheDataFolderInTheWayIsRecordedOnceItIsBack)
{
    TTempFolder data;
    TCruise run(data.Path(), kLandingScenario);
    const TFlightActivityState& a = run.C().FlightState().Activity;
    ASSERT_TRUE(run.RunUntil([&a] { return IsFlightActive(a); }, 120000));
    const std::string folder = data.File("MSFSVantrelFMX"), aside = data.File("aside");
    ASSERT_EQ(::rename(folder.c_str(), aside.c_str()), 0);
    TTempFolder::Write(folder, "in the way");
    ASSERT_TRUE(run.RunUntil([&a] { return a.FFinishStarted; }, 600000));
    run.Run(15000);
    EXPECT_EQ(run.C().Counters().FlightsFinished, 0);
    EXPECT_TRUE(IsFlightActive(a));

    ASSERT_EQ(::unlink(folder.c_str()), 0);
    ASSERT_EQ(::rename(aside.c_str(), folder.c_str()), 0);
    run.Run(6000);
    EXPECT_EQ(run.C().Counters().FlightsFinished, 1);
    EXPECT_FALSE(IsFlightActive(a));
    std::string text;
    ASSERT_TRUE(ReadUtf8Text(folder + "/Flights/flight_history.csv", text));
    EXPECT_EQ(ReadLogbookRecords(text).size(), 1u);
    EXPECT_FALSE(IsRegularFileNoLink(folder + "/Flights/" + kKey + ".active.json"));
}

TEST(SaveFailures, ATouchdownOnAFullDiskIsRecordedWholeWhenSpaceComesBack)
{
    ExpectCleanExitInAChildProcess(LandOnAFullDisk, false);
}

// The same with the files written on their own thread, as in the window.
TEST(SaveFailures, ATouchdownOnAFullDiskSeenByTheWriterThreadIsRecordedWholeWhenSpaceComesBack)
{
    ExpectCleanExitInAChildProcess(LandOnAFullDisk, true);
}

} // namespace vantrel::test
