/*
 * Checks the two appenders for nearby-airport JSON text. AppendNearbyNumber must write exactly
 * what FormatGeneral writes, for fixed edge values and a hundred thousand random ones.
 * AppendNearbyString must quote its input and escape control characters, quotes and backslashes.
 */
#include "navdata/NearbyJsonText.h"
#include "util/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace vantrel {
namespace {

// The fast number text must be the shared general form, character for character.
TEST(NearbyJsonText, NumbersMatchTheGeneralForm)
{
    // The fixed values include negative zero, the smallest subnormal, values next to powers of
    // ten, and 2 to the 53rd power, where doubles stop holding every integer.
    std::vector<double> values = {0,
                                  -0.0,
                                  1,
                                  -1,
                                  0.5,
                                  43.547998,
                                  -122.374843,
                                  265.1,
                                  1e-4,
                                  0.0001234,
                                  9.99999e-5,
                                  1e13,
                                  99999999999999.0,
                                  123456789012345.0,
                                  1e15,
                                  0.1 + 0.2,
                                  1.0 / 3,
                                  2.0 / 3 * 1e10,
                                  7.026336255337437,
                                  13829,
                                  1e300,
                                  5e-324,
                                  -13829,
                                  -99999999999999.0,
                                  1e14,
                                  -1e14,
                                  9007199254740992.0};
    // The fixed seed repeats the values on every run, and five values per round give 100000 in
    // all.
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> coord(-180, 180), expo(-8, 16);
    for (int i = 0; i < 20000; ++i) {
        // These values are rounded to six decimals.
        values.push_back(std::round(coord(rng) * 1e6) / 1e6);
        values.push_back(coord(rng));
        values.push_back(std::pow(10.0, expo(rng)));
        values.push_back(std::round(coord(rng) * 100)); // whole numbers: lengths, elevations, headings
        values.push_back(-std::round(std::pow(10.0, expo(rng))));
    }
    for (double v : values) {
        std::string fast;
        AppendNearbyNumber(fast, v);
        // The ASSERT ends the test at the first text that differs.
        ASSERT_EQ(fast, FormatGeneral(v)) << v;
    }
}

TEST(NearbyJsonText, StringEscapes)
{
    struct TCase {
        const char* in;
        const char* out;
    };
    const TCase cases[] = {
        {"plain", "\"plain\""},
        {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
        {"\x01\x1f", R"("\u0001\u001F")"},
        {"q\"b\\s/", R"("q\"b\\s/")"},
        {"Nice-Côte d'Azur \x7f", "\"Nice-Côte d'Azur \x7f\""},
    };
    for (const auto& c : cases) {
        std::string s;
        AppendNearbyString(s, c.in);
        EXPECT_EQ(s, c.out);
    }
}

} // namespace
} // namespace vantrel
