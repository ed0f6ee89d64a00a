// Traffic cycles to the map: one begin and one end per answer, the user's echo left out.
#include "RecordingMapBrowser.h"

#include "companion/TrafficFeed.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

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
    // The cycle as one call whose JSON text holds the aircraft seen.
    ASSERT_EQ(map.FCalls.size(), 1u);
    EXPECT_EQ(map.FCalls[0],
              R"(applyTrafficBatch('{"begin":true,"aircraft":[{"id":42,"lat":43.6,"lon":6.1,"alt":12000,"heading":90,)"
              R"("gs":420,"vs":-300,"onGround":false,"engineType":1,"engineCount":2,"title":"Boeing 737 \\"MAX\\"",)"
              R"("category":"","objectClass":"","atc":"EI-FIA","flight":"","airline":"Ryan\\u00e9","state":"Cruise"}],)"
              R"("end":true}');)");
    EXPECT_EQ(feed.Cycle(), 1);

    // Without a user sample nothing is an echo.
    EXPECT_FALSE(IsOwnAircraftEcho(Traffic(43.5, 6.0, 10000, 300), TLastSample{false, nullptr}));
    EXPECT_FALSE(IsOwnAircraftEcho(Traffic(43.5, 6.0, 10100, 300), last));
    EXPECT_FALSE(IsOwnAircraftEcho(Traffic(43.5, 6.0, 10000, 309), last));
}

TEST(TrafficFeedTest, BatchTextsStayInsideTheirStrings)
{
    struct TCase {
        const char* Name;
        std::string Text;
        const char* Json; // as the JSON text holds it
    };
    const TCase cases[] = {
        {"quote closing the script string", "');x=1;('", R"("');x=1;('")"},
        {"backslash before a quote", "\\');x=1;//", R"("\\');x=1;//")"},
        {"JSON's own quotes and braces", "\"}]}", R"("\"}]}")"},
        {"line breaks and tabs read as blanks", "a\r\nb\tc", R"("a  b c")"},
        {"other control characters escaped",
         "a\x01"
         "b\x1f"
         "c",
         R"("a\u0001b\u001fc")"},
        {"line and paragraph separators escaped", "a\xE2\x80\xA8\xE2\x80\xA9", R"("a\u2028\u2029")"},
    };
    for (const TCase& c : cases) {
        TTrafficSample t{};
        t.SetAirline(c.Text);
        std::string json;
        AppendTrafficJson(json, 7, t);
        EXPECT_NE(json.find(std::string(",\"airline\":") + c.Json + ","), std::string::npos) << c.Name << ": " << json;

        // In the call, every backslash and single quote of the JSON text is escaped, so the text stays one
        // script string however it reads.
        std::string call;
        WriteTrafficBatchCall(call, json);
        ASSERT_EQ(call.rfind("applyTrafficBatch('", 0), 0u) << c.Name;
        ASSERT_EQ(call.substr(call.size() - 3), "');") << c.Name;
        std::string back;
        const std::string_view body = std::string_view(call).substr(19, call.size() - 22);
        for (std::size_t i = 0; i < body.size(); ++i) {
            ASSERT_NE(body[i], '\'') << c.Name << ": " << call;
            if (body[i] == '\\')
                ++i;
            back.push_back(body[i]);
        }
        EXPECT_EQ(back, json) << c.Name;
    }
}

} // namespace
} // namespace vantrel::test
