// Flight plan files read by expressions: points, summary, airports, encodings and bad content.
#include "navdata/FlightPlanParser.h"
#include "support/TempFolder.h"

#include "platform/Environment.h"
#include "util/Codepage.h"
#include "util/Errors.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace vantrel::test {
namespace {

// Wraps a body in an ATCWaypoint element with the given attribute text and ends it with CR LF.
std::string Waypoint(const std::string& attrs, const std::string& body)
{
    return "<ATCWaypoint" + attrs + ">" + body + "</ATCWaypoint>\r\n";
}

// Builds a complete plan document: the XML declaration, plus SimBase.Document and
// FlightPlan.FlightPlan elements around the head and the waypoints.
std::string Plan(const std::string& head, const std::string& waypoints)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<SimBase.Document "
           "Type=\"AceXML\">\r\n<FlightPlan.FlightPlan>\r\n" +
           head + waypoints + "</FlightPlan.FlightPlan>\r\n</SimBase.Document>\r\n";
}

// In this shared head the title keeps its &amp; entity undecoded in the summary, and the blanks
// around LFMN are trimmed from the destination id.
const std::string kHead = "<Title>LFPG to LFMN &amp; back</Title>\r\n<DepartureID>LFPG</DepartureID>\r\n"
                          "<DepartureLLA>N49° 0' 32.26\",E2° 33' 14.82\",+000392.00</DepartureLLA>\r\n"
                          "<DestinationID> LFMN </DestinationID>\r\n"
                          "<DestinationLLA>N43° 39' 30.24\",E7° 12' 57.13\",+000012.00</DestinationLLA>\r\n";

TEST(PlnCoordinateTest, Table)
{
    struct Case {
        const char* Text;
        bool Ok;
        double Degrees;
    };
    // Hemisphere letters may be lower case, and S and W make the degrees negative. Exactly one
    // letter followed by three numbers is needed, so N1 2 and NE1 2 3 fail.
    const Case cases[] = {
        {"N49° 0' 32.26\"", true, 49 + 0 / 60.0 + 32.26 / 3600},
        {" s33 52 04", true, -(33 + 52 / 60.0 + 4 / 3600.0)},
        {"W0° 27' 3.5\"", true, -(27 / 60.0 + 3.5 / 3600)},
        {"X49° 0' 1\"", false, 0},
        {"N49°", false, 0},
        {"", false, 0},
        // Each run of digits and of separators is taken whole; the seconds keep a decimal part only
        // when a digit follows the point.
        {"n 12abc34.5.6", true, 12 + 34 / 60.0 + 5.6 / 3600},
        {"E1\n2\n3.", true, 1 + 2 / 60.0 + 3 / 3600.0},
        {"S1 2 3.x", true, -(1 + 2 / 60.0 + 3 / 3600.0)},
        {"N1 2", false, 0},
        {"N 1 2 ", false, 0},
        {"NE1 2 3", false, 0},
    };
    for (const Case& c : cases) {
        double d = 99;
        EXPECT_EQ(ParsePlnCoordinate(c.Text, d), c.Ok) << c.Text;
        // Failing cases also expect 0, so a refused text must reset the result rather than leave
        // the starting 99.
        EXPECT_NEAR(d, c.Degrees, 1e-12) << c.Text;
    }
}

TEST(PlnPositionTest, AltitudeIsOptionalAndLenient)
{
    double lat, lon, alt;
    ASSERT_TRUE(ParsePlnPosition("N1° 0' 0\",E2° 0' 0\",+001500.50", lat, lon, alt));
    EXPECT_DOUBLE_EQ(alt, 1500.5);
    ASSERT_TRUE(ParsePlnPosition("N1° 0' 0\",E2° 0' 0\"", lat, lon, alt));
    EXPECT_EQ(alt, 0);
    // An unreadable altitude reads as 0 and does not fail the position, but a missing or
    // unreadable longitude does fail it.
    ASSERT_TRUE(ParsePlnPosition("N1° 0' 0\",E2° 0' 0\",high", lat, lon, alt));
    EXPECT_EQ(alt, 0);
    EXPECT_FALSE(ParsePlnPosition("N1° 0' 0\"", lat, lon, alt));
    EXPECT_FALSE(ParsePlnPosition("N1° 0' 0\",nowhere", lat, lon, alt));
}

TEST(FlightPlanParserTest, PointsIdentifiersAndSummary)
{
    const TFlightPlanParser parser;
    std::string wps;
    for (int i = 0; i < 3; ++i)
        wps +=
            Waypoint(" id=\"P" + std::to_string(i) + "\"",
                     "<ATCWaypointType>Intersection</ATCWaypointType><WorldPosition>N45° 0' 0\",E3° 0' 0\",+030000.00"
                     "</WorldPosition>");
    wps += Waypoint("", "<ATCWaypointType>User</ATCWaypointType>"); // no position: dropped
    // Blank attributes give no id, so the ICAOIdent becomes the id.
    wps += Waypoint(" ",
                    "<ICAOIdent>LFPO</ICAOIdent><WorldPosition>N48° 43' 24\",E2° 22' 46\",+000291.00</WorldPosition>");
    // An empty id gives the numbered name WP5. That is because this is the fifth point kept, and
    // the dropped waypoint is not counted; a lone waypoint gets WP1.
    wps += Waypoint(" id=''", "<WorldPosition>S1° 30' 0\",W1° 30' 0\"</WorldPosition>");
    const TFlightPlan plan = parser.ParseText(Plan(kHead, wps), "x.pln");
    EXPECT_EQ(plan.DepartureId, "LFPG");
    EXPECT_EQ(plan.DestinationId, "LFMN");
    EXPECT_TRUE(plan.DepKnown && plan.DestKnown);
    EXPECT_NEAR(plan.DestLon, 7 + 12 / 60.0 + 57.13 / 3600, 1e-12);
    // 5/6 means points kept over waypoint elements read.
    EXPECT_EQ(plan.Summary, "LFPG to LFMN &amp; back — 5/6 points géographiques");
    EXPECT_EQ(plan.PointsJson.rfind(R"([{"id":"P0","type":"Intersection","lat":45,"lon":3,"alt":30000},)", 0), 0u)
        << plan.PointsJson;
    // 48 + 43/60 + 24/3600 = 48.72333..., written with fifteen significant digits as
    // 48.7233333333333. A missing type gives an empty string.
    EXPECT_NE(
        plan.PointsJson.find(R"({"id":"LFPO","type":"","lat":48.7233333333333,"lon":2.37944444444444,"alt":291})"),
        std::string::npos)
        << plan.PointsJson;
    EXPECT_NE(plan.PointsJson.find(R"({"id":"WP5","type":"","lat":-1.5,"lon":-1.5,"alt":0}])"), std::string::npos)
        << plan.PointsJson;
}

TEST(FlightPlanParserTest, NoWaypointsGiveTheAirportsAndTheTitleFallsBack)
{
    const TFlightPlanParser parser;
    std::string head = kHead;
    // Removing the Title makes the summary fall back to the departure and destination ids.
    head.erase(0, head.find("<DepartureID>"));
    const TFlightPlan plan = parser.ParseText(Plan(head, ""), "x.pln");
    // With no waypoints, the two known airports become the points with type Airport, so the count
    // reads 2 kept of 0 waypoints.
    EXPECT_EQ(plan.Summary, "LFPG -> LFMN — 2/0 points géographiques");
    EXPECT_EQ(plan.PointsJson.rfind(R"([{"id":"LFPG","type":"Airport",)", 0), 0u);
    // When nothing in the text is recognised, the title falls back to the file name.
    EXPECT_EQ(parser.ParseText("garbage", "plan.pln").Summary, "plan.pln — 0/0 points géographiques");
}

TEST(FlightPlanParserTest, QuotesAndControlsInIdsStayInsideTheirStrings)
{
    const TFlightPlanParser parser;
    const std::string wp =
        Waypoint(" id=\"A\\\\B\"", "<WorldPosition>N1° 0' 0\",E1° 0' 0\"</WorldPosition>") +
        Waypoint("", "<ICAOIdent>X\"});f();//\t</ICAOIdent><WorldPosition>N1° 0' 0\",E1° 0' 0\"</WorldPosition>");
    const TFlightPlan plan = parser.ParseText(Plan("", wp), "x.pln");
    // The attribute holds two backslashes and the JSON holds four, because each backslash is
    // escaped.
    EXPECT_NE(plan.PointsJson.find(R"("id":"A\\\\B")"), std::string::npos) << plan.PointsJson;
    // The quote is escaped so the id cannot close its string early, and the trailing tab is
    // trimmed.
    EXPECT_NE(plan.PointsJson.find(R"("id":"X\"});f();//")"), std::string::npos) << plan.PointsJson;
}

TEST(FlightPlanParserTest, FilesInEveryEncodingAndBadFiles)
{
    TTempFolder dir;
    const std::string text = Plan(kHead, "");
    const auto write = [&](const std::string& name, const std::string& bytes) {
        const std::string path = PathJoin(dir.Path(), name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    };
    const TFlightPlanParser parser;
    const std::string expected = "LFPG to LFMN &amp; back — 2/0 points géographiques";
    // The plan is saved with a UTF-8 byte-order mark, then as UTF-16 little-endian and big-endian,
    // and every version must give the same summary.
    EXPECT_EQ(parser.ParseFile(write("utf8.pln", "\xEF\xBB\xBF" + text)).Summary, expected);
    EXPECT_EQ(parser.ParseFile(write("utf16.pln", "\xFF\xFE" + Utf8ToUtf16Le(text))).Summary, expected);
    std::string be = Utf8ToUtf16Le(text);
    // Swapping each byte pair turns the little-endian text into big-endian.
    for (std::size_t i = 0; i + 1 < be.size(); i += 2)
        std::swap(be[i], be[i + 1]);
    EXPECT_EQ(parser.ParseFile(write("utf16be.pln", "\xFE\xFF" + be)).Summary, expected);

    // An empty path, a missing file and a one-byte file each give a summary instead of an error.
    // The missing-file message names only the file, not its folder.
    EXPECT_EQ(parser.ParseFile("").Summary, "Aucun plan de vol");
    EXPECT_EQ(parser.ParseFile(PathJoin(dir.Path(), "gone.pln")).Summary, "Plan de vol introuvable : gone.pln");
    EXPECT_EQ(parser.ParseFile(write("one.pln", "<")).Summary, "one.pln — 0/0 points géographiques");
    std::string binary(4096, '\0');
    for (std::size_t i = 0; i < binary.size(); ++i)
        binary[i] = char(i * 37);
    EXPECT_EQ(parser.ParseFile(write("bin.pln", binary)).PointsJson, "[]");
    // A file one byte over kMaxFlightPlanBytes is the only case here that throws instead of
    // returning a summary.
    EXPECT_THROW(parser.ParseFile(write("huge.pln", std::string(kMaxFlightPlanBytes + 1, ' '))), EVantrelError);
}

TEST(FlightPlanParserTest, TheIdAttributeIsTheFirstQuotedOneOfThatName)
{
    struct Case {
        const char* Attributes;
        const char* Id;
    };
    const Case cases[] = {
        {" id=\"A1\"", "A1"},
        {" ID = 'b 2' ", "b 2"},
        {" xid=\"no\" id=\"yes\"", "yes"},    // a word character before the name: another attribute
        {" data-id=\"dash\"", "dash"},        // a dash is no word character
        {" id=\"\" id=\"second\"", "second"}, // an empty value is no match
        {" id=\"mixed'", "mixed"},            // either quote ends it
        {" id=unquoted", "WP1"},              // none: the numbered name
        {" id=\"open", "WP1"},
    };
    const TFlightPlanParser parser;
    for (const Case& c : cases) {
        // Each case builds one waypoint whose position is kept, so the id under test is the first
        // in the list.
        const std::string text =
            std::string("<ATCWaypoint") + c.Attributes + "><WorldPosition>N1 0 0,E1 0 0</WorldPosition></ATCWaypoint>";
        const std::string points = parser.ParseText(text, "x.pln").PointsJson;
        // rfind from position 0 checks that the list starts with this id.
        EXPECT_EQ(points.rfind("[{\"id\":\"" + std::string(c.Id) + "\",", 0), 0u) << c.Attributes << " -> " << points;
    }
}

TEST(FlightPlanParserTest, ThousandsOfOpenTagsWithoutEndAreReadOnce)
{
    // Quadratic for a backtracking search; must stay a single pass.
    const TFlightPlanParser parser;
    std::string text;
    // Every waypoint is opened but never closed, and each one holds an unclosed Title tag.
    for (int i = 0; i < 20000; ++i)
        text += "<ATCWaypoint id=\"A\"><Title <WorldPosition>N1 0 0,E1 0 0</WorldPosition>";
    const TFlightPlan open = parser.ParseText(text, "x.pln");
    // Without a closing tag no waypoint element is complete, so nothing is kept or counted.
    EXPECT_EQ(open.PointsJson, "[]");
    EXPECT_EQ(open.Summary, "x.pln — 0/0 points géographiques");
    // One closing tag at the very end: the first waypoint takes everything up to it.
    const TFlightPlan closed = parser.ParseText(text + "</ATCWaypoint><ATCWaypointType>", "x.pln");
    // 1/1 means there is one waypoint element, and its body contains a position, so it is kept.
    EXPECT_EQ(closed.Summary, "x.pln — 1/1 points géographiques");
}

} // namespace
} // namespace vantrel::test
