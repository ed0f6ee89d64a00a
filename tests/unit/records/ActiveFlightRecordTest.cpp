/*
 * Tests the active flight record: the JSON document built from a TActiveFlightRecord, reading it
 * back, the rule for saving, loading a key's route cache and telemetry lines, and deleting a key's
 * files. Writes give a compact JSON object after a UTF-8 byte order mark, with members in a fixed
 * order. Reads accept only a JSON object and give each member that is absent, null or of the wrong
 * type its default. FullRecord supplies a record filled with known values, and TDataFolder
 * supplies the folder where a key's files are placed.
 */
#include "ActiveRecordSample.h"
#include "RecordsTestSupport.h"

#include "platform/Environment.h"
#include "records/ActiveFlightRecord.h"
#include "records/FlightFiles.h"
#include "records/TelemetryFormat.h"
#include "util/Errors.h"

#include <gtest/gtest.h>

using namespace vantrel;
using test::FullRecord;
using test::Time;

namespace {

// Compares two records through the documents they build, so every member the document carries
// counts and anything it leaves out does not.
void ExpectSameRecord(const TActiveFlightRecord& a, const TActiveFlightRecord& b)
{
    EXPECT_EQ(WriteCompactJson(BuildActiveFlightRecordDocument(a)),
              WriteCompactJson(BuildActiveFlightRecordDocument(b)));
}

} // namespace

TEST(ActiveFlightRecord, WrittenCompactWithBomInTableOrder)
{
    test::TDataFolder data;
    const std::string path = data.Path() + "/r.json";
    WriteActiveFlightRecord(path, FullRecord());
    const std::string bytes = test::ReadAll(path);
    ASSERT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    const std::string json = bytes.substr(3);
    EXPECT_EQ(json.find_first_of(" \r\n"), std::string::npos); // compact, and no raw control character
    // The object starts with key, active, the takeoff time as local ISO 8601 text with
    // milliseconds and offset, then distance. rfind from position 0 tests this prefix.
    EXPECT_EQ(json.rfind("{\"key\":\"AF77_LFPG_EGLL\",\"active\":true,"
                         "\"takeoff_local\":\"2024-05-17T14:03:09.250+02:00\",\"takeoff_estimated\":true,"
                         "\"distance_nm\":123.456,",
                         0),
              0u)
        << json;
    EXPECT_NE(json.find("\"remote_flight_id\":9876543210123,\"takeoff_weight_lbs\":151234.5,"
                        "\"efb_route_json\":\"{\\\"departure\\\":\\\"LFPG\\\",\\\"note\\\":\\\"\\u00e9\\\\n\\\"}\""),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"max_g\":1.62,\"min_g\":0.71,"), std::string::npos);
    EXPECT_NE(json.find("\"approach_armed\":true,\"saved_local\":\"2024-05-17T15:40:02.500+02:00\"}"),
              std::string::npos);

    // Every member, in the file's order.
    const auto doc = TJson::parse(json);
    std::string names;
    for (const auto& item : doc.items())
        names += item.key() + ",";
    EXPECT_EQ(names, "key,active,takeoff_local,takeoff_estimated,distance_nm,last_lat,last_lon,has_last_point,"
                     "last_landing_fpm,last_landing_score,takeoff_fuel_lbs,taxi_distance_nm,taxi_max_speed_kt,"
                     "taxi_duration_sec,takeoff_roll_distance_nm,takeoff_roll_duration_sec,rotation_ias_kt,"
                     "rotation_gs_kt,rotation_pitch_deg,rotation_bank_deg,rotation_flaps,takeoff_crosswind_kt,"
                     "initial_climb_max_vs,initial_climb_max_pitch,initial_climb_max_bank,takeoff_analysis_shown,"
                     "passengers,freight_kg,payload_kg,passenger_weight_kg,crew_weight_kg,unclassified_payload_kg,"
                     "passengers_estimated,remote_flight_id,takeoff_weight_lbs,efb_route_json,flight_plan_path,"
                     "efb_departure,efb_destination,approach_stable_1000,approach_stable_500,approach_checked_1000,"
                     "approach_checked_500,approach_score_1000,approach_score_500,approach_score_final,"
                     "approach_vs_1000,approach_ias_1000,approach_bank_1000,approach_gear_1000,approach_flaps_1000,"
                     "approach_vs_500,approach_ias_500,approach_bank_500,approach_gear_500,approach_flaps_500,"
                     "max_g,min_g,approach_armed,saved_local,");
}

TEST(ActiveFlightRecord, RoundTripKeepsEveryMember)
{
    test::TDataFolder data;
    const std::string path = data.Path() + "/r.json";
    const TActiveFlightRecord written = FullRecord();
    WriteActiveFlightRecord(path, written);
    TActiveFlightRecord read;
    ASSERT_EQ(ReadActiveFlightRecord(path, read), EActiveRecordRead::Loaded);
    EXPECT_EQ(read.FFlightMetricKey, ""); // written only
    TActiveFlightRecord expected = written;
    // The expected record drops the metric key because reading never fills it. Everything else
    // must survive the round trip.
    expected.FFlightMetricKey.clear();
    ExpectSameRecord(read, expected);
    ASSERT_TRUE(read.FTakeoffTime.has_value());
    // The takeoff time comes back with its milliseconds and its +02:00 offset intact.
    EXPECT_EQ(FormatIso8601Local(*read.FTakeoffTime), "2024-05-17T14:03:09.250+02:00");
}

// A record written before the approach arming and the save time were kept reads them as unknown.
TEST(ActiveFlightRecord, OlderRecordWithoutTheLaterMembersReadsTheirDefaults)
{
    TJson doc = BuildActiveFlightRecordDocument(FullRecord());
    doc.erase("approach_armed");
    doc.erase("saved_local");
    TActiveFlightRecord read;
    ReadActiveFlightRecordDocument(doc, read);
    // approach_armed defaults to false and saved_local to no value, while the members still
    // present read as usual.
    EXPECT_FALSE(read.FApproachArmed);
    EXPECT_FALSE(read.FSavedTime.has_value());
    EXPECT_DOUBLE_EQ(read.FFlightDistanceNm, 123.456);
}

TEST(ActiveFlightRecord, UnsetTakeoffTimeWritesEmptyText)
{
    TActiveFlightRecord r;
    // A record with no takeoff time writes an empty string.
    EXPECT_EQ(BuildActiveFlightRecordDocument(r)["takeoff_local"], "");
    r.FTakeoffTime = Time(1899, 12, 30, 0, 0, 0, 0, 0); // zero of the old date scale
    EXPECT_EQ(BuildActiveFlightRecordDocument(r)["takeoff_local"], "");
    r.FTakeoffTime = Time(2024, 1, 2, 3, 4, 5, 6, 0);
    // With offset 0 the time ends in Z rather than +00:00, and the seventh argument, 6, becomes
    // .006 milliseconds.
    EXPECT_EQ(BuildActiveFlightRecordDocument(r)["takeoff_local"], "2024-01-02T03:04:05.006Z");
}

// Damaged files: never a crash, nothing restored unless the text is a JSON object.
TEST(ActiveFlightRecord, DamagedFilesRestoreNothing)
{
    test::TDataFolder data;
    std::string full = "\xEF\xBB\xBF" + WriteCompactJson(BuildActiveFlightRecordDocument(FullRecord()));
    const struct {
        const char* Name;
        std::string Bytes;
    } cases[] = {
        {"empty", ""},
        {"bom only", "\xEF\xBB\xBF"},
        {"truncated", full.substr(0, full.size() / 2)},
        {"truncated by one", full.substr(0, full.size() - 1)},
        {"garbage", "\x01\xFF\xFE garbage {{{"},
        {"array", "[1,2,3]"},
        {"string", "\"active\""},
        {"null", "null"},
        {"invalid utf-8 inside a string", "{\"active\":true,\"efb_route_json\":\"\xC3\x28\"}"},
        {"deep nesting", std::string(100000, '[')},
    };
    // Each case starts from a full record, so an Invalid read must also reset the record to its
    // defaults rather than leave it partly filled.
    for (const auto& c : cases) {
        const std::string path = data.Path() + "/damaged.json";
        test::WriteAll(path, c.Bytes);
        TActiveFlightRecord r = FullRecord();
        EXPECT_EQ(ReadActiveFlightRecord(path, r), EActiveRecordRead::Invalid) << c.Name;
        ExpectSameRecord(r, TActiveFlightRecord{});
    }
    TActiveFlightRecord r = FullRecord();
    // A missing file gives Absent, which is distinct from Invalid, and it also resets the record.
    EXPECT_EQ(ReadActiveFlightRecord(data.Path() + "/missing.json", r), EActiveRecordRead::Absent);
    ExpectSameRecord(r, TActiveFlightRecord{});
}

// A hand-written record with absent, null and ill-typed members (tests/data/records).
TEST(ActiveFlightRecord, IllTypedMembersTakeTheirDefaults)
{
    TActiveFlightRecord r;
    // The read is still Loaded despite the bad members: an object is enough, and each bad member
    // falls back on its own.
    ASSERT_EQ(ReadActiveFlightRecord(VANTREL_TEST_DATA_DIR "/records/illtyped.active.json", r),
              EActiveRecordRead::Loaded);
    EXPECT_TRUE(r.FFlightActive);                      // a real Boolean
    EXPECT_FALSE(r.FTakeoffTime.has_value());          // "yesterday" does not parse
    EXPECT_FALSE(r.FTakeoffEstimated);                 // "true" as a string
    EXPECT_EQ(r.FFlightDistanceNm, 0);                 // "12.5" as a string
    EXPECT_EQ(r.FFlightLastLat, 48.5);                 // a number
    EXPECT_EQ(r.FFlightLastLon, 0);                    // null
    EXPECT_FALSE(r.FHasFlightDistancePoint);           // 1 is no Boolean
    EXPECT_EQ(r.FLanding.FLastLandingScore, 0);        // 3000000000 beyond 32 bits
    EXPECT_EQ(r.FTakeoff.FTaxiDurationSec, 0);         // 12.7 is no integer
    EXPECT_EQ(r.FTakeoff.FTakeoffRollDurationSec, 40); // 40.0 is
    EXPECT_EQ(r.FTransport.FTransportPassengers, -3);  // negative integers pass as they are
    EXPECT_EQ(r.FRemoteFlightId, 5000000000LL);        // 64 bits
    EXPECT_EQ(r.FLastEfbRouteJson, "");                // an object instead of a string
    EXPECT_EQ(r.FCurrentEfbDeparture, "lfpg");         // upper-cased only when applied
    EXPECT_TRUE(r.FApproach.FApproachStable1000);      // absent: true
    EXPECT_TRUE(r.FApproach.FApproachStable500);       // null: true
    EXPECT_EQ(r.FApproach.FApproachScore1000, 0);      // [] is no integer
    EXPECT_EQ(r.FMaxGForce, 1.0);                      // absent: 1.0
    EXPECT_EQ(r.FMinGForce, 1.0);                      // a string: 1.0
    EXPECT_EQ(r.FFlightMetricKey, "");                 // never read back
}

TEST(ActiveFlightRecord, SavedOnlyForAnActiveFlightUnderAKey)
{
    test::TDataFolder data;
    const struct {
        const char* Key;
        bool Active;
        bool Written;
    } cases[] = {{"K1", true, true}, {"K2", false, false}, {"", true, false}};
    for (const auto& c : cases) {
        TActiveFlightRecord r = FullRecord();
        r.FFlightMetricKey = c.Key;
        r.FFlightActive = c.Active;
        uint64_t lastSave = 7;
        // A save writes only when the flight is active and the key is not empty. lastSave takes
        // the given time, 12345, only when a file was written, and otherwise keeps 7.
        EXPECT_EQ(SaveActiveFlightState(r, 12345, lastSave), c.Written) << c.Key;
        EXPECT_EQ(lastSave, c.Written ? 12345u : 7u);
        // An empty key gives no file name to check.
        if (*c.Key) {
            EXPECT_EQ(FileExists(data.Flights(std::string(c.Key) + ".active.json")), c.Written);
        }
    }
}

TEST(ActiveFlightRecord, WriteFailureReachesTheCaller)
{
    test::TDataFolder data;
    // A folder sitting on the record's path makes the write fail. The EVantrelError reaches the
    // caller and lastSave stays 0, so a failed save does not count as done.
    std::filesystem::create_directories(data.Flights("K.active.json")); // a folder in the way
    TActiveFlightRecord r = FullRecord();
    r.FFlightMetricKey = "K";
    uint64_t lastSave = 0;
    EXPECT_THROW(SaveActiveFlightState(r, 1, lastSave), EVantrelError);
    EXPECT_EQ(lastSave, 0u);
}

TEST(ActiveFlightRecord, LoadRestoresRouteIntoEmptyFieldsAndTelemetryOfActiveFlight)
{
    test::TDataFolder data;
    TActiveFlightRecord saved = FullRecord();
    saved.FCurrentEfbDeparture = "lfpg"; // upper-cased when applied
    WriteActiveFlightRecord(ActiveStatePath("AF77_LFPG_EGLL"), saved);
    test::WriteAll(data.Flights("AF77_LFPG_EGLL.active_telemetry.csv"),
                   "\xEF\xBB\xBFTIME;lat;lon\r\n12:00:01;48;2\r\n12:00:02;48.1;2.1\r\n");

    TRouteCacheState route;
    route.FLastEfbRouteJson = "{\"held\":1}"; // a route already held stays
    TTelemetryLines telemetry{"stale"};
    TActiveFlightRecord r;
    // Loading by key reads both the record and the key's active_telemetry.csv. Only empty route
    // fields are filled, and the departure is upper-cased. The telemetry replaces whatever the
    // caller held, without the mark and the TIME header.
    ASSERT_EQ(LoadActiveFlightRecord("AF77_LFPG_EGLL", r, route, telemetry), EActiveRecordRead::Loaded);
    EXPECT_EQ(route.FLastEfbRouteJson, "{\"held\":1}");
    EXPECT_EQ(route.FLastFlightPlanPath, saved.FLastFlightPlanPath);
    EXPECT_EQ(route.FCurrentEfbDeparture, "LFPG");
    EXPECT_EQ(route.FCurrentEfbDestination, "EGLL");
    EXPECT_EQ(telemetry, (std::vector<std::string>{"12:00:01;48;2", "12:00:02;48.1;2.1"}));
    EXPECT_EQ(r.FTransport.FTransportPassengers, 174);
}

TEST(ActiveFlightRecord, InactiveRecordLoadsNoTelemetry)
{
    test::TDataFolder data;
    TActiveFlightRecord saved = FullRecord();
    saved.FFlightActive = false;
    WriteActiveFlightRecord(ActiveStatePath("K"), saved);
    test::WriteAll(data.Flights("K.active_telemetry.csv"), "time;a\r\nline\r\n");
    TRouteCacheState route;
    TTelemetryLines telemetry;
    TActiveFlightRecord r;
    // For an inactive record the telemetry file is not read, though the record itself loads and
    // the empty route cache takes the saved route.
    ASSERT_EQ(LoadActiveFlightRecord("K", r, route, telemetry), EActiveRecordRead::Loaded);
    EXPECT_TRUE(telemetry.empty());
    EXPECT_EQ(r.FApproach.FApproachScore1000, 91); // the measures come back all the same
    EXPECT_EQ(route.FLastEfbRouteJson, saved.FLastEfbRouteJson);
}

TEST(ActiveFlightRecord, TelemetryHeaderDroppedWhateverItsCase)
{
    test::TDataFolder data;
    const struct {
        std::string Text;
        std::vector<std::string> Lines;
    } cases[] = {
        {"time;x\r\na\r\n", {"a"}},
        {"TIME;X\r\na\r\n", {"a"}},
        {"\xEF\xBB\xBFTime;x\na\n", {"a"}},
        {"a\r\ntime;x\r\n", {"a", "time;x"}}, // only a first line is a header
        {"times;x\r\na\r\n", {"times;x", "a"}},
        // An append cut by a kill: every whole line stays, the torn one goes.
        {"time;x\r\na;1\r\nb;2\r\nc;3;48.7", {"a;1", "b;2"}},
        {"a;1\r\nb;2\r", {"a;1", "b;2"}},
        {std::string("a;1\r\n\0\0\0\r\n", 9), {"a;1"}}, // a block of NULs left by a power loss
        {"time;x\r\n\r\na;1\r\n  \r\n", {"a;1"}},       // blank lines are no samples
        {"", {}},
    };
    // Each call replaces "old" entirely. A first line beginning with time followed by ';', in any
    // case and after an optional mark, is dropped, while "times;x" is kept. A last line counts
    // only if it ends with a line break, a bare CR included.
    for (const auto& c : cases) {
        const std::string path = data.Path() + "/t.csv";
        test::WriteAll(path, c.Text);
        TTelemetryLines lines{"old"};
        EXPECT_TRUE(LoadActiveTelemetryLines(path, lines));
        EXPECT_EQ(lines, c.Lines) << c.Text;
    }
    TTelemetryLines lines{"old"};
    // A missing file returns false and still clears the lines.
    EXPECT_FALSE(LoadActiveTelemetryLines(data.Path() + "/missing.csv", lines));
    EXPECT_TRUE(lines.empty());
}

TEST(ActiveFlightRecord, DeleteActiveFilesOfAKey)
{
    test::TDataFolder data;
    for (const char* name : {"K.active.json", "K.active_telemetry.csv", "K_LIVE_report.html", "L.active.json"})
        test::WriteAll(data.Flights(name), "x");
    // DeleteLiveFiles removes a key's telemetry and live report but keeps its record.
    // DeleteActiveFiles then removes the record and leaves other keys' files alone.
    DeleteLiveFiles("K");
    EXPECT_TRUE(FileExists(data.Flights("K.active.json")));
    EXPECT_FALSE(FileExists(data.Flights("K.active_telemetry.csv")));
    EXPECT_FALSE(FileExists(data.Flights("K_LIVE_report.html")));
    DeleteActiveFiles("K");
    EXPECT_FALSE(FileExists(data.Flights("K.active.json")));
    EXPECT_TRUE(FileExists(data.Flights("L.active.json")));
    DeleteActiveFiles("K"); // nothing left: no error
}
