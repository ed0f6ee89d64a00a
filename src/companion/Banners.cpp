#include "companion/Banners.h"

#include "util/NumberFormat.h"
#include "util/Strings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// Appends the %.0f text of a whole value (from WholeForDisplay) at buf[n], within kBannerTextSize; the
// usual altitudes and speeds are written from an integer, anything else through the library.
void AppendWhole(char (&buf)[kBannerTextSize], std::size_t& n, double whole)
{
    if (!std::isfinite(whole) || std::fabs(whole) >= 1e15) {
        const int more = std::snprintf(buf + n, kBannerTextSize - n, "%.0f", whole);
        n = more < 0 ? n : std::min(kBannerTextSize - 1, n + std::size_t(more));
        return;
    }
    char digits[24];
    int nd = 0;
    uint64_t v = uint64_t(std::fabs(whole));
    do {
        digits[nd++] = char('0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (std::signbit(whole))
        digits[nd++] = '-';
    while (nd > 0 && n + 1 < kBannerTextSize)
        buf[n++] = digits[--nd];
    buf[n] = 0;
}

void AppendText(char (&buf)[kBannerTextSize], std::size_t& n, std::string_view text)
{
    const std::size_t count = std::min(text.size(), kBannerTextSize - 1 - n);
    std::memcpy(buf + n, text.data(), count);
    n += count;
    buf[n] = 0;
}

void AppendInt(char (&buf)[kBannerTextSize], std::size_t& n, int value)
{
    AppendWhole(buf, n, double(value));
}

} // namespace

// Built piece by piece instead of through printf: it runs on every sample.
std::string_view FormatTelemetryBanner(char (&buf)[kBannerTextSize], const TAircraftSample& data,
                                       const TLandingFigures& landing)
{
    constexpr std::string_view kDot = "   \u00B7   ";
    std::size_t n = 0;
    AppendText(buf, n, "ALT ");
    AppendWhole(buf, n, WholeForDisplay(data.Altitude));
    AppendText(buf, n, " ft");
    AppendText(buf, n, kDot);
    AppendText(buf, n, "GS ");
    AppendWhole(buf, n, WholeForDisplay(data.GroundSpeed));
    AppendText(buf, n, " kt");
    AppendText(buf, n, kDot);
    AppendText(buf, n, "IAS ");
    AppendWhole(buf, n, WholeForDisplay(data.Airspeed));
    AppendText(buf, n, " kt");
    AppendText(buf, n, kDot);
    AppendText(buf, n, "HDG ");
    AppendWhole(buf, n, WholeForDisplay(data.Heading));
    AppendText(buf, n, "\u00B0");
    if (data.OnGround && landing.FLastLandingFpm < -0.5) {
        AppendText(buf, n, kDot);
        AppendText(buf, n, "POS\u00C9 ");
        AppendWhole(buf, n, WholeForDisplay(landing.FLastLandingFpm));
        AppendText(buf, n, " FPM");
        AppendText(buf, n, kDot);
        AppendInt(buf, n, landing.FLastLandingScore);
        AppendText(buf, n, "/10");
        AppendText(buf, n, kDot);
        AppendText(buf, n, "GLOBAL ");
        AppendInt(buf, n, landing.FLastGlobalScore);
        AppendText(buf, n, "/100");
    }
    return std::string_view(buf, n);
}

std::string_view FormatClockBanner(char (&buf)[kBannerTextSize], bool hasData, double zuluSeconds, double localSeconds)
{
    if (!hasData)
        return Written(buf, std::snprintf(buf, kBannerTextSize, "UTC --:--:--  |  LOCAL --:--:--"));
    // Written digit by digit: the banner is refreshed on every timer tick, and the fields are always two digits
    // (the times are wrapped into one day).
    static constexpr char kPattern[] = "UTC 00:00:00  |  LOCAL 00:00:00";
    static_assert(sizeof kPattern <= kBannerTextSize);
    std::memcpy(buf, kPattern, sizeof kPattern);
    const auto put = [&buf](std::size_t at, int value) {
        buf[at] = static_cast<char>('0' + value / 10);
        buf[at + 1] = static_cast<char>('0' + value % 10);
    };
    int h, m, sec;
    TimeOfDay(zuluSeconds, h, m, sec);
    put(4, h);
    put(7, m);
    put(10, sec);
    TimeOfDay(localSeconds, h, m, sec);
    put(23, h);
    put(26, m);
    put(29, sec);
    return std::string_view(buf, sizeof kPattern - 1);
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
