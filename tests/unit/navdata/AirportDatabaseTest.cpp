/*
 * Tests TAirportDatabase, which loads a pipe-separated text where "A" lines are airports and "R"
 * lines are runways. It then answers lookups by identifier or GPS code, finds runway ends, picks a
 * landing runway, and writes the nearby list as JSON. A load replaces the contents, and Loaded()
 * is false after a failed load or Clear. Fixture files come from the test data folder, while most
 * tests build their text inline so field counts and line endings are exact. The nearby list is
 * checked against exact text, ordering rules and a walk over every airport.
 */
#include "navdata/AirportDatabase.h"
#include "navdata/NearbyJsonText.h"
#include "util/Errors.h"
#include "util/Geo.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vantrel {
namespace {

// The macro is a string literal, so literal concatenation joins it with the subfolder.
const std::string kDataDir = VANTREL_TEST_DATA_DIR "/airports/";

// LoadFromFile throws on a missing file, so a fixture name that does not exist fails the test at
// this point.
TAirportDatabase LoadFixture(const std::string& name)
{
    TAirportDatabase db;
    db.LoadFromFile(kDataDir + name);
    return db;
}

// Collects the ident of each list entry in the order the list gives them.
std::vector<std::string> IdentsOf(const std::string& json)
{
    std::vector<std::string> out;
    for (const auto& a : nlohmann::json::parse(json))
        out.push_back(a.at("ident").get<std::string>());
    return out;
}

// Loading a missing file into a database already holding data throws, then leaves it empty: not
// loaded, no airports, no source, and an empty list.
TEST(AirportDatabaseLoad, MissingFileRaisesAndLeavesEmpty)
{
    TAirportDatabase db = LoadFixture("two_cities.dat");
    const std::string path = kDataDir + "absent.dat";
    try {
        db.LoadFromFile(path);
        FAIL() << "no error";
    } catch (const EVantrelError& e) {
        EXPECT_EQ(std::string(e.what()), "Base aéroports introuvable : " + path);
    }
    EXPECT_FALSE(db.Loaded());
    EXPECT_EQ(db.AirportCount(), 0);
    EXPECT_EQ(db.SourceFile(), "");
    EXPECT_EQ(db.NearbyAsJson(49, 2.5, 180, 180), "[]");
}

// An empty text still counts as loaded, unlike the failed file load above, but yields no airports.
TEST(AirportDatabaseLoad, EmptyTextLoadsNothing)
{
    TAirportDatabase db;
    db.LoadFromText("", "empty.dat");
    EXPECT_TRUE(db.Loaded());
    EXPECT_EQ(db.AirportCount(), 0);
    EXPECT_EQ(db.NearbyAsJson(49, 2.5, 180, 180), "[]");
}

// Only four airports of the malformed fixture survive, in file order.
TEST(AirportDatabaseLoad, MalformedLinesAreSkipped)
{
    const TAirportDatabase db = LoadFixture("malformed.dat");
    ASSERT_TRUE(db.Loaded());
    EXPECT_EQ(db.SourceFile(), kDataDir + "malformed.dat");
    std::vector<std::string> idents;
    for (const auto& a : db.Airports())
        idents.emplace_back(a.Ident);
    EXPECT_EQ(idents, (std::vector<std::string>{"XA10", "XA11", "XBAD", "XLATE"}));

    const TAirportInfo& ten = db.Airports()[0]; // exactly 10 fields, kind and type in other cases
    EXPECT_EQ(ten.AirportType, "SMALL_AIRPORT");
    EXPECT_EQ(ten.CountryCode, "");
    EXPECT_EQ(ten.CountryName, "");
    ASSERT_EQ(ten.Runways.size(), 2u);       // the closed and the short runway lines are not loaded
    EXPECT_EQ(ten.Runways[0].LEIdent, "01"); // ends without coordinates take the airport position
    EXPECT_DOUBLE_EQ(ten.Runways[0].LELat, 10.5);
    EXPECT_DOUBLE_EQ(ten.Runways[0].HELon, 20.5);
    EXPECT_TRUE(ten.Runways[0].Lighted);
    EXPECT_FALSE(ten.Runways[0].Closed);
    EXPECT_EQ(ten.Runways[1].LEIdent, "09"); // lower-case airport identifier, 17 fields
    EXPECT_DOUBLE_EQ(ten.Runways[1].HELon, 20.6);

    const TAirportInfo& eleven = db.Airports()[1];
    EXPECT_EQ(eleven.CountryCode, "FR");
    EXPECT_EQ(eleven.CountryName, "");
    // A non-numeric elevation reads as 0 and does not drop the airport.
    EXPECT_EQ(eleven.ElevationFt, 0); // "abc"

    const TAirportInfo& bad = db.Airports()[2];
    // A decimal comma is not parsed, so latitude and longitude become 0.
    EXPECT_EQ(bad.Latitude, 0); // "1,5"
    EXPECT_EQ(bad.Longitude, 0);
    EXPECT_TRUE(bad.Runways.empty());              // its runway ends fell on 0,0
    EXPECT_TRUE(db.Airports()[3].Runways.empty()); // runway line before its airport
}

// A 300000-character name loads intact. A lone CR ends a line just as LF and CRLF do, so three
// lines are read here. The runway line uses the fields identifier, length, width, surface,
// lighted, closed, then for each end a name, latitude, longitude and heading.
TEST(AirportDatabaseLoad, HugeLineAndLineEndings)
{
    const std::string name(300000, 'N');
    const std::string text = "A|AAA|large_airport|" + name +
                             "|1|2|3|T|||fr|France\rA|BBB|small_airport|B|4|5|6|T|||\r\n"
                             "R|BBB|1|2|S|0|0|01|4|5|10|19|4.1|5|190|\n";
    TAirportDatabase db;
    db.LoadFromText(text, "mem");
    ASSERT_EQ(db.AirportCount(), 2);
    EXPECT_EQ(db.Airports()[0].Name.size(), name.size());
    EXPECT_EQ(db.Airports()[1].Runways.size(), 1u);
}

// Each text field stops at the next '|' or at the line end whatever the line ending, so no CR is
// left in the last field. Country codes come out upper-cased, and a last line without a line end
// still loads.
TEST(AirportDatabaseLoad, TextsEndAtTheirFieldOrLineWhateverTheLineEnd)
{
    const std::string text = "A|CR|small_airport|Cr|1|2|3|Town|G1|I1|fr|France\r"
                             "A|LF|small_airport||1|2|3|||||Lf\n"
                             "A|CRLF|small_airport|N|1|2|3|T|||be|\r\n"
                             "R|CR|1|2|ASP|0|0|01|1.1|2|10|19|1.2|2|190|\r"
                             "A|LAST|small_airport|Last|1|2|3|T|||de";
    TAirportDatabase copy;
    {
        TAirportDatabase db;
        db.LoadFromText(text, "mem");
        copy = db;
    } // the copy shares the table, which outlives the original
    ASSERT_EQ(copy.AirportCount(), 4);
    const auto a = copy.Airports();
    struct TCase {
        const char* Ident;
        const char* Name;
        const char* CountryCode;
        const char* CountryName;
    };
    const TCase cases[] = {
        {"CR", "Cr", "FR", "France"}, {"LF", "", "", "Lf"}, {"CRLF", "N", "BE", ""}, {"LAST", "Last", "DE", ""}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(a[i].Ident, cases[i].Ident);
        EXPECT_EQ(a[i].Name, cases[i].Name) << cases[i].Ident;
        EXPECT_EQ(a[i].CountryCode, cases[i].CountryCode) << cases[i].Ident;
        EXPECT_EQ(a[i].CountryName, cases[i].CountryName) << cases[i].Ident;
    }
    EXPECT_EQ(a[0].Municipality, "Town");
    EXPECT_EQ(a[0].GPSCode, "G1");
    EXPECT_EQ(a[0].IATACode, "I1");
    ASSERT_EQ(a[0].Runways.size(), 1u);
    EXPECT_EQ(a[0].Runways[0].Surface, "ASP");
    EXPECT_EQ(a[0].Runways[0].HEIdent, "19");
    std::string city, code, country, name;
    // Detail lookup ignores the case of the identifier.
    EXPECT_TRUE(copy.TryGetAirportDetails("last", city, code, country, name));
    EXPECT_EQ(name + "/" + code, "Last/DE");
}

// The malformed bytes in the second airport's name make the load throw. The database is then not
// loaded, yet the airport read before the bad line stays counted.
TEST(AirportDatabaseLoad, InvalidTextRaisesKeepsEarlierLinesNotLoaded)
{
    TAirportDatabase db;
    const std::string text =
        "A|AAA|small_airport|A|1|2|3|T|||\nA|BBB|small_airport|B\xC3(|4|5|6|T|||\nA|CCC|small_airport|C|1|2|3|T|||\n";
    EXPECT_THROW(db.LoadFromText(text, "bad.dat"), EVantrelError);
    EXPECT_FALSE(db.Loaded());
    EXPECT_EQ(db.AirportCount(), 1);
}

// Queries are trimmed and compared without case. The identifier is tried before the GPS code, and
// among duplicates the first in file order wins. FR-2 finds the second airport by identifier even
// though the third has FR-2 as its GPS code. A blank or unknown query fails and resets the outputs
// to 0 and empty strings.
TEST(AirportDatabaseLookup, IdentifierThenGpsCode)
{
    TAirportDatabase db;
    db.LoadFromText("A|FR-1|small_airport|First|45.1|5.1|100|Grenoble|LFZZ||fr|France\n"
                    "A|FR-2|small_airport|Second|45.2|5.2|200|Lyon|LFZZ||FR|France\n"
                    "A|lfyy|medium_airport|Lower|45.3|5.3|300|Annecy|FR-2||FR|France\n"
                    "A|LFYY|medium_airport|Duplicate|45.4|5.4|400|Chambery|||FR|France\n",
                    "mem");
    struct TCase {
        const char* query;
        bool found;
        double lat, elev;
        const char* city;
    };
    const TCase cases[] = {
        {"  fr-1 ", true, 45.1, 100, "Grenoble"},
        {"lfzz", true, 45.1, 100, "Grenoble"}, // first airport with that GPS code
        {"FR-2", true, 45.2, 200, "Lyon"},     // identifier wins over another airport's GPS code
        {"LfYy", true, 45.3, 300, "Annecy"},   // duplicates: the first one
        {"   ", false, 0, 0, ""},
        {"NOPE", false, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        double lat = -1, lon = -1, elev = -1;
        std::string city = "x", cc = "x", cn = "x", name = "x";
        EXPECT_EQ(db.TryGetAirportPosition(c.query, lat, lon), c.found);
        EXPECT_EQ(db.TryGetAirportElevation(c.query, elev), c.found);
        EXPECT_EQ(db.TryGetAirportDetails(c.query, city, cc, cn, name), c.found);
        EXPECT_DOUBLE_EQ(lat, c.lat);
        EXPECT_DOUBLE_EQ(elev, c.elev);
        EXPECT_EQ(city, c.city);
        // "fr" in the first line is read back as "FR".
        EXPECT_EQ(cc, c.found ? "FR" : "");
    }
}

// The runway name is trimmed and compared without case. Naming the second end ("26r") swaps which
// end is returned as threshold and which as opposite. A missing runway, an empty name or an
// unknown airport fails with all four outputs set to 0.
TEST(AirportDatabaseLookup, RunwayEnds)
{
    const TAirportDatabase db = LoadFixture("two_cities.dat");
    struct TCase {
        const char* airport;
        const char* runway;
        bool found;
        double thrLat, thrLon, oppLat, oppLon;
    };
    const TCase cases[] = {
        {"LFPG", "08L", true, 48.995701, 2.55274, 48.998798, 2.61018},
        {" lfpg", " 26r ", true, 48.998798, 2.61018, 48.995701, 2.55274}, // high end named
        {"LFPG", "27", false, 0, 0, 0, 0},
        {"LFPG", "", false, 0, 0, 0, 0},
        {"XXXX", "08L", false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.airport) + "/" + c.runway);
        double a = -1, b = -1, d = -1, e = -1;
        EXPECT_EQ(db.TryGetRunwayEnds(c.airport, c.runway, a, b, d, e), c.found);
        EXPECT_DOUBLE_EQ(a, c.thrLat);
        EXPECT_DOUBLE_EQ(b, c.thrLon);
        EXPECT_DOUBLE_EQ(d, c.oppLat);
        EXPECT_DOUBLE_EQ(e, c.oppLon);
    }
}

// Runway lookup matches the airport identifier only, never the GPS code, and fails once the
// database is cleared.
TEST(AirportDatabaseLookup, RunwayEndsUseIdentifierOnlyAndNeedLoad)
{
    TAirportDatabase db;
    db.LoadFromText("A|FR-1|small_airport|F|45|5|1|T|LFZZ||\nR|FR-1|1|1|S|0|0|09|45|5|90|27|45|5.01|270|\n", "m");
    double a, b, c, d;
    EXPECT_TRUE(db.TryGetRunwayEnds("FR-1", "09", a, b, c, d));
    EXPECT_FALSE(db.TryGetRunwayEnds("LFZZ", "09", a, b, c, d));
    db.Clear();
    EXPECT_FALSE(db.TryGetRunwayEnds("FR-1", "09", a, b, c, d));
}

// The thresholds are 2 NM apart on latitude 45. In the first case the aircraft is 0.5 NM past the
// 27 threshold with a 2 degree error, against 2.5 NM and 178 degrees for 09. The quoted scores
// match distance plus error over 25: 0.5 + 2/25 = 0.58 and 2.5 + 178/25 = 9.62. std::to_string
// rounds the thresholds to 6 decimals, hence the 0.002 tolerance on distance.
TEST(AirportDatabaseLanding, ChoosesEndByDistanceAndHeading)
{
    // Runway 09/27 along latitude 45; 1 NM of longitude there is 1/(60 cos 45) degrees.
    const double nmLon = 1.0 / (60.0 * 0.7071067811865476);
    const double thr09 = 5.0, thr27 = 5.0 + 2 * nmLon;
    TAirportDatabase db;
    db.LoadFromText("A|XRWY|small_airport|R|45|5.01|1|T|||\n"
                    "R|XRWY|1|1|S|0|0|09|45|" +
                        std::to_string(thr09) + "|90|27|45|" + std::to_string(thr27) +
                        "|270|\n"
                        "R|XRWY|1|1|S|0|0| |45|5|90|  |45|5|270|\n", // blank end identifiers are never chosen
                    "m");
    struct TCase {
        const char* airport;
        double lonNm, heading;
        bool found;
        const char* runway;
        double rwHeading, distance, error;
    };
    // A heading of 810.5 reduces to 90.5, a 0.5 degree error on 09. An unknown airport returns
    // false with an empty runway, zero heading and distance, and an error of 180.
    const TCase cases[] = {
        {"XRWY", 2.5, 272, true, "27", 270, 0.5, 2}, // scores 0.58 against 9.62
        {"xrwy ", -0.2, 88, true, "09", 90, 0.2, 2},
        {"XRWY", 1.0, 90 + 720.5, true, "09", 90, 1.0, 0.5}, // whole turns removed
        {"NONE", 0, 90, false, "", 0, 0, 180},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lonNm);
        std::string rw = "x";
        double h = -1, dist = -1, err = -1;
        EXPECT_EQ(db.FindBestRunwayForLanding(c.airport, 45, thr09 + c.lonNm * nmLon, c.heading, rw, h, dist, err),
                  c.found);
        EXPECT_EQ(rw, c.runway);
        EXPECT_DOUBLE_EQ(h, c.rwHeading);
        EXPECT_NEAR(dist, c.distance, 0.002);
        EXPECT_NEAR(err, c.error, 1e-9);
    }
    std::string rw;
    double h, dist, err;
    // An infinite heading finds no runway.
    EXPECT_FALSE(db.FindBestRunwayForLanding("XRWY", 45, 5, std::numeric_limits<double>::infinity(), rw, h, dist, err));
}

// Both ends share one point and heading 90 is 90 degrees from both 180 and 0, so the scores tie
// and the first end of the line is kept.
TEST(AirportDatabaseLanding, EqualScoresKeepFileOrderLowEndFirst)
{
    TAirportDatabase db;
    db.LoadFromText("A|XEQ|small_airport|E|45|5|1|T|||\nR|XEQ|1|1|S|0|0|18|45|5|180|36|45|5|0|\n", "m");
    std::string rw;
    double h, dist, err;
    ASSERT_TRUE(db.FindBestRunwayForLanding("XEQ", 45, 5, 90, rw, h, dist, err));
    EXPECT_EQ(rw, "18");
    EXPECT_EQ(err, 90);
}

// The query sits on the airport, so distance is 0. Runways keep file order, numbers are written
// without trailing zeros, and the third runway's ends carry the airport position.
TEST(AirportDatabaseNearby, ExactTextForOneAirport)
{
    const TAirportDatabase db = LoadFixture("two_cities.dat");
    EXPECT_EQ(
        db.NearbyAsJson(43.547998, 6.955176, 3, 10),
        R"([{"ident":"LFMD","icao":"LFMD","iata":"CEQ","type":"medium_airport","name":"Cannes Mandelieu Airport",)"
        R"("municipality":"Cannes","countryCode":"FR","countryName":"France","lat":43.547998,"lon":6.955176,"elev":13,)"
        R"("distance":0,"runways":[{"lengthFt":2493,"widthFt":59,"surface":"ASP","lighted":false,"le":"04",)"
        R"("leLat":43.5439,"leLon":6.95411,"leHeading":43,"he":"22","heLat":43.5485,"heLon":6.96083,"heHeading":223},)"
        R"({"lengthFt":5052,"widthFt":148,"surface":"ASP","lighted":true,"le":"17","leLat":43.554501,"leLon":6.95042,)"
        R"("leHeading":170,"he":"35","heLat":43.540298,"heLon":6.95294,"heHeading":350},{"lengthFt":1804,"widthFt":164,)"
        R"("surface":"grass","lighted":false,"le":"17L","leLat":43.547998,"leLon":6.955176,"leHeading":170,"he":"35R",)"
        R"("heLat":43.547998,"heLon":6.955176,"heHeading":350}]}])");
}

TEST(AirportDatabaseNearby, OrderLimitAndRadius)
{
    const TAirportDatabase db = LoadFixture("two_cities.dat");
    struct TCase {
        double radius;
        int max;
        std::vector<std::string> idents;
    };
    const TCase cases[] = {
        {30, 180, {"LFPB", "LFPO", "LFPG", "LFPN", "LFPT", "LFPH", "LFFE"}},
        {30, 3, {"LFPB", "LFPO", "LFPG"}},
        {11.5, 180, {"LFPB", "LFPO", "LFPH", "LFFE"}},
        {30, 0, {}},
        {-1, 180, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radius);
        EXPECT_EQ(IdentsOf(db.NearbyAsJson(48.86, 2.35, c.radius, c.max)), c.idents);
    }
    const auto json = nlohmann::json::parse(db.NearbyAsJson(48.86, 2.35, 30, 1));
    EXPECT_NEAR(json[0]["distance"].get<double>(), 7.0263, 0.001);
}

// A and C have equal type and distance, yet C comes before A, so ties do not keep file order. With
// a limit of 2, the cut is made after ordering.
TEST(AirportDatabaseNearby, EqualKeysPlacedAsThePairwiseExchange)
{
    // A and C share a spot, D is at the query point: the exchange leaves D, C, A, B.
    TAirportDatabase db;
    db.LoadFromText("A|A|small_airport|A|10.01|10|1|T|||\nA|B|small_airport|B|10.05|10|1|T|||\n"
                    "A|C|small_airport|C|10.01|10|1|T|||\nA|D|small_airport|D|10|10|1|T|||\n",
                    "m");
    EXPECT_EQ(IdentsOf(db.NearbyAsJson(10, 10, 50, 10)), (std::vector<std::string>{"D", "C", "A", "B"}));
    EXPECT_EQ(IdentsOf(db.NearbyAsJson(10, 10, 50, 2)), (std::vector<std::string>{"D", "C"}));
}

TEST(AirportDatabaseNearby, ThreeHundredAirportsKeepLargeThenMediumThenSmall)
{
    std::string text;
    const char* types[] = {"small_airport", "medium_airport", "large_airport"};
    // Types cycle by i % 3, giving 100 of each. Positions come from i % 17 and i % 23 and all lie
    // within 180 NM of the query.
    for (int i = 0; i < 300; ++i)
        text += "A|X" + std::to_string(i) + "|" + types[i % 3] + "|N|" + std::to_string(50 + (i % 17) * 0.1) + "|" +
                std::to_string(8 + (i % 23) * 0.1) + "|1|T|||\n";
    TAirportDatabase db;
    db.LoadFromText(text, "m");
    const auto json = nlohmann::json::parse(db.NearbyAsJson(50.8, 9.1, 180, 180));
    ASSERT_EQ(json.size(), 180u);
    const auto rank = [](const std::string& t) { return t == "large_airport" ? 0 : t == "medium_airport" ? 1 : 2; };
    int large = 0;
    for (std::size_t i = 1; i < json.size(); ++i) {
        const int r0 = rank(json[i - 1]["type"]), r1 = rank(json[i]["type"]);
        ASSERT_LE(r0, r1);
        if (r0 == r1) {
            ASSERT_LE(json[i - 1]["distance"].get<double>(), json[i]["distance"].get<double>());
        }
    }
    for (const auto& a : json)
        large += a["type"] == "large_airport";
    // The limit of 180 keeps all 100 large airports and then 80 medium ones, so the list ends on a
    // medium airport.
    EXPECT_EQ(large, 100);
    EXPECT_EQ(json[179]["type"], "medium_airport");
}

// Longitudes are compared without wrapping, so WEST is left out although it is about 6 NM from the
// query across the antimeridian.
TEST(AirportDatabaseNearby, NoWrapAtTheAntimeridian)
{
    TAirportDatabase db;
    db.LoadFromText("A|EAST|small_airport|E|10|179.9|1|T|||\nA|WEST|small_airport|W|10|-179.9|1|T|||\n", "m");
    EXPECT_EQ(IdentsOf(db.NearbyAsJson(10, 179.95, 50, 10)), (std::vector<std::string>{"EAST"}));
}

// The reference walk keeps airports within radius/50 degrees of latitude and radius/20 degrees of
// longitude, then within the exact DistanceNm. It sorts by type rank, distance and file index, and
// truncates to Max. The database must give the same identifiers and distances.
TEST(AirportDatabaseNearby, SameListAsAWalkOverEveryAirport)
{
    // Airports on and around the poles, the antimeridian, whole-degree borders and off the globe's
    // range; each query's list must be the one a walk over every airport gives by the same rules.
    std::string text;
    uint64_t seed = 12345;
    const auto next = [&seed] {
        // A 64-bit linear congruential step. The top 53 bits divided by 2^53 give a double in [0,
        // 1).
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return double(seed >> 11) / double(1ull << 53);
    };
    const char* types[] = {"small_airport", "medium_airport", "large_airport"};
    // Points spread up to 4 degrees around each centre. The centres at latitude 95 and longitude
    // 200 give coordinates outside the globe's range.
    const double centres[][2] = {{89.5, 0}, {-89.5, 40}, {10, 179.5}, {10, -179.5}, {48, 2},
                                 {45, 5},   {0, 0},      {-33, 151},  {95, 10},     {-60, 200}};
    for (int i = 0; i < 3000; ++i) {
        const auto& c = centres[i % 10];
        const double lat = c[0] + (next() - 0.5) * 8, lon = c[1] + (next() - 0.5) * 8;
        text += "A|P" + std::to_string(i) + "|" + types[i % 3] + "|N|" + std::to_string(lat) + "|" +
                std::to_string(lon) + "|1|T|||\n";
    }
    TAirportDatabase db;
    db.LoadFromText(text, "m");
    ASSERT_EQ(db.AirportCount(), 3000);

    struct TQuery {
        double Lat, Lon, Radius;
        int Max;
    };
    // The 1e9 radius with a limit of 3000 takes every airport, and the negative radius must give
    // an empty list.
    const TQuery queries[] = {{89.9, 0, 180, 180},    {90, 120, 180, 50},      {-90, 0, 180, 180}, {-89, 40, 300, 500},
                              {10, 179.95, 180, 180}, {10, -179.95, 180, 180}, {10, 180, 90, 40},  {48, 2, 180, 180},
                              {45, 5, 50, 10},        {0, 0, 250, 500},        {0.5, 0.5, 40, 20}, {-33, 151, 120, 30},
                              {94, 10, 180, 180},     {-60, 199, 180, 180},    {45, 5, 1e9, 3000}, {45, 5, -5, 10}};
    for (const TQuery& q : queries) {
        struct TFound {
            int Rank;
            double Distance;
            std::size_t Index;
        };
        std::vector<TFound> expected;
        for (std::size_t i = 0; i < db.Airports().size(); ++i) {
            const TAirportInfo& a = db.Airports()[i];
            if (std::fabs(a.Latitude - q.Lat) > q.Radius / 50 || std::fabs(a.Longitude - q.Lon) > q.Radius / 20)
                continue;
            const double d = DistanceNm(q.Lat, q.Lon, a.Latitude, a.Longitude);
            if (d <= q.Radius)
                expected.push_back({a.AirportType == "large_airport"    ? 0
                                    : a.AirportType == "medium_airport" ? 1
                                                                        : 2,
                                    d, i});
        }
        std::sort(expected.begin(), expected.end(), [](const TFound& x, const TFound& y) {
            return x.Rank != y.Rank           ? x.Rank < y.Rank
                   : x.Distance != y.Distance ? x.Distance < y.Distance
                                              : x.Index < y.Index;
        });
        if (expected.size() > std::size_t(q.Max))
            expected.resize(q.Max);

        const auto json = nlohmann::json::parse(db.NearbyAsJson(q.Lat, q.Lon, q.Radius, q.Max));
        ASSERT_EQ(json.size(), expected.size()) << q.Lat << "," << q.Lon << " r " << q.Radius;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(json[i]["ident"], std::string(db.Airports()[expected[i].Index].Ident)) << q.Lat << "," << q.Lon;
            std::string distance; // as the list writes it
            // The expected distance is written through AppendNearbyNumber, the list's own number
            // format, so rounding in the text does not cause false mismatches.
            AppendNearbyNumber(distance, expected[i].Distance);
            EXPECT_EQ(json[i]["distance"].get<double>(), std::stod(distance)) << q.Lat << "," << q.Lon;
        }
    }
}

TEST(AirportDatabaseNearby, StringEscapes)
{
    TAirportDatabase db;
    db.LoadFromText("A|E|small_airport|a\"b\\c\td\x01/é|10|10|1|T|||\n", "m");
    const std::string json = db.NearbyAsJson(10, 10, 1, 1);
    EXPECT_NE(json.find(R"("name":"a\"b\\c\td\u0001/é")"), std::string::npos) << json;
}

// The comment line is skipped, and each runway line carries 200 trailing spaces after its last
// heading.
TEST(AirportDatabaseLoad, ListSizedOnceFromTheAirportLines)
{
    // Sized from the airport lines, not from a guess on the text size (long lines would mislead it).
    std::string text = "# comment\n";
    for (int i = 0; i < 300; ++i) {
        text += "A|X" + std::to_string(i) + "|small_airport|Field|45." + std::to_string(i) + "|5.5|100|||||\n";
        text += "R|X" + std::to_string(i) + "|3000|45|ASP|1|0|09|45.1|5.5|90|27|45.1|5.6|270" + std::string(200, ' ') +
                "\n";
    }
    TAirportDatabase db;
    db.LoadFromText(text, "mem");
    ASSERT_EQ(db.AirportCount(), 300);
    // A capacity of exactly 300 shows the list was reserved once from the count of airport lines.
    EXPECT_EQ(db.Airports().capacity(), 300u);
}

} // namespace
} // namespace vantrel
