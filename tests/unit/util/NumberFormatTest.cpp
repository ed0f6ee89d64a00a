/*
 * Pins FormatGeneral, the shortest text of a double at 15 significant digits, and RoundHalfEven.
 * Trailing zeros are dropped. An E exponent with no plus sign and no leading zeros is used below
 * 0.0001 and from 15 integer digits on, and NaN and the infinities come out as upper-case words.
 */
#include "util/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <vector>

using namespace vantrel;

namespace {

struct TGeneralCase {
    double Value;
    const char* Expected;
};

// 123456789012345 shows that 15 integer digits already switch to the exponent form, one digit
// earlier than %.15G would. 99.99999999999999 carries up to 100 once cut to 15 digits.
const TGeneralCase kGeneralCases[] = {
    {0.0, "0"},
    {-0.0, "-0"},
    {42.0, "42"},
    {-17.0, "-17"},
    {0.1 + 0.2, "0.3"},
    {1.5, "1.5"},
    {-2.25, "-2.25"},
    {48.5, "48.5"},
    {2.0 / 3.0, "0.666666666666667"},
    {123.456, "123.456"},
    {0.0001, "0.0001"},
    {0.00012345, "0.00012345"},
    {0.00001, "1E-5"},
    {1.5e-7, "1.5E-7"},
    {-3.25e-12, "-3.25E-12"},
    {1e15, "1E15"},
    {123456789012345678.0, "1.23456789012346E17"},
    {12345678901234.0, "12345678901234"},
    {123456789012345.0, "1.23456789012345E14"},
    {1e300, "1E300"},
    {0.45359237, "0.45359237"},
    {1234.5678, "1234.5678"},
    {99.99999999999999, "100"},
    {std::numeric_limits<double>::quiet_NaN(), "NAN"},
    {std::numeric_limits<double>::infinity(), "INF"},
    {-std::numeric_limits<double>::infinity(), "-INF"},
};

} // namespace

TEST(FormatGeneral, TableOfValues)
{
    for (const auto& c : kGeneralCases)
        EXPECT_EQ(FormatGeneral(c.Value), c.Expected) << "value " << c.Value;
}

TEST(FormatGeneral, AppendAddsToTheExistingText)
{
    std::string out = "x=";
    // AppendGeneral extends the string in place rather than replacing it.
    AppendGeneral(out, 2.5);
    out += ",";
    AppendGeneral(out, -0.0);
    EXPECT_EQ(out, "x=2.5,-0");
}

// Between 0.0001 and 14 integer digits the general form is printf's "%.15G": the library's correctly
// rounded digits stand as the reference for values of every size, halves and near-halves included.
TEST(FormatGeneral, AgreesWithTheCorrectlyRoundedFifteenDigits)
{
    // The fixed seed makes the 200000 values identical on every run. Exponents from -4 to 13 keep
    // magnitudes where %.15G never switches to its exponent form.
    std::mt19937_64 random(20261213);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-4, 13);
    std::vector<double> values;
    for (int i = 0; i < 200000; ++i)
        values.push_back((i % 2 ? -1 : 1) * mantissa(random) * std::pow(10.0, exponent(random)));
    // Exact halves of the last kept digit and their neighbours, where the rounding direction is decided.
    for (const double half : {0.5, 2.5, 12345678901234.5, 1234567890123.25, 0.000123456789012345, 1.000000000000005,
                              9.999999999999995, 999999999999999.5 / 100, 48.72951234567895})
        for (const double v : {std::nextafter(half, 0.0), half, std::nextafter(half, 1e300)})
            values.push_back(v);
    char expected[64];
    for (const double v : values) {
        std::snprintf(expected, sizeof expected, "%.15G", v);
        // ASSERT stops at the first mismatch, and the hex float shows the exact double that
        // failed.
        ASSERT_EQ(FormatGeneral(v), expected) << "value " << std::hexfloat << v;
    }
}

TEST(RoundHalfEven, TiesGoToTheEvenNeighbour)
{
    const struct {
        double Value;
        int64_t Expected;
    } cases[] = {
        {77.5, 78},  {84.5, 84}, {-2.5, -2}, {-3.5, -4},           {0.5, 0}, {1.5, 2}, {2.4999, 2},
        {2.5001, 3}, {-0.4, 0},  {-7.6, -8}, {1e6 + 0.5, 1000000},
    };
    // Exact halves go to the even integer, as 84.5 gives 84 and -2.5 gives -2. Anything else
    // rounds to the nearest integer, so -0.4 yields 0.
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfEven(c.Value), c.Expected) << "value " << c.Value;
}
