// Completion of EFB route documents, and the one way a route text reaches the page.
#include "map/EfbRoute.h"
#include "map/EfbRouteText.h"
#include "util/JsonLimits.h"

#include <gtest/gtest.h>

#include <string>

namespace vantrel::test {
namespace {

// The test data folder comes from a build-time macro; this airport file is what the runway and
// position lookups below read.
const std::string kAirports = VANTREL_TEST_DATA_DIR "/airports/two_cities.dat";

TJson Parse(std::string_view text)
{
    return TJson::parse(text);
}

TEST(FormatRunwayIdentTest, Table)
{
    struct Case {
        int Number, Designator;
        const char* Expected;
    };
    // The number is padded to two digits. Designator 1 adds L, 2 adds R, 3 adds C, and 0 or an
    // unknown value such as 7 adds nothing. A number of 0 or below gives an empty ident, and three
    // digits are kept as they are.
    const Case cases[] = {{9, 1, "09L"},  {9, 0, "09"},   {0, 1, ""},   {-3, 2, ""},
                          {27, 3, "27C"}, {27, 2, "27R"}, {4, 7, "04"}, {123, 1, "123L"}};
    for (const Case& c : cases)
        EXPECT_EQ(FormatRunwayIdent(c.Number, c.Designator), c.Expected) << c.Number << "/" << c.Designator;
}

TEST(ZeroBearingAndDistanceTest, LiveFiguresBecomeZeroAnywhere)
{
    // Any bearing or distance key followed by a number, at any depth, gets 0. Signs, exponents and
    // spaces around the colon are all handled, and the spaces are dropped.
    EXPECT_EQ(ZeroBearingAndDistance(R"({"legs":[{"bearing" : 1.2e-3,"distance":-4,"x":1}],"distance":+7.5E2})"),
              R"({"legs":[{"bearing":0,"distance":0,"x":1}],"distance":0})");
    // Not a number after the colon: left as it is.
    EXPECT_EQ(ZeroBearingAndDistance(R"({"bearing":"12","distance":null})"), R"({"bearing":"12","distance":null})");
    // The newline before the colon and the tab after it are removed as well.
    EXPECT_EQ(ZeroBearingAndDistance("\"bearing\"\n:\t42"), "\"bearing\":0");
}

TEST(RouteTextTest, OnlyObjectsTheCoreWroteReachThePage)
{
    struct Case {
        const char* Text;
        const char* Call;
    };
    // The text is parsed and written out again, which is why 1.50 comes back as 1.5. Anything that
    // is not a single JSON object becomes null: script, an object followed by more text, an array,
    // a bare number, empty text, NaN, or a number out of range.
    const Case cases[] = {
        {R"({"departure":"LFPG", "n":1.50})", R"(setEfbRoute({"departure":"LFPG","n":1.5});)"},
        // Characters outside ASCII and line separators leave as \u escapes.
        {"{\"name\":\"Nice C\xC3\xB4te\xE2\x80\xA8\"}", R"(setEfbRoute({"name":"Nice C\u00f4te\u2028"});)"},
        {"alert(1)", "setEfbRoute(null);"},
        {R"({"a":1});alert(1);({)", "setEfbRoute(null);"},
        {"[1,2]", "setEfbRoute(null);"},
        {"42", "setEfbRoute(null);"},
        {"", "setEfbRoute(null);"},
        {R"({"n":NaN})", "setEfbRoute(null);"},
        {R"({"n":1e400})", "setEfbRoute(null);"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildSetEfbRouteCall(c.Text), c.Call) << c.Text;
}

TEST(RouteTextTest, DeepOrHugeDocumentsAreRefusedBeforeParsing)
{
    // Seventy thousand nested brackets are refused by the limit check before the parser ever sees
    // them.
    const std::string deep = std::string(70000, '[') + std::string(70000, ']');
    EXPECT_FALSE(JsonWithinLimits(deep, kRouteJsonLimits));
    EXPECT_FALSE(ParseRouteText("{\"a\":" + deep + "}"));
    // Brackets inside strings are text, not nesting.
    const std::string quoted = "{\"a\":\"" + std::string(1000, '[') + "\"}";
    EXPECT_TRUE(ParseRouteText(quoted));
    const std::string nested64 = std::string(63, '[') + std::string(63, ']');
    EXPECT_TRUE(ParseRouteText("{\"a\":" + nested64 + "}"));
    // The object plus 63 arrays is accepted; one more array level is refused.
    EXPECT_FALSE(ParseRouteText("{\"a\":[" + nested64 + "]}"));
    std::string huge = "{\"a\":\"";
    // MaxBytes characters plus the quotes and key go past the size limit.
    huge.append(kRouteJsonLimits.MaxBytes, 'x');
    huge += "\"}";
    EXPECT_FALSE(ParseRouteText(huge));
}

TEST(RouteTextTest, CallCacheFollowsTheText)
{
    TEfbRouteCallCache cache;
    // Each new text gets its own call, never the one built for the previous text.
    EXPECT_EQ(cache.CallFor(R"({"a":1})"), R"(setEfbRoute({"a":1});)");
    EXPECT_EQ(cache.CallFor(R"({"a":2})"), R"(setEfbRoute({"a":2});)");
    EXPECT_EQ(cache.CallFor("oops"), "setEfbRoute(null);");
}

class CompleteEfbRouteTest : public ::testing::Test {
protected:
    // Each test loads the airport file into a fresh database.
    void SetUp() override { FDb.LoadFromFile(kAirports); }
    TAirportDatabase FDb;
};

TEST_F(CompleteEfbRouteTest, AirportsFromTheLegsAndTheirPositions)
{
    // Leg airports are trimmed and upper-cased, and legs without one or with an empty one are
    // skipped. The first airport becomes the departure and the last the destination, and their
    // positions come from the database.
    TJson route = Parse(R"({"legs":[{"airport":" lfpg "},{"ident":"X"},{"airport":""},{"airport":"LFMN"}]})");
    TEfbRouteContext in;
    in.Airports = &FDb;
    const TEfbRouteAirports got = CompleteEfbRoute(route, in);
    EXPECT_EQ(got.Departure, "LFPG");
    EXPECT_EQ(got.Destination, "LFMN");
    EXPECT_EQ(route["departure"], "LFPG");
    EXPECT_EQ(route["destination"], "LFMN");
    EXPECT_NEAR(route["depLat"].get<double>(), 49.00896, 1e-9);
    EXPECT_NEAR(route["destLon"].get<double>(), 7.21587, 1e-3);
}

TEST_F(CompleteEfbRouteTest, MissingDestinationTakesTheLastLegAirportThenTheHeldRouteThenTheSample)
{
    TJson a = Parse(R"({"departure":"LFPG","legs":[{"airport":"LFPB"},{"airport":"LFML"}]})");
    // With an empty context, the departure given is kept and the destination is the last leg
    // airport.
    EXPECT_EQ(CompleteEfbRoute(a, {}).Destination, "LFML");
    EXPECT_EQ(a["departure"], "LFPG");

    TAircraftSample sample{};
    sample.SetDepartureAirport("lfpb");
    sample.SetDestinationAirport(" lfmn");
    TEfbRouteContext in;
    // The legs are not an array, so the departure comes from the sample, and the destination held
    // in the context is chosen over the sample's.
    in.CurrentDestination = "lfml";
    in.Sample = &sample;
    TJson b = Parse(R"({"legs":"none"})");
    const TEfbRouteAirports got = CompleteEfbRoute(b, in);
    EXPECT_EQ(got.Departure, "LFPB");
    EXPECT_EQ(got.Destination, "LFML");

    TJson c = Parse(R"({"x":1})");
    // Nothing to go on: the departure comes back empty and no departure key is added.
    EXPECT_EQ(CompleteEfbRoute(c, {}).Departure, "");
    EXPECT_FALSE(c.contains("departure"));
}

TEST_F(CompleteEfbRouteTest, RunwayEndsOfTheNamedRunways)
{
    TEfbRouteContext in;
    in.Airports = &FDb;
    TJson route = Parse(
        R"({"departure":"LFPG","destination":"LFPB","departureRunwayNumber":9,"departureRunwayDesignator":1,"approachRunwayNumber":3,"approachRunwayDesignator":0})");
    // Runway number and designator are formatted into an ident, and threshold and end positions
    // are looked up in the database.
    CompleteEfbRoute(route, in);
    EXPECT_EQ(route["depRunwayIdent"], "09L");
    EXPECT_NEAR(route["depRunwayThresholdLat"].get<double>(), 49.0247, 1e-9);
    EXPECT_NEAR(route["depRunwayEndLon"].get<double>(), 2.56169, 1e-9);
    // The destination runway defaults to the approach runway.
    EXPECT_EQ(route["destRunwayIdent"], "03");
    EXPECT_NEAR(route["destRunwayThresholdLat"].get<double>(), 48.9487, 1e-9);

    TJson none = Parse(
        R"({"departure":"LFPG","destination":"LFPB","departureRunwayNumber":0,"departureRunwayDesignator":1,"approachRunwayNumber":"27"})");
    // A runway number of 0, or one given as a string, adds no runway fields.
    CompleteEfbRoute(none, in);
    EXPECT_FALSE(none.contains("depRunwayIdent"));
    EXPECT_FALSE(none.contains("destRunwayIdent"));
}

TEST(MergeRouteProceduresTest, KeepsProceduresForTheSameAirportsOnly)
{
    const TJson previous = Parse(
        R"({"departure":"LFPG","destination":"LFMN","departureProcedure":"OPALE1A","sidLegs":[1,2],"approachRunwayNumber":4,"approachSuffix":"Z","starLegs":[3]})");
    TJson same =
        Parse(R"({"departure":"lfpg","departureProcedure":"  ","sidLegs":[],"approachRunwayNumber":0,"starLegs":[9]})");
    // This document has the departure in lower case and no destination, yet it still takes the
    // previous blank, empty or zero procedure fields, while its own non-empty starLegs is kept.
    MergeRouteProcedures(same, previous);
    EXPECT_EQ(same["departureProcedure"], "OPALE1A");
    EXPECT_EQ(same["sidLegs"], Parse("[1,2]"));
    EXPECT_EQ(same["approachRunwayNumber"], 4);
    EXPECT_EQ(same["approachSuffix"], "Z");
    EXPECT_EQ(same["starLegs"], Parse("[9]")); // present: kept

    TJson other = Parse(R"({"departure":"LFPG","destination":"LFML"})");
    // A different destination takes nothing from the previous route.
    MergeRouteProcedures(other, previous);
    EXPECT_FALSE(other.contains("departureProcedure"));
}

} // namespace
} // namespace vantrel::test
