// The EFB channel through the companion: routes completed, kept and drawn; hostile texts never reach
// the page as script; the flight is keyed by the route's airports when the aircraft names none.
#include "RecordingMapBrowser.h"
#include "RecordingShellView.h"
#include "support/TempFolder.h"

#include "companion/FlightCompanion.h"
#include "platform/Environment.h"
#include "platform/TextFile.h"
#include "records/FlightFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace vantrel::test {
namespace {

// The airport file that supplies the coordinates and cities checked below, such as LFPG's latitude
// 49.00896.
const std::string kAirports = VANTREL_TEST_DATA_DIR "/airports/two_cities.dat";

// This sample names no departure or destination, so airports and flight keys can only come from
// the EFB route or an explicit setter.
TAircraftSample Parked()
{
    TAircraftSample d{};
    d.Latitude = 49.0;
    d.Longitude = 2.55;
    d.OnGround = true;
    d.SetTitle("Airbus A320neo");
    d.SetATCId("F-HBNA");
    d.SetFlightNumber("AF7664");
    return d;
}

class RouteDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both variables point at the temporary folder, so the route cache, the procedures cache
        // and the diagnostic text the tests inspect are expected under it.
        setenv("LOCALAPPDATA", FData.Path().c_str(), 1);
        setenv("XDG_DOCUMENTS_DIR", FData.Path().c_str(), 1);
        Restart();
    }
    // A new run of the program over the same data folder: the route cache is read for the first aircraft.
    void Restart()
    {
        // Destroying the old companion before building the new one keeps two instances from ever
        // sharing the folder, view and map.
        FCompanion.reset();
        TCompanionOptions options;
        options.AirportsFile = kAirports;
        FCompanion = std::make_unique<TFlightCompanion>(FView, FClock, FMap, options);
    }
    void TearDown() override
    {
        FCompanion.reset();
        unsetenv("LOCALAPPDATA");
        unsetenv("XDG_DOCUMENTS_DIR");
    }
    std::string LastEfbCall() const
    {
        // Only the most recent route call matters; an empty string when none was made, which never
        // matches the "setEfbRoute(null);" checks.
        const auto calls = FMap.CallsTo("setEfbRoute");
        return calls.empty() ? std::string() : calls.back();
    }

    TTempFolder FData;
    TSteppedClock FClock;
    TRecordingShellView FView;
    TRecordingMapBrowser FMap;
    // Declared last, so it is destroyed before the objects it was built over.
    std::unique_ptr<TFlightCompanion> FCompanion;
};

TEST_F(RouteDisplayTest, RouteFromTheLegsIsCompletedStoredAndDrawn)
{
    FCompanion->HandleAircraftData(Parked());
    // The legs carry bearing 12.5 and distance 88; the drawn call shows both as 0, and departure
    // and destination are taken from the first and last leg airports.
    FCompanion->HandleEfbRouteJson(R"({"legs":[{"airport":"LFPG","bearing":12.5},{"airport":"LFMN","distance":88}]})");
    const TRouteCacheState& r = FCompanion->Route();
    EXPECT_EQ(r.FCurrentEfbDeparture, "LFPG");
    EXPECT_EQ(r.FCurrentEfbDestination, "LFMN");
    const std::string call = LastEfbCall();
    // rfind at position 0 checks that the call starts with this text.
    EXPECT_EQ(call.rfind(R"(setEfbRoute({"legs":[{"airport":"LFPG","bearing":0},{"airport":"LFMN","distance":0}],)", 0),
              0u)
        << call;
    EXPECT_NE(call.find(R"("departure":"LFPG","destination":"LFMN","depLat":49.00896)"), std::string::npos) << call;
    EXPECT_EQ(FView.WasmStatus, "WASM : ROUTE EFB OK");
    EXPECT_EQ(FView.Status(), "Route EFB V2.8.3 reçue / coordonnées WASM tracées");
    // The route is cached for the next start, and the diagnostic file holds the text as received.
    EXPECT_TRUE(FileExists(ActiveRouteCachePath()));
    // The expected empty CurrentEfbDeparture line means the file records the departure held before
    // this route was applied, while RAW_JSON keeps the bearing as 12.5, as received.
    std::string diagnostic;
    ASSERT_TRUE(ReadUtf8Text(PathJoin(FData.Path(), "MSFSVantrel_EfbRouteDebug.txt"), diagnostic));
    EXPECT_NE(diagnostic.find("\r\nCurrentEfbDeparture=\r\n"), std::string::npos);
    EXPECT_NE(diagnostic.find("RAW_JSON={\"legs\":[{\"airport\":\"LFPG\",\"bearing\":12.5}"), std::string::npos);
}

TEST_F(RouteDisplayTest, FlightWithoutSampleAirportsIsKeyedByTheRoute)
{
    FCompanion->HandleAircraftData(Parked());
    // No key yet, because the sample names no airports.
    EXPECT_TRUE(FCompanion->Track().FTrackFlightKey.empty());
    // The lowercase "lfpg" still yields LFPG in the key.
    FCompanion->HandleEfbRouteJson(R"({"departure":"lfpg","destination":"LFMN"})");
    // The key is checked on a later sample, one second on.
    FClock.Advance(1000);
    FCompanion->HandleAircraftData(Parked());
    EXPECT_EQ(FCompanion->Track().FTrackFlightKey, "AF7664_LFPG_LFMN");
}

TEST_F(RouteDisplayTest, HostileTextsNeverReachThePageAsScript)
{
    // A valid route first, so each refused text has to replace it with null rather than simply
    // leave the earlier one in place.
    FCompanion->HandleEfbRouteJson(R"({"departure":"LFPG","destination":"LFMN"})");
    // Each text is either not JSON at all or JSON followed by trailing text; none of them may
    // reach the page.
    const char* hostile[] = {
        "alert(document.title='x')",
        R"({"a":1});fetch('http://127.0.0.1:1/');({)",
        R"({"departure":"LFPG"}//)",
        "</script><script>alert(1)</script>",
    };
    for (const char* text : hostile) {
        FCompanion->HandleEfbRouteJson(text);
        EXPECT_EQ(LastEfbCall(), "setEfbRoute(null);") << text;
        // A refused text also clears the stored JSON, not only the drawn route.
        EXPECT_EQ(FCompanion->Route().FLastEfbRouteJson, "");
    }
    // Every call that did carry a route carried a document the core wrote.
    for (const std::string& c : FMap.CallsTo("setEfbRoute"))
        EXPECT_TRUE(c == "setEfbRoute(null);" || c.rfind("setEfbRoute({\"departure\":\"LFPG\"", 0) == 0) << c;
}

TEST_F(RouteDisplayTest, ValidJsonThatIsNoObjectKeepsTheRouteAndThePump)
{
    FCompanion->HandleEfbRouteJson(R"({"departure":"LFPG","destination":"LFMN"})");
    const std::string held = FCompanion->Route().FLastEfbRouteJson;
    // Counting every map call shows that a non-object document sends nothing at all, not even a
    // null route.
    const std::size_t calls = FMap.FCalls.size();
    for (const char* text : {"[1,2,3]", "\"LFPG\"", "12", "null", "true"}) {
        EXPECT_NO_THROW(FCompanion->HandleEfbRouteJson(text));
        EXPECT_EQ(FCompanion->Route().FLastEfbRouteJson, held);
    }
    EXPECT_EQ(FMap.FCalls.size(), calls);
    EXPECT_EQ(FView.Status(), "Route EFB ignorée : le document JSON n'est pas un objet (route précédente conservée)");
}

TEST_F(RouteDisplayTest, CrashingDocumentsAreRefused)
{
    FCompanion->HandleEfbRouteJson(R"({"departure":"LFPG","destination":"LFMN"})");
    // 70000 nested arrays inside an object; this is refused with the invalid-or-too-large status,
    // and the route is cleared.
    const std::string deep = "{\"sidLegs\":" + std::string(70000, '[') + std::string(70000, ']') + "}";
    FCompanion->HandleEfbRouteJson(deep);
    EXPECT_EQ(LastEfbCall(), "setEfbRoute(null);");
    EXPECT_EQ(FView.Status(), "Route EFB ignorée : texte JSON invalide ou trop volumineux");
}

TEST_F(RouteDisplayTest, CachedRoutesAreRestoredOnlyAsDocumentsTheCoreWrote)
{
    // Two route_json values that must not be restored: one script-like text and one deeply nested
    // document.
    const std::string deep = std::string(70000, '[') + std::string(70000, ']');
    const std::string crafted[] = {
        R"(1);document.title='x';(2)",
        R"({\"a\":)" + deep + "}",
    };
    for (const std::string& route : crafted) {
        ASSERT_TRUE(
            WriteUtf8BomText(ActiveRouteCachePath(), R"({"version":"2.42.8","flight_number":"",)"
                                                     R"("departure":"LFPG","destination":"LFMN","route_json":")" +
                                                         route + "\"}"));
        // The cache is read again for the first aircraft sample after the restart.
        Restart();
        FCompanion->HandleAircraftData(Parked());
        EXPECT_TRUE(FCompanion->Route().FLastEfbRouteJson.empty());
        // No call at all, not even a null one, when the cached route is refused.
        EXPECT_TRUE(FMap.CallsTo("setEfbRoute").empty());
    }
    // A well-formed cached route comes back in the compact form.
    ASSERT_TRUE(WriteUtf8BomText(ActiveRouteCachePath(), R"({"version":"2.42.8","flight_number":"",)"
                                                         R"("departure":"LFPG","destination":"LFMN",)"
                                                         R"("route_json":"{ \"departure\" : \"LFPG\" }"})"));
    Restart();
    FCompanion->HandleAircraftData(Parked());
    // Spaces inside the cached text are gone in the call, because the route is rewritten in
    // compact form.
    EXPECT_EQ(LastEfbCall(), R"(setEfbRoute({"departure":"LFPG"});)");
}

TEST_F(RouteDisplayTest, RecordedRouteIsWrittenAgainBeforeThePageSeesIt)
{
    // The recovery record of this flight carries a route text that is no JSON document.
    ASSERT_TRUE(WriteUtf8BomText(ActiveStatePath("AF7664_LFPG_LFMN"),
                                 R"({"flight_active":true,"efb_route_json":"1);document.title='x';(2",)"
                                 R"("efb_departure":"LFPG","efb_destination":"LFMN"})"));
    TAircraftSample airborne = Parked();
    airborne.SetDepartureAirport("LFPG");
    airborne.SetDestinationAirport("LFMN");
    airborne.OnGround = false;
    airborne.Altitude = 12000;
    airborne.GroundSpeed = 300;
    // Five rounds of a sample, 2.1 s and a pump tick give the companion time to take the record's
    // route.
    for (int i = 0; i < 5; ++i) {
        FCompanion->HandleAircraftData(airborne);
        FClock.Advance(2100);
        FCompanion->PumpTimerTick();
    }
    // The record's text is held unchanged in memory, yet every call to the page carries null in
    // its place.
    ASSERT_EQ(FCompanion->Route().FLastEfbRouteJson, "1);document.title='x';(2");
    ASSERT_FALSE(FMap.CallsTo("setEfbRoute").empty());
    for (const std::string& c : FMap.CallsTo("setEfbRoute"))
        EXPECT_EQ(c, "setEfbRoute(null);");
}

TEST_F(RouteDisplayTest, NoRouteKeepsTheRouteWhileTaxiingAndDropsItParked)
{
    FCompanion->HandleAircraftData(Parked());
    // sidLegs makes the companion write the procedures cache, which is checked here and later.
    FCompanion->HandleEfbRouteJson(R"({"departure":"LFPG","destination":"LFMN","sidLegs":[1]})");
    ASSERT_TRUE(FileExists(RouteProceduresCachePath()));
    TAircraftSample taxi = Parked();
    // A ground speed of 5 is enough to count as taxiing, so the route is kept.
    taxi.GroundSpeed = 5;
    FCompanion->HandleAircraftData(taxi);
    FMap.FCalls.clear();
    FCompanion->HandleEfbRouteJson("NO-EFB-ROUTE");
    EXPECT_EQ(FView.Status(), "EFB : route conservée pendant le roulage / vol");
    EXPECT_FALSE(FCompanion->Route().FLastEfbRouteJson.empty());
    // Exactly two calls; the second makes the flight plan visible again.
    ASSERT_EQ(FMap.FCalls.size(), 2u);
    EXPECT_EQ(FMap.FCalls[1], "setFlightPlanVisible(true);");

    // Parked again, so a no-route message (here spelled differently) now drops the route and both
    // cache files.
    FCompanion->HandleAircraftData(Parked());
    FMap.FCalls.clear();
    FCompanion->HandleEfbRouteJson("status: no-efb-route");
    EXPECT_EQ(FView.Status(), "VOL LIBRE : aucun plan de vol actif");
    EXPECT_TRUE(FCompanion->Route().FLastEfbRouteJson.empty());
    EXPECT_TRUE(FCompanion->Route().FCurrentEfbDeparture.empty());
    EXPECT_FALSE(FileExists(ActiveRouteCachePath()));
    EXPECT_FALSE(FileExists(RouteProceduresCachePath()));
    // The exact calls, in order: route cleared, banner hidden, empty plan with the free-flight
    // title, direct route cleared.
    const std::vector<std::string> expected = {"setEfbRoute(null);", "setFlightTopBannerVisible(false);",
                                               "setFlightPlan([], \"VOL LIBRE - aucun plan de vol actif\");",
                                               "setDirectRoute(null);"};
    EXPECT_EQ(FMap.FCalls, expected);
}

TEST_F(RouteDisplayTest, SameAirportsKeepProceduresOtherAirportsClearTheTrack)
{
    FCompanion->HandleEfbRouteJson(R"({"departure":"LFPG","destination":"LFMN","departureProcedure":"OPALE1A"})");
    // Same airports: the departure procedure of the previous route is carried into this one, which
    // names none.
    FCompanion->HandleEfbRouteJson(R"({"departure":"LFPG","destination":"LFMN"})");
    EXPECT_NE(FCompanion->Route().FLastEfbRouteJson.find("\"departureProcedure\":\"OPALE1A\""), std::string::npos);
    FMap.FCalls.clear();
    // A different destination drops the procedure and clears the drawn track with an empty array.
    FCompanion->HandleEfbRouteJson(R"({"departure":"LFPG","destination":"LFPB"})");
    EXPECT_EQ(FCompanion->Route().FLastEfbRouteJson.find("OPALE1A"), std::string::npos);
    EXPECT_EQ(FMap.CallsTo("setAircraftTrack"), std::vector<std::string>{"setAircraftTrack([]);"});
}

TEST_F(RouteDisplayTest, BridgeAnnounce)
{
    // The bridge's announcement is taken as a connection notice, not a route, so no route call
    // follows.
    FCompanion->HandleEfbRouteJson("MSFSVantrel Bridge-OK v2");
    EXPECT_EQ(FView.WasmStatus, "WASM : CONNECTÉ");
    EXPECT_EQ(FView.Status(), "CommBus OK : RUZUDEDerure");
    EXPECT_TRUE(FMap.CallsTo("setEfbRoute").empty());
}

TEST_F(RouteDisplayTest, FlightPlanFileIsDrawnOnceWithItsDirectRoute)
{
    // Quotes in the file name, and a destination that looks like script, test how both are encoded
    // for the page.
    const std::string path = PathJoin(FData.Path(), "LFPG \"to\" LFMN.pln");
    ASSERT_TRUE(WriteUtf8BomText(path, "<DepartureID>LFPG</DepartureID><DestinationID>X\"});f();//</DestinationID>"
                                       "<ATCWaypoint id=\"LFPG\"><WorldPosition>N49 0 0,E2 33 0</WorldPosition>"
                                       "</ATCWaypoint>"));
    FCompanion->HandleFlightPlanPath(path);
    // Loading the same path a second time draws nothing new; only one plan call is expected.
    FCompanion->HandleFlightPlanPath(path);
    const auto plans = FMap.CallsTo("setFlightPlan");
    ASSERT_EQ(plans.size(), 1u);
    // "N49 0 0,E2 33 0" gives lat 49 and lon 2 + 33/60 = 2.55; the destination's quote appears
    // escaped inside the title string.
    EXPECT_EQ(plans[0], R"(setFlightPlan([{"id":"LFPG","type":"","lat":49,"lon":2.55,"alt":0}],)"
                        R"("LFPG -> X\"});f();// — 1/1 points géographiques");)");
    // The destination is unknown to the database: no direct route.
    EXPECT_EQ(FMap.CallsTo("setDirectRoute"), std::vector<std::string>{"setDirectRoute(null);"});
    EXPECT_EQ(FCompanion->Route().FLastFlightPlanPath, path);
}

TEST_F(RouteDisplayTest, AircraftAirportsGiveTheDirectRouteWithEncodedIdentifiers)
{
    TAircraftSample s = Parked();
    // The spaces around " LFPG " are trimmed before the status and direct route are built.
    s.SetDepartureAirport(" LFPG ");
    s.SetDestinationAirport("LFMN");
    FCompanion->HandleAircraftData(s);
    EXPECT_EQ(FMap.CallsTo("setAircraftRouteStatus"),
              std::vector<std::string>{R"(setAircraftRouteStatus("LFPG","LFMN");)"});
    const auto direct = FMap.CallsTo("setDirectRoute");
    ASSERT_EQ(direct.size(), 1u);
    EXPECT_EQ(direct[0].rfind(R"(setDirectRoute({depId:"LFPG",destId:"LFMN",depLat:49.00896,)", 0), 0u) << direct[0];

    // A script-like destination reaches the status call with its quote escaped and adds no direct
    // route, because the database does not know it.
    s.SetDestinationAirport("X\"});f();//");
    FClock.Advance(300);
    FCompanion->HandleAircraftData(s);
    EXPECT_EQ(FMap.CallsTo("setAircraftRouteStatus").back(), R"(setAircraftRouteStatus("LFPG","X\"});f();//");)");
    EXPECT_EQ(FMap.CallsTo("setDirectRoute").size(), 1u);
}

TEST_F(RouteDisplayTest, EmptyPlanPathIsIgnoredInFlightForFifteenSecondsAfterConnecting)
{
    const std::string path = PathJoin(FData.Path(), "a.pln");
    ASSERT_TRUE(WriteUtf8BomText(path, "<Title>A</Title>"));
    TAircraftSample airborne = Parked();
    airborne.OnGround = false;
    FCompanion->HandleAircraftData(airborne);
    FCompanion->HandleFlightPlanPath(path);
    // Connection happens after the plan was loaded; the 15 s window counts from this moment.
    FCompanion->HandleSimConnection(true, "");
    FClock.Advance(5000);
    // 5 s after connecting, while airborne: the empty path is ignored and the plan kept.
    FCompanion->HandleFlightPlanPath("");
    EXPECT_EQ(FCompanion->Route().FLastFlightPlanPath, path);
    // Now 20 s after connecting, past the 15 s window: the empty path clears the plan and shows
    // free flight.
    FClock.Advance(15000);
    FCompanion->HandleFlightPlanPath("");
    EXPECT_TRUE(FCompanion->Route().FLastFlightPlanPath.empty());
    EXPECT_EQ(FMap.CallsTo("setFlightPlan").back(), "setFlightPlan([], \"VOL LIBRE - aucun plan de vol actif\");");
}

} // namespace
} // namespace vantrel::test
