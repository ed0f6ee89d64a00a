/*
 * Checks the FlightFiles path helpers against the Path() of a TDataFolder. Each name must land
 * under MSFSVantrelFMX/Flights or MSFSVantrelFMX/Tracks, and asking for a path recreates a deleted
 * folder. A folder that cannot be created, or a key that would lead out of the folder, raises
 * EVantrelError. DeleteFileIfPresent must report success whether or not the file exists.
 */
#include "RecordsTestSupport.h"

#include "platform/Environment.h"
#include "platform/TextFile.h"
#include "records/FlightFiles.h"
#include "util/Errors.h"

#include <gtest/gtest.h>

using namespace vantrel;

TEST(FlightFiles, NamesUnderTheDataFolder)
{
    test::TDataFolder data;
    // Each wanted path is built from the Slashed root and compared to the Slashed result, so both
    // sides have the same form.
    const std::string flights = test::Slashed(data.Path()) + "/MSFSVantrelFMX/Flights/";
    const std::string tracks = test::Slashed(data.Path()) + "/MSFSVantrelFMX/Tracks/";
    // A table of got/want pairs, so a failing case prints both paths.
    const struct {
        std::string Got, Want;
    } cases[] = {
        {FlightsFolder(), flights},
        {TracksFolder(), tracks},
        {ActiveStatePath("AF77_LFPG_EGLL"), flights + "AF77_LFPG_EGLL.active.json"},
        {ActiveTelemetryPath("AF77_LFPG_EGLL"), flights + "AF77_LFPG_EGLL.active_telemetry.csv"},
        {LiveReportPath("AF77_LFPG_EGLL"), flights + "AF77_LFPG_EGLL_LIVE_report.html"},
        {TrackFilePath("AF77_LFPG_EGLL"), tracks + "AF77_LFPG_EGLL.track.csv"},
        {ActiveRouteCachePath(), flights + "active_route_cache.json"},
        {RouteProceduresCachePath(), flights + "active_route_procedures.json"},
        {FlightHistoryPath(), flights + "flight_history.csv"},
        {FlightFinishErrorLogPath(), flights + "flight_finish_errors.log"},
        {LandingFinalizeErrorLogPath(), flights + "landing_finalize_errors.log"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(test::Slashed(c.Got), c.Want);
    // No folder is made here, so building the names above must have created both folders.
    EXPECT_TRUE(DirectoryExists(flights));
    EXPECT_TRUE(DirectoryExists(tracks));
}

TEST(FlightFiles, FoldersComeBackWhenDeleted)
{
    test::TDataFolder data;
    // Removes the whole tree; asking for a track path alone must bring the Tracks folder back.
    std::filesystem::remove_all(data.Path() + "/MSFSVantrelFMX");
    const std::string path = TrackFilePath("K");
    EXPECT_TRUE(DirectoryExists(data.Path() + "/MSFSVantrelFMX/Tracks"));
    EXPECT_EQ(test::Slashed(path), test::Slashed(data.Path()) + "/MSFSVantrelFMX/Tracks/K.track.csv");
}

TEST(FlightFiles, FolderThatCannotBeCreatedRaises)
{
    test::TDataFolder data;
    // A file where the data folder should be.
    test::WriteAll(data.Path() + "/MSFSVantrelFMX", "x");
    // A plain file stands where the folder should go. Both the folder helper and a path helper
    // must raise instead of returning a name.
    EXPECT_THROW(FlightsFolder(), EVantrelError);
    EXPECT_THROW(ActiveStatePath("K"), EVantrelError);
}

TEST(FlightFiles, KeysCannotLeaveTheFolder)
{
    test::TDataFolder data;
    // Parent references and both slash kinds are rejected, and streaming the key names the case
    // that fails.
    for (const char* key : {"../x", "a/b", "a\\b", ".."})
        EXPECT_THROW(ActiveStatePath(key), EVantrelError) << key;
}

TEST(FlightFiles, DeleteFileIfPresent)
{
    test::TDataFolder data;
    const std::string f = data.Path() + "/f";
    test::WriteAll(f, "x");
    EXPECT_TRUE(DeleteFileIfPresent(f));
    EXPECT_FALSE(FileExists(f));
    // Still true when the file is already gone.
    EXPECT_TRUE(DeleteFileIfPresent(f)); // already gone
}
