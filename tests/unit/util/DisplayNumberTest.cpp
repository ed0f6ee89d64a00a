// Figures shown with a fixed number of decimals: halves at 15 significant digits round away from zero.
#include "util/DisplayNumber.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace vantrel::test {
namespace {

std::string Shown(double v, int decimals)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, DisplayValue(v, decimals));
    return buf;
}

TEST(DisplayNumberTest, HalvesRoundAwayFromZero)
{
    struct TCase {
        double Value;
        int Decimals;
        const char* Text;
    } cases[] = {
        {2.5, 0, "3"},      {-2.5, 0, "-3"},       {0.5, 0, "1"},       {1.005, 2, "1.01"},
        {0.125, 2, "0.13"}, {1.125, 2, "1.13"},    {12.25, 1, "12.3"},  {2.4999, 0, "2"},
        {-0.3, 0, "-0"},    {35020.4, 0, "35020"}, {1.0049, 2, "1.00"}, {1e12 + 0.5, 0, "1000000000001"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Shown(c.Value, c.Decimals), c.Text) << c.Value;
}

} // namespace
} // namespace vantrel::test
