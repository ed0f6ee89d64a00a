/*
 * Checks the flight track recorder. It covers which positions are valid, which ones count as near
 * duplicates, the pending buffer used before a flight key exists, and which appended points are
 * kept by distance and by turn. It also covers even thinning when the list is full, saving to
 * Tracks/<key>.track.csv by append or by full rewrite, and parsing and loading that file. Finally
 * it covers moving pending points into the track, the reset, delete and discard operations, and
 * the track call text. Each free function reads and updates one TTrackState, whose key, point
 * lists, dirty flag and last save tick they share.
 */
#include "RecordsTestSupport.h"

#include "platform/Environment.h"
#include "records/FlightFiles.h"
#include "records/TrackRecorder.h"
#include "util/Errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vantrel;
using test::At;

namespace {

// Renders points through std::to_string with six decimals, so lists compare as one string.
std::string Points(const TTrackPointList& list)
{
    std::string r;
    for (const auto& p : list)
        r += "(" + std::to_string(p.Latitude) + "," + std::to_string(p.Longitude) + ")";
    return r;
}

TAircraftSample Heading(double lat, double lon, double heading)
{
    TAircraftSample s = At(lat, lon);
    s.Heading = heading;
    return s;
}

// The default last save tick of 1000 is the base that the five-second save tests measure from.
TTrackState Keyed(const std::string& key, uint64_t lastSave = 1000)
{
    TTrackState t;
    t.FTrackFlightKey = key;
    t.FLastTrackSaveTick = lastSave;
    return t;
}

} // namespace

TEST(TrackRecorder, ValidPositions)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double Lat, Lon;
        bool Valid;
    } cases[] = {
        {0, 0, false},   {0.0000005, 10, true}, {0.000001, -0.000001, false}, {0.0000011, 0, true},
        {90, 180, true}, {-90, -180, true},     {90.0000001, 0, false},       {0, -180.0000001, false},
        {nan, 2, false}, {48, inf, false},      {48.85, 2.35, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidTrackPosition(c.Lat, c.Lon), c.Valid) << c.Lat << "," << c.Lon;
}

// An offset of 0.00004 on both axes is a duplicate, but 0.00006 on one axis is not, whatever the
// other axis holds. An empty list has no duplicates.
TEST(TrackRecorder, NearDuplicates)
{
    const TTrackPointList one{{48, 2}};
    const struct {
        double DLat, DLon;
        bool Duplicate;
    } cases[] = {{0.00004, 0.00006, false},
                 {0.00004, 0.00004, true},
                 {-0.00004, -0.00004, true},
                 {0.00006, 0, false},
                 {0, 0, true}};
    for (const auto& c : cases)
        EXPECT_EQ(IsNearDuplicateTrackPoint(one, 48 + c.DLat, 2 + c.DLon), c.Duplicate) << c.DLat << "," << c.DLon;
    EXPECT_FALSE(IsNearDuplicateTrackPoint({}, 48, 2));
}

// Buffering drops near duplicates and null positions. Without a key, an append returns false and
// adds nothing. Once a key is set, buffering ignores new points.
TEST(TrackRecorder, PendingOnlyWhileNoKey)
{
    TTrackState t;
    BufferPendingTrackPoint(t, At(48, 2));
    BufferPendingTrackPoint(t, At(48.00001, 2.00001)); // near duplicate
    BufferPendingTrackPoint(t, At(0, 0));              // null position
    BufferPendingTrackPoint(t, At(48.1, 2.1));
    EXPECT_EQ(t.FPendingTrackPoints.size(), 2u);
    EXPECT_FALSE(AppendTrackPoint(t, At(49, 3), 99999)); // no key: nothing in the track
    EXPECT_TRUE(t.FTrackPoints.empty());
    t.FTrackFlightKey = "K";
    BufferPendingTrackPoint(t, At(50, 4));
    EXPECT_EQ(t.FPendingTrackPoints.size(), 2u);
}

// The pending list drops its oldest point when full, keeping the latest kMaxTrackPoints. The key
// is cleared on each pass because buffering ignores points while a key is set.
TEST(TrackRecorder, BoundedLists)
{
    test::TDataFolder data;
    TTrackState t = Keyed("K", 1000);
    for (std::size_t i = 0; i <= kMaxTrackPoints; ++i) {
        const double lat = 10 + double(i) * 0.0001;
        t.FTrackFlightKey.clear();
        BufferPendingTrackPoint(t, At(lat, 20));
    }
    ASSERT_EQ(t.FPendingTrackPoints.size(), kMaxTrackPoints);
    EXPECT_DOUBLE_EQ(t.FPendingTrackPoints.front().Latitude, 10.0001); // the first one went

    // The track is thinned evenly instead: it still starts where the flight did.
    t.FTrackFlightKey = "K";
    // Steps of 0.001 degree are short, so alternating headings of 0 and 10 make each point a turn
    // that is kept. The overflowing append thins the list to every second point, indices 0, 2, 4
    // and so on, up to kMaxTrackPoints, which gives kMaxTrackPoints / 2 + 1 points.
    for (std::size_t i = 0; i <= kMaxTrackPoints; ++i)
        ASSERT_TRUE(AppendTrackPoint(t, Heading(-25 + double(i) * 0.001, 20, double(i % 2) * 10), 1000)) << i;
    ASSERT_EQ(t.FTrackPoints.size(), kMaxTrackPoints / 2 + 1);
    EXPECT_DOUBLE_EQ(t.FTrackPoints.front().Latitude, -25);
    EXPECT_DOUBLE_EQ(t.FTrackPoints[1].Latitude, -25 + 2 * 0.001);
    EXPECT_DOUBLE_EQ(t.FTrackPoints.back().Latitude, -25 + double(kMaxTrackPoints) * 0.001);
}

// Steps under 0.02 NM are never kept. A short step is kept only with a turn: 1 degree is not
// enough, while 2.5 or 3 degrees in either direction is. Headings are compared modulo 360, so 450
// equals 90. A 0.6 NM step is kept even with no turn.
TEST(TrackRecorder, PointsFollowDistanceAndTurn)
{
    // From (48, 2) heading 90: 0.001 degree of latitude is 0.06 NM, 0.01 is 0.6 NM.
    const struct {
        double Lat, Heading;
        bool Kept;
    } cases[] = {
        {48.0002, 0, false},  // under 0.02 NM, even with a turn
        {48.001, 91, false},  // short and straight
        {48.001, 92.5, true}, // short with a turn
        {48.001, 87, true},   // the other way
        {48.001, 450, false}, // same heading, another turn of the dial
        {48.01, 90, true},    // a long step
    };
    for (const auto& c : cases) {
        TTrackState t = Keyed("K", 1000);
        ASSERT_TRUE(AppendTrackPoint(t, Heading(48, 2, 90), 1000)); // the first point always
        EXPECT_EQ(AppendTrackPoint(t, Heading(c.Lat, 2, c.Heading), 1000), c.Kept) << c.Lat << " " << c.Heading;
    }
}

// A save is due 5000 ms after the last one. At 5999 only 4999 ms have passed, so the point waits,
// marked dirty. The rejected duplicate at 7000 does not trigger the due save, but the kept point
// at 7000 does: both points are written, the dirty flag is cleared and the save tick is recorded.
// At 11999 only 4999 ms have passed again.
TEST(TrackRecorder, AppendSavesEveryFiveSeconds)
{
    test::TDataFolder data;
    TTrackState t = Keyed("K", 1000);
    const std::string file = data.Tracks("K.track.csv");
    EXPECT_TRUE(AppendTrackPoint(t, At(48, 2), 5999)); // 4999 ms after the last save
    EXPECT_TRUE(t.FTrackDirty);
    EXPECT_FALSE(FileExists(file));
    EXPECT_FALSE(AppendTrackPoint(t, At(48, 2), 7000)); // near duplicate: not even a due save
    EXPECT_FALSE(FileExists(file));
    EXPECT_TRUE(AppendTrackPoint(t, At(48.01, 2), 7000));
    EXPECT_FALSE(t.FTrackDirty);
    EXPECT_EQ(t.FLastTrackSaveTick, 7000u);
    EXPECT_EQ(test::ReadAll(file), "\xEF\xBB\xBF"
                                   "48,2\r\n48.01,2\r\n");
    EXPECT_TRUE(AppendTrackPoint(t, At(48.02, 2), 11999));
    EXPECT_TRUE(t.FTrackDirty); // written by the next qualifying append, a switch, a disconnection...
    EXPECT_EQ(test::ReadAll(file), "\xEF\xBB\xBF"
                                   "48,2\r\n48.01,2\r\n");
}

// Steps of 0.0004 degree with alternating headings keep every point, so the list fills and is
// thinned during the run. After each explicit save, the file must equal FormatTrackFileText of the
// current list. SaveTrackFile may return false when an append has already saved and nothing is
// dirty.
TEST(TrackRecorder, SavesAppendAndRewriteOnlyWhenNeeded)
{
    // Saves append the new points and rewrite the file after a thinning: the file must always be
    // exactly the whole track.
    test::TDataFolder data;
    TTrackState t = Keyed("K", 0);
    const std::string file = data.Tracks("K.track.csv");
    uint64_t now = 0;
    for (std::size_t i = 0; i < kMaxTrackPoints + 12000; ++i) {
        now += 100;
        ASSERT_TRUE(AppendTrackPoint(t, Heading(10 + double(i) * 0.0004, 20, double(i % 2) * 10), now));
        if (i % 9000 == 0 || i + 1 == kMaxTrackPoints + 12000) {
            ASSERT_TRUE(SaveTrackFile(t, now) || !t.FTrackDirty);
            ASSERT_EQ(test::ReadAll(file), FormatTrackFileText(t.FTrackPoints)) << i;
        }
    }
    ASSERT_LE(t.FTrackPoints.size(), kMaxTrackPoints);
    EXPECT_DOUBLE_EQ(t.FTrackPoints.front().Latitude, 10);

    // The file changed behind our back: the save rewrites it whole instead of appending.
    test::WriteAll(file, "\xEF\xBB\xBF"
                         "1,1\r\n");
    // The file no longer matches what was last written, so this save rewrites it whole.
    ASSERT_TRUE(AppendTrackPoint(t, At(40, 40), now));
    ASSERT_TRUE(SaveTrackFile(t, now));
    EXPECT_EQ(test::ReadAll(file), FormatTrackFileText(t.FTrackPoints));

    // The list replaced in place (a load, a test, another flight): the next save starts over.
    t.FTrackPoints = {{1, 1}, {0, 0}, {2, 2}};
    // The replaced list is saved from scratch, and the invalid (0,0) point is left out of the
    // file.
    t.FTrackDirty = true;
    ASSERT_TRUE(SaveTrackFile(t, now));
    EXPECT_EQ(test::ReadAll(file), "\xEF\xBB\xBF"
                                   "1,1\r\n2,2\r\n");
}

// LoadTrackFile drops a last line that has no line end, although ParseTrackFileText alone keeps
// such a line. The next save then rewrites the file rather than appending after the torn bytes. A
// tick of 99999 makes that save due at once.
TEST(TrackRecorder, TornLastLineIsDroppedThenRewritten)
{
    test::TDataFolder data;
    const std::string file = data.Tracks("K.track.csv");
    test::WriteAll(file, "\xEF\xBB\xBF"
                         "48,2\r\n49,3\r\n50,4"); // a kill during an append
    TTrackState t = Keyed("K");
    LoadTrackFile(t, "K");
    EXPECT_EQ(Points(t.FTrackPoints), "(48.000000,2.000000)(49.000000,3.000000)");
    ASSERT_TRUE(AppendTrackPoint(t, At(51, 5), 99999));
    EXPECT_EQ(test::ReadAll(file), "\xEF\xBB\xBF"
                                   "48,2\r\n49,3\r\n51,5\r\n");
    // A whole file takes the next points as an append.
    TTrackState again = Keyed("K");
    LoadTrackFile(again, "K");
    ASSERT_TRUE(AppendTrackPoint(again, At(52, 6), 99999));
    EXPECT_EQ(test::ReadAll(file), "\xEF\xBB\xBF"
                                   "48,2\r\n49,3\r\n51,5\r\n52,6\r\n");
}

// A save needs the dirty flag, at least one point and a key. It skips (0,0) and writes numbers in
// their shortest form with an E exponent, such as 1E-5. It stores the given tick as the last save
// tick.
TEST(TrackRecorder, SaveRules)
{
    test::TDataFolder data;
    TTrackState t = Keyed("K");
    t.FTrackPoints = {{48.5, -3.25}, {0, 0}, {1e-5, 120}, {-12.125, 1e-7}};
    EXPECT_FALSE(SaveTrackFile(t, 5)); // not dirty
    t.FTrackDirty = true;
    EXPECT_TRUE(SaveTrackFile(t, 5));
    EXPECT_EQ(test::ReadAll(data.Tracks("K.track.csv")), "\xEF\xBB\xBF"
                                                         "48.5,-3.25\r\n1E-5,120\r\n-12.125,1E-7\r\n");
    EXPECT_EQ(t.FLastTrackSaveTick, 5u);

    TTrackState empty = Keyed("E");
    empty.FTrackDirty = true;
    EXPECT_FALSE(SaveTrackFile(empty, 5)); // no point
    EXPECT_FALSE(FileExists(data.Tracks("E.track.csv")));
    TTrackState noKey;
    noKey.FTrackDirty = true;
    noKey.FTrackPoints = {{1, 1}};
    EXPECT_FALSE(SaveTrackFile(noKey, 5));

    // A folder with the file's name makes the write fail with EVantrelError, and the points stay
    // marked dirty.
    std::filesystem::create_directories(data.Tracks("F.track.csv")); // a folder in the way
    TTrackState blocked = Keyed("F");
    blocked.FTrackDirty = true;
    blocked.FTrackPoints = {{1, 1}};
    EXPECT_THROW(SaveTrackFile(blocked, 5), EVantrelError);
    EXPECT_TRUE(blocked.FTrackDirty);
}

// Parsing skips a byte-order mark and keeps the first two comma-separated parts, so "48,85,2,35"
// becomes (48,85). Spaces around numbers, a leading '+' and exponents are accepted, and CR, LF and
// CRLF all end a line. Lines are dropped when they have empty parts, null or out-of-range
// positions, NaN, infinity, hex, overflow, semicolons, doubled signs or doubled dots. Duplicates
// are kept.
TEST(TrackRecorder, ParseLines)
{
    const struct {
        const char* Text;
        const char* Points;
    } cases[] = {
        {"\xEF\xBB\xBF"
         "48.5,2.25\r\n",
         "(48.500000,2.250000)"},
        {"48.5,2.25,1000,x\n", "(48.500000,2.250000)"},       // further parts ignored
        {"abc,2\r\n48,85,2,35\r\n", "(48.000000,85.000000)"}, // decimal comma: first two parts
        {"48.5\r\n;\r\n\r\n,\r\n48.5,\r\n", ""},              // too few parts or empty parts
        {"1E-5,120\r\n-1.5e1,+3\r\n", "(0.000010,120.000000)(-15.000000,3.000000)"},
        {" 48 , 2 \r\n", "(48.000000,2.000000)"},
        {"0,0\r\n91,0\r\nnan,1\r\ninf,2\r\n0x1p3,2\r\n1e400,2\r\n", ""},
        {"48,2\r\n48,2\r\n", "(48.000000,2.000000)(48.000000,2.000000)"}, // no duplicate test on load
        {"48,2\r49,3\n50,4", "(48.000000,2.000000)(49.000000,3.000000)(50.000000,4.000000)"},
        {"48;2\r\n--1,2\r\n+-1,2\r\n1..2,3\r\n", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Points(ParseTrackFileText(c.Text)), c.Points) << c.Text;
}

// A load replaces the whole list. A missing file or an empty key leaves it empty.
TEST(TrackRecorder, LoadReplacesTheTrack)
{
    test::TDataFolder data;
    TTrackState t = Keyed("K");
    t.FTrackPoints = {{1, 1}};
    test::WriteAll(data.Tracks("K.track.csv"), "\xEF\xBB\xBF"
                                               "48,2\r\n49,3\r\n");
    LoadTrackFile(t, "K");
    EXPECT_EQ(Points(t.FTrackPoints), "(48.000000,2.000000)(49.000000,3.000000)");
    LoadTrackFile(t, "MISSING");
    EXPECT_TRUE(t.FTrackPoints.empty());
    t.FTrackPoints = {{1, 1}};
    LoadTrackFile(t, "");
    EXPECT_TRUE(t.FTrackPoints.empty());
}

// Saved values read back equal within EXPECT_DOUBLE_EQ tolerance, including 1e-5 and coordinates
// with many digits.
TEST(TrackRecorder, SaveAndLoadRoundTrip)
{
    test::TDataFolder data;
    TTrackState t = Keyed("K");
    t.FTrackPoints = {
        {48.858844, 2.294351}, {-33.8688197, 151.2092955}, {0.00001, -0.00002}, {89.999999999999, -179.5}};
    t.FTrackDirty = true;
    SaveTrackFile(t, 1);
    TTrackState back;
    LoadTrackFile(back, "K");
    ASSERT_EQ(back.FTrackPoints.size(), t.FTrackPoints.size());
    for (std::size_t i = 0; i < t.FTrackPoints.size(); ++i) {
        EXPECT_DOUBLE_EQ(back.FTrackPoints[i].Latitude, t.FTrackPoints[i].Latitude);
        EXPECT_DOUBLE_EQ(back.FTrackPoints[i].Longitude, t.FTrackPoints[i].Longitude);
    }
}

// Pending points are appended after the track, skipping invalid ones and near duplicates of the
// last point. The dirty flag is set only when something was added. In every case the pending list
// is emptied and the given tick is stored as the last save.
TEST(TrackRecorder, MovePendingPointsIn)
{
    const struct {
        const char* Name;
        TTrackPointList Track, Pending;
        const char* Result;
        bool Dirty;
    } cases[] = {
        {"file then pending",
         {{48, 2}},
         {{48.00001, 2.00001}, {48.1, 2.1}, {48.2, 2.2}},
         "(48.000000,2.000000)(48.100000,2.100000)(48.200000,2.200000)",
         true},
        {"no pending", {{48, 2}}, {}, "(48.000000,2.000000)", false},
        {"only duplicates and invalid", {{48, 2}}, {{48, 2}, {0, 0}}, "(48.000000,2.000000)", false},
        {"empty track", {}, {{1, 1}, {1, 1}}, "(1.000000,1.000000)", true},
    };
    for (const auto& c : cases) {
        TTrackState t = Keyed("K");
        t.FTrackPoints = c.Track;
        t.FPendingTrackPoints = c.Pending;
        MovePendingTrackPoints(t, 4242);
        EXPECT_EQ(Points(t.FTrackPoints), c.Result) << c.Name;
        EXPECT_EQ(t.FTrackDirty, c.Dirty) << c.Name;
        EXPECT_TRUE(t.FPendingTrackPoints.empty());
        EXPECT_EQ(t.FLastTrackSaveTick, 4242u);
    }
}

// A route change saves a dirty track first, then clears the key, both lists and the dirty flag.
// With no key, the pending points stay. DeleteTrack removes the file but keeps the key.
// DiscardTrackForPauseAbort removes the file and the track points but keeps the pending points.
TEST(TrackRecorder, RouteChangeDeleteAndPauseAbort)
{
    test::TDataFolder data;
    TTrackState t = Keyed("K");
    t.FTrackPoints = {{48, 2}};
    t.FPendingTrackPoints = {{47, 1}};
    t.FTrackDirty = true;
    ResetTrackForRouteChange(t, 50);
    EXPECT_EQ(test::ReadAll(data.Tracks("K.track.csv")), "\xEF\xBB\xBF"
                                                         "48,2\r\n"); // saved first
    EXPECT_TRUE(t.FTrackFlightKey.empty());
    EXPECT_TRUE(t.FTrackPoints.empty());
    EXPECT_TRUE(t.FPendingTrackPoints.empty());
    EXPECT_FALSE(t.FTrackDirty);

    TTrackState unkeyed;
    unkeyed.FPendingTrackPoints = {{47, 1}};
    ResetTrackForRouteChange(unkeyed, 50);
    EXPECT_EQ(unkeyed.FPendingTrackPoints.size(), 1u); // no key was in force: the pending points stay

    t = Keyed("K");
    t.FTrackPoints = {{48, 2}};
    t.FPendingTrackPoints = {{47, 1}};
    t.FTrackDirty = true;
    DeleteTrack(t, 77);
    EXPECT_FALSE(FileExists(data.Tracks("K.track.csv")));
    EXPECT_EQ(t.FTrackFlightKey, "K");
    EXPECT_TRUE(t.FTrackPoints.empty() && t.FPendingTrackPoints.empty());
    EXPECT_FALSE(t.FTrackDirty);
    EXPECT_EQ(t.FLastTrackSaveTick, 77u);

    test::WriteAll(data.Tracks("P.track.csv"), "48,2\r\n");
    TTrackState p = Keyed("P");
    p.FTrackPoints = {{48, 2}};
    p.FPendingTrackPoints = {{47, 1}};
    DiscardTrackForPauseAbort(p);
    EXPECT_FALSE(FileExists(data.Tracks("P.track.csv")));
    EXPECT_TRUE(p.FTrackPoints.empty());
    EXPECT_EQ(p.FPendingTrackPoints.size(), 1u);
}

// Invalid points are left out of the call, and numbers use the same shortest form as the track
// file, such as -1E-5.
TEST(TrackRecorder, AircraftTrackCall)
{
    EXPECT_EQ(BuildAircraftTrackCall({}), "setAircraftTrack([]);");
    EXPECT_EQ(BuildAircraftTrackCall({{0, 0}, {91, 1}}), "setAircraftTrack([]);");
    EXPECT_EQ(BuildAircraftTrackCall({{48.5, 2.25}, {0, 0}, {-0.00001, 170}, {12, -1.5}}),
              "setAircraftTrack([[48.5,2.25],[-1E-5,170],[12,-1.5]]);");
}
