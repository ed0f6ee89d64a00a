// The route line, the distance still to fly along it, and the banner text.
#include "flight/RouteBanner.h"

#include "companion/FlightPanels.h"
#include "util/Geo.h"

#include <gtest/gtest.h>

#include <string>

namespace vantrel::test {
namespace {

TEST(RoutePolylineTest, PointsInRouteOrderWithoutMissedApproachOrDuplicates)
{
    // Dropped from the line: a sid point a few thousandths of a mile from the previous one, a leg
    // with resolved false, a non-object entry, a latitude of 95, and an approach leg whose source
    // is Missed in any case or padding. The destination runway threshold replaces the destination
    // airport.
    const auto line = BuildRoutePolyline(
        R"({"depLat":43.0,"depLon":5.0,"depRunwayEndLat":0,"sidLegs":[{"lat":43.1,"lon":5.1},{"lat":43.1001,"lon":5.1},)"
        R"({"lat":43.2,"lon":5.2,"resolved":false}],"legs":[{"lat":43.3,"lon":5.3},"x",{"lat":95,"lon":5}],)"
        R"("approachLegs":[{"lat":43.4,"lon":5.4},{"lat":43.5,"lon":5.5,"source":" Missed "}],)"
        R"("destRunwayThresholdLat":43.45,"destRunwayThresholdLon":5.45,"destLat":43.6,"destLon":5.6})");
    ASSERT_EQ(line.size(), 5u);
    EXPECT_EQ(line[0].Lat, 43.0); // no runway end: the airport
    EXPECT_EQ(line[1].Lat, 43.1); // 0.006 NM further: the same point
    EXPECT_EQ(line[2].Lat, 43.3);
    EXPECT_EQ(line[3].Lat, 43.4);
    EXPECT_EQ(line[4].Lat, 43.45); // the threshold, not the missed approach nor the airport
    // JSON that is not an object, or not JSON at all, gives an empty line.
    EXPECT_TRUE(BuildRoutePolyline("[1,2]").empty());
    EXPECT_TRUE(BuildRoutePolyline("oops").empty());
}

TEST(RemainingRouteDistanceTest, FromTheNearestSegmentToTheEnd)
{
    const std::vector<TRoutePoint> line =
        BuildRoutePolyline(R"({"legs":[{"lat":43.0,"lon":5.0},{"lat":43.0,"lon":6.0},{"lat":44.0,"lon":6.0}]})");
    ASSERT_EQ(line.size(), 3u);
    const double leg2 = DistanceNm(43.0, 6.0, 44.0, 6.0);
    double d = 0;
    // Abeam the middle of the first leg, slightly north.
    ASSERT_TRUE(RemainingRouteDistanceNm(line, 43.01, 5.5, d));
    // The remaining distance is the distance from the aircraft to the end of its nearest segment,
    // plus every later leg.
    EXPECT_NEAR(d, DistanceNm(43.01, 5.5, 43.0, 6.0) + leg2, 1e-9);
    // Exactly at the junction: the later segment wins.
    ASSERT_TRUE(RemainingRouteDistanceNm(line, 43.0, 6.0, d));
    EXPECT_NEAR(d, DistanceNm(43.0, 6.0, 44.0, 6.0), 1e-9);
    // At the end: zero.
    ASSERT_TRUE(RemainingRouteDistanceNm(line, 44.0, 6.0, d));
    EXPECT_NEAR(d, 0, 1e-9);
    // A single point has no segment, so the call fails and also sets the output to 0.
    EXPECT_FALSE(RemainingRouteDistanceNm({{43, 5, 0}}, 43, 5, d));
    EXPECT_EQ(d, 0);
}

// The banner call as the banner stage writes it.
void BuildRouteBannerCall(std::string& out, const TAirportFacts& dep, const TAirportFacts& dest,
                          const TAircraftSample& sample, double remainingNm, bool hasRemaining,
                          const TLocalDateTime& now)
{
    // The sample, remaining distance and local time give the figures. FlightTopBannerOf joins them
    // with both airports, and WriteFlightTopBannerCall turns the result into one
    // setFlightTopBanner script call.
    WriteFlightTopBannerCall(out,
                             FlightTopBannerOf(dep, dest, RouteBannerFigures(sample, remainingNm, hasRemaining, now)));
}

TEST(RouteBannerCallTest, DistanceTimesAndDashes)
{
    TAircraftSample s{};
    s.SetFlightNumber(" ");
    s.SetATCId("F-HBNA");
    // The blank flight number falls back to the ATC id. The title comes out trimmed, without the
    // AIGAIM_ prefix and with its quotes escaped.
    s.SetTitle(" AIGAIM_A320 \"neo\" ");
    TAirportFacts dep{"LFPG", "Paris", "FR", "France", "Charles de Gaulle"};
    TAirportFacts dest{"----", "", "", "", ""};
    TLocalDateTime now;
    now.Hour = 23;
    now.Minute = 30;
    std::string out;
    s.GroundSpeed = 240;
    // 100.4 NM at 240 kt is 25.1 minutes, so ete is 00H25 and eta is 23:30 + 25 = 23:55. The
    // distance is rounded to whole miles.
    BuildRouteBannerCall(out, dep, dest, s, 100.4, true, now);
    EXPECT_EQ(out,
              R"(setFlightTopBanner({depCountryCode:"FR",depIcao:"LFPG",depCity:"Paris",depName:"Charles de Gaulle",)"
              R"(destCountryCode:"",destIcao:"----",destCity:"",destName:"",flight:"F-HBNA",aircraft:"A320 \"neo\"",)"
              R"(distance:"100 NM",ete:"00H25",eta:"23:55"});)");
    s.GroundSpeed = 29;
    // At 29 kt both times are dashed while the distance still shows.
    BuildRouteBannerCall(out, dep, dest, s, 100.4, true, now);
    EXPECT_NE(out.find(R"(distance:"100 NM",ete:"--H--",eta:"--:--")"), std::string::npos) << out;
    // Without a remaining distance, all three figures are dashed.
    BuildRouteBannerCall(out, dep, dest, s, 0, false, now);
    EXPECT_NE(out.find(R"(distance:"-- NM",ete:"--H--",eta:"--:--")"), std::string::npos) << out;
}

} // namespace
} // namespace vantrel::test
