// Traffic cycles to the map: one begin and one end per answer, the user's echo left out.
#include "RecordingMapBrowser.h"

#include "companion/TrafficFeed.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vantrel::test {
namespace {

TTrafficSample Traffic(double lat, double lon, double alt, double gs)
{
    TTrafficSample t{};
    t.Latitude = lat;
    t.Longitude = lon;
    t.Altitude = alt;
    t.GroundSpeed = gs;
    t.Heading = 90;
    t.VerticalSpeed = -300;
    t.OnGround = false;
    t.EngineType = 1;
    t.EngineCount = 1.6;
    t.SetTitle(" AIGAIM_Boeing 737 \"MAX\" ");
    t.SetATCId("EI-FIA");
    t.SetAirline("Ryan\xC3\xA9");
    t.SetTrafficState("Cruise");
    return t;
}

TEST(TrafficFeedTest, OneCycleWithoutTheOwnAircraft)
{
    TRecordingMapBrowser map;
    TTrafficFeed feed(map);
    TAircraftSample user{};
    user.Latitude = 43.5;
    user.Longitude = 6.0;
    user.Altitude = 10000;
    user.GroundSpeed = 300;
    const TLastSample last{true, &user};
    feed.HandleTrafficData(1, 1, 3, Traffic(43.5, 6.0, 10030, 305), last, 0); // the user's echo
    feed.HandleTrafficData(42, 2, 3, Traffic(43.6, 6.1, 12000, 420), last, 0);
    feed.HandleTrafficData(0, 3, 3, Traffic(0, 0, 0, 0), last, 0);
    // The cycle's three calls, as one script.
    ASSERT_EQ(map.FCalls.size(), 1u);
    EXPECT_EQ(
        map.FCalls[0],
        "beginTrafficCycle();"
        R"(updateTraffic({id:42,lat:43.6,lon:6.1,alt:12000,heading:90,gs:420,vs:-300,onGround:false,engineType:1,)"
        R"(engineCount:2,title:"Boeing 737 \"MAX\"",category:"",objectClass:"",atc:"EI-FIA",flight:"",)"
        "airline:\"Ryan\xC3\xA9\",state:\"Cruise\"});"
        "endTrafficCycle();");
    EXPECT_EQ(feed.Cycle(), 1);

    // Without a user sample nothing is an echo.
    EXPECT_FALSE(IsOwnAircraftEcho(Traffic(43.5, 6.0, 10000, 300), TLastSample{false, nullptr}));
    EXPECT_FALSE(IsOwnAircraftEcho(Traffic(43.5, 6.0, 10100, 300), last));
    EXPECT_FALSE(IsOwnAircraftEcho(Traffic(43.5, 6.0, 10000, 309), last));
}

} // namespace
} // namespace vantrel::test
