/*
 * Checks the route caches kept under the data folder's Flights directory: the two JSON documents
 * and their exact compact text, saving them only when there is something worth keeping, filling
 * missing departure and arrival procedures from the procedures cache, restoring the active route
 * for a matching aircraft, and deleting both files. Disk tests each own a test::TDataFolder, so
 * LOCALAPPDATA points at a fresh folder and the file names below resolve inside it. Noon pins the
 * save time, so whole documents can be compared as text. CacheText builds procedures cache text in
 * memory, and Age backdates a saved file.
 */
#include "RecordsTestSupport.h"

#include "platform/Environment.h"
#include "records/FlightFiles.h"
#include "records/RouteCache.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace vantrel;

namespace {

// A fixed local time at UTC+2. The expected documents show it as "2024-05-17T12:00:00.000+02:00",
// so the members left unset read as zero minutes, seconds and milliseconds.
TLocalDateTime Noon()
{
    TLocalDateTime t;
    t.Year = 2024, t.Month = 5, t.Day = 17, t.Hour = 12, t.UtcOffsetMinutes = 120;
    return t;
}

// Procedures cache text for the merge tests, built with key "K" and the given airports. The merge
// compares those airports with the route's own departure and destination.
std::string CacheText(const std::string& routeJson, const std::string& dep = "LFPG", const std::string& dest = "EGLL")
{
    TRouteCacheState s;
    s.FLastEfbRouteJson = routeJson;
    s.FCurrentEfbDeparture = dep;
    s.FCurrentEfbDestination = dest;
    return WriteCompactJson(BuildRouteProceduresCacheDocument(s, "K", Noon()));
}

// Moves the file's modification time back by age. A negative age puts it in the future, which the
// 48-hour test also covers.
void Age(const std::string& path, std::chrono::minutes age)
{
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - age);
}

} // namespace

TEST(RouteCache, ActiveCacheDocument)
{
    // Aggregate order is route JSON, departure, destination, then flight plan path, matching the
    // fields checked in the restore tests.
    TRouteCacheState s{"{\"a\":\"é\"}", "LFPG", "EGLL", "/p/f.pln"};
    const TAircraftSample sample = test::Sample(" af77 ", "X", "Y");
    EXPECT_EQ(
        WriteCompactJson(BuildActiveRouteCacheDocument(s, "AF77_LFPG_EGLL", &sample, Noon())),
        "{\"version\":\"2.42.8\",\"saved_at\":\"2024-05-17T12:00:00.000+02:00\",\"flight_key\":\"AF77_LFPG_EGLL\","
        "\"flight_number\":\"AF77\",\"departure\":\"LFPG\",\"destination\":\"EGLL\",\"flight_plan_path\":\"/p/f.pln\","
        "\"route_json\":\"{\\\"a\\\":\\\"\\u00e9\\\"}\"}");
    // With no sample the flight number is still written, as an empty string.
    EXPECT_EQ(BuildActiveRouteCacheDocument(s, "K", nullptr, Noon())["flight_number"], "");
    // The procedures document carries no flight number and no plan path, only the key, the
    // airports and the route.
    EXPECT_EQ(WriteCompactJson(BuildRouteProceduresCacheDocument(s, "K", Noon())),
              "{\"version\":\"2.42.10\",\"saved_at\":\"2024-05-17T12:00:00.000+02:00\",\"flight_key\":\"K\","
              "\"departure\":\"LFPG\",\"destination\":\"EGLL\",\"route_json\":\"{\\\"a\\\":\\\"\\u00e9\\\"}\"}");
}

// A route of only spaces and a line end counts as no route: the save returns false and creates no
// file.
TEST(RouteCache, SavedOnlyWithARoute)
{
    test::TDataFolder data;
    TRouteCacheState s;
    s.FLastEfbRouteJson = "  \r\n";
    EXPECT_FALSE(SaveActiveRouteCache(s, "K", nullptr, Noon()));
    EXPECT_FALSE(FileExists(data.Flights("active_route_cache.json")));
    s.FLastEfbRouteJson = "{}";
    EXPECT_TRUE(SaveActiveRouteCache(s, "K", nullptr, Noon()));
    // The saved file starts with a UTF-8 byte-order mark, directly followed by the JSON object.
    EXPECT_EQ(test::ReadAll(data.Flights("active_route_cache.json")).substr(0, 4), "\xEF\xBB\xBF{");
}

// CountRouteProcedureLegs adds the array lengths of sidLegs, starLegs and approachLegs: 2 + 1 + 3
// = 6 in the first case. A member that is not an array counts 0, and text that is not a JSON
// object gives -1. The procedures cache is written only when this count is above zero.
TEST(RouteCache, ProceduresCacheWrittenOnlyForARouteWithLegs)
{
    test::TDataFolder data;
    const struct {
        const char* Route;
        int Legs;
    } cases[] = {
        {"{\"sidLegs\":[1,2],\"starLegs\":[3],\"approachLegs\":[4,5,6]}", 6},
        {"{\"approachLegs\":[{}]}", 1},
        {"{\"sidLegs\":[],\"starLegs\":{},\"approachLegs\":\"x\"}", 0},
        {"{}", 0},
        {"[1]", -1},
        {"not json", -1},
        {"", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CountRouteProcedureLegs(c.Route), c.Legs) << c.Route;

    TRouteCacheState s;
    s.FLastEfbRouteJson = "{\"sidLegs\":[1]}";
    EXPECT_TRUE(SaveRouteProceduresCache(s, "K", Noon()));
    const std::string path = data.Flights("active_route_procedures.json");
    const std::string first = test::ReadAll(path);
    // A route with no legs, text that is not JSON, or an empty route each return false. The file
    // keeps the bytes of the last route that had legs.
    for (const char* poorer : {"{\"sidLegs\":[]}", "garbage", ""}) {
        s.FLastEfbRouteJson = poorer;
        EXPECT_FALSE(SaveRouteProceduresCache(s, "K", Noon())) << poorer;
        EXPECT_EQ(test::ReadAll(path), first); // the last route with legs stays
    }
}

// Members of the route that are missing or hold no real value are taken from the cache. They are
// appended after the route's own members, in the fixed order departureProcedure,
// departureRunwayNumber, sidLegs, starLegs, approachType, approachSuffix. An empty member such as
// "sidLegs":[] is removed, and the cached one is added at the end.
TEST(RouteCache, MergeFillsMissingProcedures)
{
    const std::string cached =
        "{\"departure\":\"LFPG\",\"destination\":\"EGLL\",\"departureProcedure\":\"OPALE1A\","
        "\"departureRunwayNumber\":9,\"sidLegs\":[{\"id\":\"OPALE\"}],\"approachType\":4,\"approachSuffix\":\"Z\","
        "\"starLegs\":[{\"id\":\"LAM\"}]}";
    const struct {
        const char* Name;
        const char* Route;
        // nullptr means the merge must return false and leave the route text untouched. Otherwise
        // it returns true even when, as in the second and fourth cases, the text comes back
        // unchanged.
        const char* Merged; // nullptr: unchanged
    } cases[] = {
        {"empty legs filled, appended last", "{\"departure\":\"LFPG\",\"sidLegs\":[],\"x\":1}",
         "{\"departure\":\"LFPG\",\"x\":1,\"departureProcedure\":\"OPALE1A\",\"departureRunwayNumber\":9,"
         "\"sidLegs\":[{\"id\":\"OPALE\"}],\"starLegs\":[{\"id\":\"LAM\"}],\"approachType\":4,\"approachSuffix\":"
         "\"Z\"}"},
        {"present members kept",
         "{\"departureProcedure\":\"MOPAR\",\"departureRunwayNumber\":27,\"sidLegs\":[1],\"starLegs\":[2],"
         "\"approachType\":3,\"approachSuffix\":\"Y\"}",
         "{\"departureProcedure\":\"MOPAR\",\"departureRunwayNumber\":27,\"sidLegs\":[1],\"starLegs\":[2],"
         "\"approachType\":3,\"approachSuffix\":\"Y\"}"},
        {"blank text, zero, null, non-integer and non-array count as missing",
         "{\"departureProcedure\":\"  \",\"departureRunwayNumber\":0,\"sidLegs\":{},\"starLegs\":null,"
         "\"approachType\":2.5,\"approachSuffix\":\"Y\"}",
         "{\"approachSuffix\":\"Y\",\"departureProcedure\":\"OPALE1A\",\"departureRunwayNumber\":9,"
         "\"sidLegs\":[{\"id\":\"OPALE\"}],\"starLegs\":[{\"id\":\"LAM\"}],\"approachType\":4}"},
        {"same airports in other case",
         "{\"departure\":\"lfpg\",\"destination\":\"egll\",\"sidLegs\":[1],"
         "\"starLegs\":[2],\"departureProcedure\":\"A\",\"departureRunwayNumber\":1,\"approachType\":1,"
         "\"approachSuffix\":\"B\"}",
         "{\"departure\":\"lfpg\",\"destination\":\"egll\",\"sidLegs\":[1],\"starLegs\":[2],\"departureProcedure\":"
         "\"A\","
         "\"departureRunwayNumber\":1,\"approachType\":1,\"approachSuffix\":\"B\"}"},
        {"other departure: nothing merged", "{\"departure\":\"LFPO\",\"sidLegs\":[]}", nullptr},
        {"other destination: nothing merged", "{\"destination\":\"EGKK\",\"sidLegs\":[]}", nullptr},
        {"not an object", "[1,2]", nullptr},
        {"not JSON", "{\"sidLegs\":[", nullptr},
        {"blank", "   ", nullptr},
    };
    // The cache used for every case names LFPG and EGLL. A route that omits one of these airports,
    // like the first case, still merges.
    const std::string cacheText = CacheText(cached);
    for (const auto& c : cases) {
        std::string route = c.Route;
        const bool merged = MergeRouteProceduresFromCacheText(cacheText, route);
        EXPECT_EQ(merged, c.Merged != nullptr) << c.Name;
        EXPECT_EQ(route, c.Merged ? c.Merged : c.Route) << c.Name;
    }
    // A damaged cache leaves the route alone.
    for (const std::string& bad : {std::string("garbage"), CacheText("not json"), CacheText("[]"), std::string("{}")}) {
        // Each damaged cache is tried against the same route: text that is not JSON, route_json
        // that is not JSON, route_json that is an array, and a document with no route_json at all.
        std::string route = "{\"sidLegs\":[]}";
        EXPECT_FALSE(MergeRouteProceduresFromCacheText(bad, route)) << bad;
        EXPECT_EQ(route, "{\"sidLegs\":[]}");
    }
}

namespace {

// Each fixture owns its data folder and creates a flight plan file inside it, so a restore can
// find the plan path stored in the cache. WriteCache saves the active cache under key "K". The
// cached flight number comes from a sample with no airports, and the cached airports come from the
// state.
struct TRestoreFixture {
    test::TDataFolder Data;
    std::string Plan;

    TRestoreFixture()
    {
        Plan = Data.Path() + "/LFPG-EGLL.pln";
        test::WriteAll(Plan, "<xml/>");
    }
    void WriteCache(const std::string& number, const std::string& dep, const std::string& dest,
                    const std::string& route = "{\"departure\":\"LFPG\",\"sidLegs\":[]}")
    {
        TRouteCacheState s{route, dep, dest, Plan};
        const TAircraftSample sample = test::Sample(number, "", "");
        SaveActiveRouteCache(s, "K", &sample, Noon());
    }
};

} // namespace

// Flight numbers and airports are compared ignoring case. An empty value in the cache matches any
// aircraft value, and an aircraft with no airports matches any cached airports. A cached number
// with no aircraft number does not match. On a failed match the state is left empty.
TEST(RouteCache, RestoreMatchesTheAircraft)
{
    const struct {
        const char* Name;
        const char* CachedNumber;
        const char* CachedDep;
        const char* SampleNumber;
        const char* SampleDep;
        const char* SampleDest;
        bool Restored;
    } cases[] = {
        {"all equal", "AF77", "LFPG", "af77", "lfpg", "egll", true},
        {"aircraft without airports", "AF77", "LFPG", "AF77", "", "", true},
        {"cache without number", "", "LFPG", "", "LFPG", "EGLL", true},
        {"cache with number, aircraft without", "AF77", "LFPG", "", "LFPG", "EGLL", false},
        {"other number", "AF77", "LFPG", "AF78", "LFPG", "EGLL", false},
        {"other departure", "AF77", "LFPG", "AF77", "LFPO", "EGLL", false},
        {"other destination", "AF77", "LFPG", "AF77", "LFPG", "EGKK", false},
        {"cache without departure", "AF77", "", "AF77", "LFPO", "EGLL", true},
    };
    for (const auto& c : cases) {
        TRestoreFixture f;
        f.WriteCache(c.CachedNumber, c.CachedDep, "EGLL");
        TRouteCacheState route;
        EXPECT_EQ(RestoreActiveRouteCache(route, test::Sample(c.SampleNumber, c.SampleDep, c.SampleDest)), c.Restored)
            << c.Name;
        // A restored state holds the cached airports, plan path and route exactly as saved.
        if (c.Restored) {
            EXPECT_EQ(route.FCurrentEfbDeparture, c.CachedDep);
            EXPECT_EQ(route.FCurrentEfbDestination, "EGLL");
            EXPECT_EQ(route.FLastFlightPlanPath, f.Plan);
            EXPECT_EQ(route.FLastEfbRouteJson, "{\"departure\":\"LFPG\",\"sidLegs\":[]}");
        } else {
            EXPECT_TRUE(route.FLastEfbRouteJson.empty()) << c.Name;
            EXPECT_TRUE(route.FCurrentEfbDeparture.empty());
        }
    }
}

// Ages up to 48 h 59 min are accepted and 49 h is refused. The same window applies to a file dated
// in the future, where 48 h 30 min passes and 50 h fails. A refused cache is never deleted from
// disk.
TEST(RouteCache, RestoreIgnoresCachesOlderThan48Hours)
{
    using std::chrono::hours, std::chrono::minutes;
    const struct {
        minutes Age;
        bool Restored;
    } cases[] = {{minutes(0), true},
                 {hours(48) + minutes(59), true},
                 {hours(49), false},
                 {-hours(48) - minutes(30), true},
                 {-hours(50), false}};
    for (const auto& c : cases) {
        TRestoreFixture f;
        f.WriteCache("AF77", "LFPG", "EGLL");
        Age(f.Data.Flights("active_route_cache.json"), c.Age);
        TRouteCacheState route;
        EXPECT_EQ(RestoreActiveRouteCache(route, test::Sample("AF77", "", "")), c.Restored) << c.Age.count();
        EXPECT_TRUE(FileExists(f.Data.Flights("active_route_cache.json"))); // an old cache stays on disk
    }
}

// The procedures cache fills the empty sidLegs of the restored route with [7]. The plan path is
// cleared because its file has been removed. The status text names both airports.
TEST(RouteCache, RestoreMergesProceduresAndChecksThePlanFile)
{
    TRestoreFixture f;
    TRouteCacheState withLegs{"{\"departure\":\"LFPG\",\"sidLegs\":[7]}", "LFPG", "EGLL", ""};
    ASSERT_TRUE(SaveRouteProceduresCache(withLegs, "K", Noon()));
    f.WriteCache("AF77", "LFPG", "EGLL");
    std::filesystem::remove(f.Plan);
    TRouteCacheState route;
    ASSERT_TRUE(RestoreActiveRouteCache(route, test::Sample("AF77", "", "")));
    EXPECT_EQ(route.FLastEfbRouteJson, "{\"departure\":\"LFPG\",\"sidLegs\":[7]}");
    EXPECT_EQ(route.FLastFlightPlanPath, ""); // the plan file is gone
    EXPECT_EQ(RouteRestoredStatusText(route), "Plan de vol actif restauré (LFPG → EGLL)");
}

// A state that already holds a route is never overwritten, even by a matching cache.
TEST(RouteCache, RestoreDoesNothingWhileARouteIsHeldOrTheCacheIsDamaged)
{
    TRestoreFixture f;
    f.WriteCache("AF77", "LFPG", "EGLL");
    TRouteCacheState held{"{\"held\":1}", "LFPO", "LFML", ""};
    EXPECT_FALSE(RestoreActiveRouteCache(held, test::Sample("AF77", "", "")));
    EXPECT_EQ(held.FLastEfbRouteJson, "{\"held\":1}");

    // Damaged active caches are each refused and leave the state empty: an empty file, JSON cut
    // short after the byte-order mark, an array, a blank route_json and a non-string route_json.
    for (const std::string& bad :
         {std::string(""), std::string("\xEF\xBB\xBF{\"route_json\":"), std::string("[]"),
          std::string("{\"flight_number\":\"AF77\",\"route_json\":\"  \"}"), std::string("{\"route_json\":42}")}) {
        test::WriteAll(f.Data.Flights("active_route_cache.json"), bad);
        TRouteCacheState route;
        EXPECT_FALSE(RestoreActiveRouteCache(route, test::Sample("AF77", "", ""))) << bad;
        EXPECT_TRUE(route.FLastEfbRouteJson.empty());
    }
}

// One call removes both the active cache and the procedures cache from the Flights folder.
TEST(RouteCache, DeleteBothCaches)
{
    test::TDataFolder data;
    test::WriteAll(data.Flights("active_route_cache.json"), "{}");
    test::WriteAll(data.Flights("active_route_procedures.json"), "{}");
    DeleteRouteCaches();
    EXPECT_FALSE(FileExists(data.Flights("active_route_cache.json")));
    EXPECT_FALSE(FileExists(data.Flights("active_route_procedures.json")));
}
