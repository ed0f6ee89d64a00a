#include "companion/Banners.h"

#include "util/NumberFormat.h"
#include "util/Strings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vantrel {

namespace {

// The whole-number display form of the system's %.0f (util/Format): the value taken at 15 significant
// digits, ties away from zero, the sign of a small negative value kept ("-0"); computed without
// building a string so the per-sample path stays allocation-free. The 15-digit step can only change the
// result next to a half, so any other value is rounded at once (the banner runs on every sample).
double WholeForDisplay(double v)
{
    if (!std::isfinite(v))
        return v;
    const double a = std::fabs(v);
    if (a < 1e9 && std::fabs(a - std::floor(a) - 0.5) > 1e-6)
        return std::round(v);
    char sci[32];
    std::snprintf(sci, sizeof sci, "%.14e", v);
    return std::round(std::strtod(sci, nullptr));
}

std::string_view Written(char (&buf)[kBannerTextSize], int n)
{
    if (n < 0)
        return {};
    return std::string_view(buf, std::size_t(n) < kBannerTextSize ? std::size_t(n) : kBannerTextSize - 1);
}

// Seconds of the day, rounded half to even and wrapped into one day.
void TimeOfDay(double seconds, int& h, int& m, int& s)
{
    int64_t v = std::isfinite(seconds) ? RoundHalfEven(seconds) : 0;
    v = ((v % 86400) + 86400) % 86400;
    h = int(v / 3600);
    m = int((v % 3600) / 60);
    s = int(v % 60);
}

} // namespace

std::string_view FormatTelemetryBanner(char (&buf)[kBannerTextSize], const TAircraftSample& data,
                                       const TLandingFigures& landing)
{
    int n = std::snprintf(buf, kBannerTextSize,
                          "ALT %.0f ft   \u00B7   GS %.0f kt   \u00B7   IAS %.0f kt   \u00B7   HDG %.0f\u00B0",
                          WholeForDisplay(data.Altitude), WholeForDisplay(data.GroundSpeed),
                          WholeForDisplay(data.Airspeed), WholeForDisplay(data.Heading));
    if (n < 0)
        return {};
    if (data.OnGround && landing.FLastLandingFpm < -0.5 && std::size_t(n) < kBannerTextSize) {
        const int more = std::snprintf(buf + n, kBannerTextSize - std::size_t(n),
                                       "   \u00B7   POS\u00C9 %.0f FPM   \u00B7   %d/10   \u00B7   GLOBAL %d/100",
                                       WholeForDisplay(landing.FLastLandingFpm), landing.FLastLandingScore,
                                       landing.FLastGlobalScore);
        if (more > 0)
            n += more;
    }
    return Written(buf, n);
}

std::string_view FormatClockBanner(char (&buf)[kBannerTextSize], bool hasData, double zuluSeconds, double localSeconds)
{
    if (!hasData)
        return Written(buf, std::snprintf(buf, kBannerTextSize, "UTC --:--:--  |  LOCAL --:--:--"));
    int zh, zm, zs, lh, lm, ls;
    TimeOfDay(zuluSeconds, zh, zm, zs);
    TimeOfDay(localSeconds, lh, lm, ls);
    return Written(buf, std::snprintf(buf, kBannerTextSize, "UTC %.2d:%.2d:%.2d  |  LOCAL %.2d:%.2d:%.2d", zh, zm, zs,
                                      lh, lm, ls));
}

TColor AccentColour(std::string_view name)
{
    if (SameTextAscii(name, "blue"))
        return 0xFF58A9FF;
    if (SameTextAscii(name, "green"))
        return 0xFF54E59A;
    if (SameTextAscii(name, "amber"))
        return 0xFFFFC857;
    if (SameTextAscii(name, "magenta"))
        return 0xFFFF66D7;
    return 0xFF58DFFF;
}

} // namespace vantrel
