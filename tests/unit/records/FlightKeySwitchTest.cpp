/*
 * Checks TFlightKeyTracker::UpdateFlightKey. On a new key it saves the old track to its file,
 * calls the IFlightKeySwitchSteps hooks in order and loads the new key's track file.
 * TRecordingSteps logs each hook with the track's key, point count and dirty flag at that moment.
 * The log therefore shows both the order of the steps and how far the track has changed when each
 * one runs. Its load step can also place a route into an empty route cache, standing in for a
 * route read back with the record.
 */
#include "RecordsTestSupport.h"

#include "platform/Environment.h"
#include "records/FlightKeySwitch.h"

#include <gtest/gtest.h>

using namespace vantrel;
using test::Sample;

namespace {

// Records each step with what the track looked like when it ran.
class TRecordingSteps final : public IFlightKeySwitchSteps {
public:
    // Holds references, so the track and route must outlive the steps object.
    explicit TRecordingSteps(const TTrackState& track, TRouteCacheState& route) : FTrack(track), FRoute(route) {}
    void SaveActiveFlightState() override { Log += "save-state[" + FTrack.FTrackFlightKey + "];"; }
    void LoadActiveFlightState(const std::string& key) override
    {
        // Logs both the key asked for and the track's key; the expected log shows the track
        // already switched when loading runs.
        Log += "load-state[" + key + "," + FTrack.FTrackFlightKey + "];";
        // Fills only an empty route, so a route already held is kept.
        if (!RouteFromRecord.empty() && FRoute.FLastEfbRouteJson.empty())
            FRoute.FLastEfbRouteJson = RouteFromRecord;
    }
    void SendEfbRoute(const std::string& routeJson) override { Log += "efb-route[" + routeJson + "];"; }
    void SendAircraftTrack() override
    {
        Log += "track[" + std::to_string(FTrack.FTrackPoints.size()) + "," + (FTrack.FTrackDirty ? "dirty" : "clean") +
               "];";
    }

    std::string Log;
    std::string RouteFromRecord;

private:
    const TTrackState& FTrack;
    TRouteCacheState& FRoute;
};

} // namespace

TEST(FlightKeySwitch, SwitchRunsTheStepsInOrder)
{
    test::TDataFolder data;
    // The file starts with a UTF-8 byte order mark and has two CRLF-terminated points.
    test::WriteAll(data.Tracks("AF77_LFPG_EGLL.track.csv"), "\xEF\xBB\xBF"
                                                            "49,2.5\r\n49.1,2.6\r\n");
    TTrackState track;
    track.FTrackFlightKey = "OLD_A_B";
    track.FTrackPoints = {{40, 1}};
    track.FTrackDirty = true;
    // 49.1,2.60001 counts as a duplicate of the file's 49.1,2.6, so only 49.2,2.7 is added, giving
    // 3 points.
    track.FPendingTrackPoints = {{49.1, 2.60001}, {49.2, 2.7}};
    TRouteCacheState route;
    route.FCurrentEfbDeparture = "LFPG";
    route.FCurrentEfbDestination = "EGLL";
    TRecordingSteps steps(track, route);
    steps.RouteFromRecord = "{\"r\":1}";
    TFlightKeyTracker tracker;

    // The EFB route wins over the sample's XXXX/YYYY, and the number is uppercased, giving
    // AF77_LFPG_EGLL.
    EXPECT_TRUE(tracker.UpdateFlightKey(Sample("af77", "XXXX", "YYYY"), route, track, 9000, steps));
    // Save sees the old key, and the EFB route step sends the route that loading filled in. The
    // track is sent with 3 points and still dirty, because of the added pending point.
    EXPECT_EQ(steps.Log,
              "save-state[OLD_A_B];load-state[AF77_LFPG_EGLL,AF77_LFPG_EGLL];efb-route[{\"r\":1}];track[3,dirty];");
    // The old track is written with the same byte order mark and CRLF layout as the file read.
    EXPECT_EQ(test::ReadAll(data.Tracks("OLD_A_B.track.csv")), "\xEF\xBB\xBF"
                                                               "40,1\r\n"); // old track saved
    EXPECT_EQ(track.FTrackFlightKey, "AF77_LFPG_EGLL");
    ASSERT_EQ(track.FTrackPoints.size(), 3u); // file points, then the pending points that are no duplicates
    EXPECT_EQ(track.FTrackPoints[2].Latitude, 49.2);
    EXPECT_TRUE(track.FPendingTrackPoints.empty());
    // The switch tick 9000 becomes the last track save time.
    EXPECT_EQ(track.FLastTrackSaveTick, 9000u);

    // Same key in another case: no switch, nothing runs.
    steps.Log.clear();
    // Lowercase airports give the same key up to case, and keys compare without case, so no switch
    // happens.
    route.FCurrentEfbDeparture = "lfpg";
    EXPECT_FALSE(tracker.UpdateFlightKey(Sample("AF77", "", ""), route, track, 9500, steps));
    EXPECT_EQ(steps.Log, "");
}

TEST(FlightKeySwitch, NoKeyNoSwitch)
{
    test::TDataFolder data;
    TTrackState track;
    TRouteCacheState route;
    TRecordingSteps steps(track, route);
    TFlightKeyTracker tracker;
    // No destination in the sample or the route, so no key is built and nothing changes.
    EXPECT_FALSE(tracker.UpdateFlightKey(Sample("AF77", "LFPG", ""), route, track, 1, steps));
    EXPECT_EQ(steps.Log, "");
    EXPECT_TRUE(track.FTrackFlightKey.empty());
    EXPECT_EQ(tracker.LastBuiltKey(), "");
}

TEST(FlightKeySwitch, KeyWithFileAndNoPendingPointsStaysClean)
{
    test::TDataFolder data;
    test::WriteAll(data.Tracks("AF1_A_B.track.csv"), "48,2\r\n");
    TTrackState track;
    TRouteCacheState route;
    TRecordingSteps steps(track, route);
    TFlightKeyTracker tracker;
    EXPECT_TRUE(tracker.UpdateFlightKey(Sample("AF1", "A", "B"), route, track, 100, steps));
    // Save runs even with no key held yet. No EFB route is sent because the cache stays empty.
    EXPECT_EQ(steps.Log, "save-state[];load-state[AF1_A_B,AF1_A_B];track[1,clean];"); // no route: not sent
    // Clean, because every point came from the file and none was pending.
    EXPECT_FALSE(track.FTrackDirty);
}
