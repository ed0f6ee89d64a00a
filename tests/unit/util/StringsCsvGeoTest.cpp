/*
 * Tests the text helpers, CSV quoting and splitting, and the distance on a sphere in nautical
 * miles, each with fixed inputs and exact expected outputs. The inputs include empty text, text
 * that is only a prefix, non-ASCII bytes and points on either side of longitude 180.
 */
#include "util/Csv.h"
#include "util/Geo.h"
#include "util/Strings.h"

#include <gtest/gtest.h>

using namespace vantrel;

TEST(Strings, CleanAircraftTitle)
{
    const struct {
        const char* In;
        const char* Expected;
    } cases[] = {
        {"  Airbus A320neo  ", "Airbus A320neo"},
        {"AIGAIM_Boeing 737", "Boeing 737"},
        {"aigaim_Boeing 737", "Boeing 737"},
        {" \tAiGaIm_ X", " X"}, // trimmed first, not again after the prefix
        {"AIGAIM", "AIGAIM"},
        {"AIGAIM_", ""},
        {"XAIGAIM_Y", "XAIGAIM_Y"},
        {"", ""},
    };
    // The prefix is matched without regard to case, needs its underscore and is removed only at
    // the start: "AIGAIM" stays as it is, while "AIGAIM_" becomes empty.
    for (const auto& c : cases)
        EXPECT_EQ(CleanAircraftTitle(c.In), c.Expected) << c.In;
}

TEST(Strings, Helpers)
{
    EXPECT_EQ(Trim("\r\n a b \t"), "a b");
    // Only ASCII letters change, so the bytes of é pass through untouched.
    EXPECT_EQ(UpperAscii("lfpg-é"), "LFPG-é");
    EXPECT_EQ(LowerAscii("LFPG"), "lfpg");
    EXPECT_TRUE(SameTextAscii("Fenetre", "FENETRE"));
    EXPECT_FALSE(SameTextAscii("Fenetre", "Fenetres"));
    EXPECT_TRUE(StartsWithTextAscii("AIGAIM_x", "aigaim_"));
    EXPECT_FALSE(StartsWith("ab", "abc"));
    EXPECT_EQ(ReplaceAll("a.b.c", ".", "::"), "a::b::c");
    // Matches are replaced left to right without overlap: "aaa" gives "b" for the first "aa", then
    // the remaining "a".
    EXPECT_EQ(ReplaceAll("aaa", "aa", "b"), "ba");
    // An empty pattern leaves the text unchanged.
    EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
}

TEST(Csv, QuoteAndSplit)
{
    EXPECT_EQ(CsvQuote(""), "\"\"");
    EXPECT_EQ(CsvQuote("A320"), "\"A320\"");
    // Quoting always adds the outer quotes and doubles each inner quote.
    EXPECT_EQ(CsvQuote("say \"hi\", ok"), "\"say \"\"hi\"\", ok\"");
    const std::vector<std::string> fields = {"", "a;b", "q\"uote", "plain", "é"};
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i)
        line += (i ? ";" : "") + CsvQuote(fields[i]);
    // A round trip holds: a separator or quote inside a quoted field survives the split, and an
    // empty field stays a field.
    EXPECT_EQ(CsvSplit(line, ';'), fields);
    EXPECT_EQ(CsvSplit("1,,x", ','), (std::vector<std::string>{"1", "", "x"}));
}

TEST(Geo, DistanceNm)
{
    // LFPG to EGLL, about 188 NM.
    EXPECT_NEAR(DistanceNm(49.0097, 2.5479, 51.4700, -0.4543), 188.0, 1.0);
    EXPECT_DOUBLE_EQ(DistanceNm(10, 20, 10, 20), 0.0);
    // One degree of latitude is 60 NM on a sphere of this radius, give or take the radius.
    EXPECT_NEAR(DistanceNm(0, 0, 1, 0), kEarthRadiusNm * 3.14159265358979 / 180.0, 1e-9);
    // Half a turn of longitude along the equator is half the circumference, R·π.
    EXPECT_NEAR(DistanceNm(0, 0, 0, 180), kEarthRadiusNm * 3.14159265358979, 1e-6);
    // Crossing longitude 180, the points 179.5 and -179.5 are one degree apart, the same as -0.5
    // and 0.5.
    EXPECT_NEAR(DistanceNm(45, 179.5, 45, -179.5), DistanceNm(45, -0.5, 45, 0.5), 1e-9);
}
