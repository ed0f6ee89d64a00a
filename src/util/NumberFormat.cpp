#include "util/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace vantrel {

namespace {

constexpr int kSignificant = 15;

// Writes value in the general form into buf (at least 40 bytes); returns the length. No allocation,
// so the per-sample paths can append numbers freely.
int WriteGeneral(char* buf, double value)
{
    if (std::isnan(value)) {
        std::memcpy(buf, "NAN", 3);
        return 3;
    }
    int n = 0;
    if (std::signbit(value))
        buf[n++] = '-';
    if (std::isinf(value)) {
        std::memcpy(buf + n, "INF", 3);
        return n + 3;
    }
    const double a = std::fabs(value);
    if (a == 0.0) {
        buf[n++] = '0';
        return n;
    }
    // Rounding to 15 significant digits first: "d.dddddddddddddde[+-]xx".
    char sci[40] = {};
    std::to_chars(sci, sci + sizeof sci - 1, a, std::chars_format::scientific, kSignificant - 1);
    char digits[kSignificant];
    int nd = 0;
    const char* p = sci;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits[nd++] = *p;
    const int exp10 = (*p == 'e') ? std::atoi(p + 1) : 0;
    while (nd > 1 && digits[nd - 1] == '0')
        --nd;

    // Exponent form below 0.0001 and from 15 integer digits on.
    if (exp10 < -4 || exp10 >= kSignificant - 1) {
        buf[n++] = digits[0];
        if (nd > 1) {
            buf[n++] = '.';
            for (int i = 1; i < nd; ++i)
                buf[n++] = digits[i];
        }
        n += std::snprintf(buf + n, 8, "E%d", exp10);
        return n;
    }
    if (exp10 < 0) {
        buf[n++] = '0';
        buf[n++] = '.';
        for (int i = 0; i < -exp10 - 1; ++i)
            buf[n++] = '0';
        for (int i = 0; i < nd; ++i)
            buf[n++] = digits[i];
        return n;
    }
    for (int i = 0; i <= exp10; ++i)
        buf[n++] = i < nd ? digits[i] : '0';
    if (nd > exp10 + 1) {
        buf[n++] = '.';
        for (int i = exp10 + 1; i < nd; ++i)
            buf[n++] = digits[i];
    }
    return n;
}

} // namespace

std::string FormatGeneral(double value)
{
    char buf[48];
    const int n = WriteGeneral(buf, value);
    return std::string(buf, std::size_t(n));
}

void AppendGeneral(std::string& out, double value)
{
    char buf[48];
    const int n = WriteGeneral(buf, value);
    out.append(buf, std::size_t(n));
}

int64_t RoundHalfEven(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double kMax = 9.2233720368547748e18; // largest double below 2^63
    if (value >= kMax)
        return std::numeric_limits<int64_t>::max();
    if (value <= -kMax)
        return std::numeric_limits<int64_t>::min();
    const double fl = std::floor(value);
    const double diff = value - fl;
    double r;
    if (diff > 0.5)
        r = fl + 1.0;
    else if (diff < 0.5)
        r = fl;
    else
        r = (std::fmod(fl, 2.0) == 0.0) ? fl : fl + 1.0;
    return static_cast<int64_t>(r);
}

} // namespace vantrel
