/*
 * Tests the functions that turn aircraft samples, nearby-airport lists and layer toggles into
 * script calls on a map page. TRecordingMapPage captures each script text in order. Sample builds
 * one fully filled TAircraftSample whose title holds a quote, a backslash and a tab, so escaping
 * shows in the output. TMapState carries the throttle tick and the last airport-list centre
 * between calls, so the tests call UpdateNearbyAirports again and again on one state and count the
 * recorded calls. The NearbyAirports fixture loads a three-airport text and builds each expected
 * list call from NearbyAsJson.
 */
#include "RecordingMapPage.h"

#include "map/MapCalls.h"
#include "navdata/AirportDatabase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace vantrel {
namespace {

using test::TRecordingMapPage;

// The default position lies close to the Marseille airport in kAirports, so a nearby list taken
// from it contains LFML.
TAircraftSample Sample(double lat = 43.5, double lon = 5.25)
{
    TAircraftSample d{};
    d.Latitude = lat;
    d.Longitude = lon;
    d.Altitude = 1234.5;
    d.Heading = 271.25;
    d.GroundSpeed = 152;
    d.VerticalSpeed = -700.125;
    d.Airspeed = 160.5;
    // In the expected text of the first test, the quotes and the backslash come out escaped and
    // the tab comes out as a plain space.
    d.SetTitle("Airbus \"A320\" \\neo\tAF");
    d.SetATCId("F-HBNA");
    d.SetFlightNumber("AF7700");
    d.SetDepartureAirport("LFML");
    d.SetDestinationAirport("LFMN");
    return d;
}

// The whole sample goes into a single updateAircraft call as an object literal with unquoted keys.
// Numbers are written without trailing zeros (1234.5, -700.125, 152), and ident carries the flight
// number while atcid carries the ATC id.
TEST(UpdateMapAircraft, WritesTheSampleAsOneObjectWithEscapedTexts)
{
    TRecordingMapPage page;
    UpdateMapAircraft(page, Sample());
    ASSERT_EQ(page.FCalls.size(), 1u);
    EXPECT_EQ(
        page.FCalls[0],
        "updateAircraft({lat:43.5,lon:5.25,alt:1234.5,heading:271.25,gs:152,vs:-700.125,ias:160.5,"
        "title:\"Airbus \\\"A320\\\" \\\\neo AF\",ident:\"AF7700\",atcid:\"F-HBNA\",dep:\"LFML\",dest:\"LFMN\"});");
}

// A flight number that is empty or only spaces falls back to the ATC id. A non-blank one keeps its
// surrounding spaces untrimmed (" AF1 ").
TEST(UpdateMapAircraft, BlankFlightNumberGivesTheAtcIdAsIdent)
{
    const struct {
        const char* FlightNumber;
        const char* WantIdent;
    } cases[] = {{"   ", "F-HBNA"}, {"", "F-HBNA"}, {" AF1 ", " AF1 "}};
    for (const auto& c : cases) {
        TAircraftSample d = Sample();
        d.SetFlightNumber(c.FlightNumber);
        // BuildUpdateAircraftCall returns the text UpdateMapAircraft sends, so the ident can be
        // checked without a page. The search string also requires atcid to follow ident directly.
        const std::string text = BuildUpdateAircraftCall(d);
        EXPECT_NE(text.find(std::string("ident:\"") + c.WantIdent + "\",atcid:\"F-HBNA\""), std::string::npos) << text;
    }
}

// With Ready() false, none of the three senders records a call. The nearby update also leaves no
// centre behind, so the first list after the page becomes ready is still sent.
TEST(UpdateMapAircraft, NothingIsSentBeforeThePageIsReady)
{
    TRecordingMapPage page;
    page.FReady = false;
    TMapState state;
    UpdateMapAircraft(page, Sample());
    UpdateNearbyAirports(page, state, nullptr, Sample(), true);
    SendAeroLayerState(page, "atclist", true);
    EXPECT_TRUE(page.FCalls.empty());
    EXPECT_FALSE(state.FHasAirportCenter);
}

// A slot is granted once at least 200 ms have passed since the last granted tick, and only a grant
// stores the new tick. So 1000 is granted, 1150 and 1199 are refused, and 1210 is granted because
// it is measured from 1000, not from 1199. Then 1409 is refused (199 ms) and 1410 is granted at
// exactly 200 ms.
TEST(MapUpdateThrottle, OnePassPer200Ms)
{
    TMapState state;
    const struct {
        uint64_t Now;
        bool Due;
    } samples[] = {{1000, true}, {1150, false}, {1199, false}, {1210, true}, {1409, false}, {1410, true}};
    for (const auto& s : samples)
        EXPECT_EQ(TakeMapUpdateSlot(state, s.Now), s.Due) << s.Now;
    // The stored tick is the last granted time, not the last asked time.
    EXPECT_EQ(state.FLastMapUpdateTick, 1410u);
}

// Three airports around Marseille; the list text itself belongs to the database.
constexpr const char* kAirports =
    "A|LFML|large_airport|Marseille Provence|43.4393|5.2214|74|Marseille|LFML|MRS|FR|France\n"
    "R|LFML|11483|148|ASP|1|0|13L|43.4492|5.2066|134|31R|43.4251|5.2402|314|x\n"
    "A|LFMN|large_airport|Nice Cote d'Azur|43.6584|7.2159|12|Nice|LFMN|NCE|FR|France\n"
    "A|LFTW|medium_airport|Nimes|43.7574|4.4163|309|Nimes|LFTW|FNI|FR|France\n";

// Each test gets a fresh database, a fresh recording page and an empty TMapState, so the first
// UpdateNearbyAirports call in a test always starts without a centre.
class NearbyAirports : public ::testing::Test {
protected:
    TAirportDatabase FDb;
    TRecordingMapPage FPage;
    TMapState FState;
    void SetUp() override { FDb.LoadFromText(kAirports, "airports_world.dat"); }
    std::string Expected(double lat, double lon) const
    {
        // The expected call uses a radius of 180 and a limit of 180 around the sample position, so
        // any other radius or limit in the update shows up as a text mismatch.
        return "setNearbyAirports(" + FDb.NearbyAsJson(lat, lon, 180, 180) + ");";
    }
};

// The first call with no centre sends a list. Later calls send one only when the aircraft is more
// than 10 NM from the stored centre, and each send moves the centre to that sample.
TEST_F(NearbyAirports, FirstListThenOnlyAfterTenNauticalMiles)
{
    const double lat0 = 43.5, lon0 = 5.25;
    UpdateNearbyAirports(FPage, FState, &FDb, Sample(lat0, lon0), false);
    ASSERT_EQ(FPage.FCalls.size(), 1u);
    EXPECT_EQ(FPage.FCalls[0], Expected(lat0, lon0));
    // From 43.5, 5.25 the list contains Marseille Provence.
    EXPECT_NE(FPage.FCalls[0].find("\"ident\":\"LFML\""), std::string::npos);

    // Parked: nothing more. 9.9 NM north: nothing. Just over 10 NM (0.1667 degree) north: a new list,
    // and the centre moves there.
    const double lat10 = lat0 + 0.1667;
    // At 60 NM per degree of latitude, 0.165 degrees is 9.9 NM, inside the threshold, so neither
    // call adds a list.
    UpdateNearbyAirports(FPage, FState, &FDb, Sample(lat0, lon0), false);
    UpdateNearbyAirports(FPage, FState, &FDb, Sample(lat0 + 0.165, lon0), false);
    EXPECT_EQ(FPage.FCalls.size(), 1u);
    // 0.1667 degrees is about 10.002 NM, just over the threshold, so a second list is sent.
    UpdateNearbyAirports(FPage, FState, &FDb, Sample(lat10, lon0), false);
    ASSERT_EQ(FPage.FCalls.size(), 2u);
    EXPECT_EQ(FPage.FCalls[1], Expected(lat10, lon0));
    // The new centre is the position of the sample that caused the send.
    EXPECT_DOUBLE_EQ(FState.FLastAirportLat, lat10);
    // 9.9 NM from the new centre (but 19.9 from the first one): nothing.
    UpdateNearbyAirports(FPage, FState, &FDb, Sample(lat10 + 0.165, lon0), false);
    // Distance is measured from the moved centre only, so 19.9 NM of travel since the first list
    // still sends nothing.
    EXPECT_EQ(FPage.FCalls.size(), 2u);

    // Forced (load completion): sent even without moving.
    UpdateNearbyAirports(FPage, FState, &FDb, Sample(lat10, lon0), true);
    // The forced flag skips the distance test entirely.
    EXPECT_EQ(FPage.FCalls.size(), 3u);
}

// Longitude is scaled by the cosine of latitude: at 60 degrees the cosine is 0.5. So 0.33 degrees
// gives 0.33 × 60 × 0.5 = 9.9 NM, and 0.34 degrees gives 10.2 NM.
TEST_F(NearbyAirports, LongitudeIsScaledByTheNewLatitude)
{
    // At 60 degrees north a degree of longitude is 30 NM: 0.33 degrees east is under 10 NM.
    EXPECT_NEAR(NearbyCentreDistanceNm(60, 10.33, 60, 10), 9.9, 0.01);
    EXPECT_NEAR(NearbyCentreDistanceNm(60, 10.34, 60, 10), 10.2, 0.01);
    // The first call sets the centre at (60, 10). 10.33 stays under 10 NM and adds nothing, while
    // 10.34 crosses the threshold and sends.
    UpdateNearbyAirports(FPage, FState, &FDb, Sample(60, 10), false);
    UpdateNearbyAirports(FPage, FState, &FDb, Sample(60, 10.33), false);
    EXPECT_EQ(FPage.FCalls.size(), 1u);
    UpdateNearbyAirports(FPage, FState, &FDb, Sample(60, 10.34), false);
    EXPECT_EQ(FPage.FCalls.size(), 2u);
}

// The empty database was never loaded, which differs from loading an empty text. Both it and a
// null pointer make every call send the status line instead of a list, and no centre is ever
// stored, so nothing is held back.
TEST_F(NearbyAirports, AbsentOrUnloadedBaseSendsTheStatusEveryTime)
{
    TAirportDatabase empty;
    const TAirportDatabase* bases[] = {nullptr, &empty};
    for (const TAirportDatabase* db : bases) {
        // Recorded calls are cleared for each database so each pass counts only its own two calls.
        // FState carries over but still has no centre.
        FPage.FCalls.clear();
        UpdateNearbyAirports(FPage, FState, db, Sample(), false);
        UpdateNearbyAirports(FPage, FState, db, Sample(), false);
        ASSERT_EQ(FPage.FCalls.size(), 2u);
        for (const auto& c : FPage.FCalls)
            EXPECT_EQ(c, "setAirportDataStatus(\"Base locale absente : airports_world.dat\");");
        EXPECT_FALSE(FState.FHasAirportCenter);
    }
}

// The layer name goes in quotes and the flag is written as a script true/false.
TEST(SendAeroLayerState, EchoesTheLayerState)
{
    TRecordingMapPage page;
    SendAeroLayerState(page, "atclist", true);
    SendAeroLayerState(page, "atclist", false);
    EXPECT_EQ(page.FCalls, (std::vector<std::string>{"setAeroLayerState(\"atclist\",true);",
                                                     "setAeroLayerState(\"atclist\",false);"}));
}

} // namespace
} // namespace vantrel
