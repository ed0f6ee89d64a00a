#include "util/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vantrel;

namespace {

struct TGeneralCase {
    double Value;
    const char* Expected;
};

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
    AppendGeneral(out, 2.5);
    out += ",";
    AppendGeneral(out, -0.0);
    EXPECT_EQ(out, "x=2.5,-0");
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
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfEven(c.Value), c.Expected) << "value " << c.Value;
}
