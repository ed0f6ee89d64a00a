/*
 * Checks the banner text and accent colour helpers against literal expected strings. The clock
 * banner rounds seconds half to even and wraps both clocks into one day, or shows dashes when told
 * there is no time. The telemetry banner rounds its four values exactly as util/Format's Format
 * does, appends the last landing only on the ground and only once a landing exists, and stays
 * inside a kBannerTextSize buffer even for huge values. AccentColour matches a colour name in any
 * case and returns cyan's value for anything else.
 */
#include "companion/Banners.h"
#include "util/Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace vantrel::test {
namespace {

TEST(ClockBanner, RoundsHalfToEvenAndWrapsIntoOneDay)
{
    struct Case {
        double zulu, local;
        const char* expected;
    };
    // Worked cases: 86399.6 rounds to 86400 and wraps to 00:00:00; -1 wraps back to 23:59:59; 0.5
    // rounds to 0 and 1.5 to 2 (half to even); 2 days + 5 s gives 00:00:05; -86400 - 60 gives
    // 23:59:00; NaN and -0.4 both give 00:00:00.
    const Case cases[] = {
        {86399.6, 3661, "UTC 00:00:00  |  LOCAL 01:01:01"},
        {-1, 86399.4, "UTC 23:59:59  |  LOCAL 23:59:59"},
        {0.5, 1.5, "UTC 00:00:00  |  LOCAL 00:00:02"},
        {2 * 86400 + 5, -86400 - 60, "UTC 00:00:05  |  LOCAL 23:59:00"},
        {45296.49, 0, "UTC 12:34:56  |  LOCAL 00:00:00"},
        {NAN, -0.4, "UTC 00:00:00  |  LOCAL 00:00:00"},
    };
    char buf[kBannerTextSize];
    for (const Case& c : cases)
        EXPECT_EQ(std::string(FormatClockBanner(buf, true, c.zulu, c.local)), c.expected) << c.zulu;
    // With the first argument false the values are ignored and every field shows dashes.
    EXPECT_EQ(std::string(FormatClockBanner(buf, false, 100, 100)), "UTC --:--:--  |  LOCAL --:--:--");
}

TEST(TelemetryBanner, FormatsTheFourValuesAndTheLandingOnTheGround)
{
    TAircraftSample d{};
    d.Altitude = 35000.4;
    d.GroundSpeed = 450.5;
    d.Airspeed = 279.96;
    d.Heading = 359.6;
    char buf[kBannerTextSize];
    TLandingFigures landing;
    landing.FLastLandingFpm = -182.5;
    landing.FLastLandingScore = 8;
    landing.FLastGlobalScore = 77;

    // 450.5 becomes 451, not the even 450, and 359.6 becomes 360 without wrapping to 0: telemetry
    // rounding is not the clock's half-to-even.
    const std::string base = "ALT 35000 ft   \u00B7   GS 451 kt   \u00B7   IAS 280 kt   \u00B7   HDG 360\u00B0";
    // Airborne: no landing text even with a measured landing.
    EXPECT_EQ(std::string(FormatTelemetryBanner(buf, d, landing)), base);

    d.OnGround = true;
    // On the ground the landing is appended: -182.5 fpm rounds away from zero to -183, then the
    // score out of 10 and the global score out of 100.
    EXPECT_EQ(std::string(FormatTelemetryBanner(buf, d, landing)),
              base + "   \u00B7   POS\u00C9 -183 FPM   \u00B7   8/10   \u00B7   GLOBAL 77/100");

    // On the ground before any landing.
    EXPECT_EQ(std::string(FormatTelemetryBanner(buf, d, TLandingFigures{})), base);

    TAircraftSample low{};
    low.Altitude = -0.3;
    // A small negative altitude keeps its sign and prints as -0.
    EXPECT_EQ(std::string(FormatTelemetryBanner(buf, low, {})),
              "ALT -0 ft   \u00B7   GS 0 kt   \u00B7   IAS 0 kt   \u00B7   HDG 0\u00B0"); // as util/Format writes it
}

TEST(TelemetryBanner, RoundsExactlyAsTheSystemFormatter)
{
    // The expected text is built with Format itself, so these values pin the banner to Format's
    // rounding rather than to fixed strings.
    const double values[] = {450.5, -182.5, -0.3, 0.49999999999, 2.5, 3.5, 35000.4999999, 99999.5, 1e15 + 0.5, -1234.5,
                             0.0,
                             // next to a half, where the 15-digit step decides, and just outside
                             0.49999999999999994, 2.4999995, -7.5000004, 123456789.4999999, 2.4999989, 1e9 + 0.3};
    char buf[kBannerTextSize];
    for (double v : values) {
        TAircraftSample d{};
        d.Altitude = v;
        d.GroundSpeed = -v;
        d.Airspeed = v / 3;
        // Each value is also negated, divided by 3 and multiplied by 7, giving four rounding cases
        // per entry.
        d.Heading = v * 7;
        const std::string expected =
            Format("ALT %.0f ft   \u00B7   GS %.0f kt   \u00B7   IAS %.0f kt   \u00B7   HDG %.0f\u00B0",
                   {d.Altitude, d.GroundSpeed, d.Airspeed, d.Heading});
        EXPECT_EQ(std::string(FormatTelemetryBanner(buf, d, {})), expected) << v;
    }
}

TEST(TelemetryBanner, HugeValuesStayInsideTheBuffer)
{
    TAircraftSample d{};
    d.Altitude = d.GroundSpeed = d.Airspeed = d.Heading = 1e300;
    d.OnGround = true;
    TLandingFigures landing{-1e300, 10, 100, 0};
    char buf[kBannerTextSize];
    const std::string_view text = FormatTelemetryBanner(buf, d, landing);
    // The text length stays strictly below the buffer size, leaving at least one byte spare, and
    // the leading text is still written.
    EXPECT_LT(text.size(), kBannerTextSize);
    EXPECT_EQ(text.substr(0, 5), "ALT 1");
}

TEST(Accent, NamesAnyCaseAndCyanOtherwise)
{
    struct Case {
        const char* name;
        TColor colour;
    };
    // Case does not matter, but nothing is trimmed: the empty name, an unknown name and " blue"
    // with a leading space all get the same value as "cyan".
    const Case cases[] = {{"blue", 0xFF58A9FF}, {"GREEN", 0xFF54E59A},  {"AMBER", 0xFFFFC857}, {"Magenta", 0xFFFF66D7},
                          {"cyan", 0xFF58DFFF}, {"purple", 0xFF58DFFF}, {"", 0xFF58DFFF},      {" blue", 0xFF58DFFF}};
    for (const Case& c : cases)
        EXPECT_EQ(AccentColour(c.name), c.colour) << c.name;
}

} // namespace
} // namespace vantrel::test
