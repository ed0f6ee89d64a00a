#include "util/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace vantrel {

namespace {

constexpr int kSignificant = 15;

// Powers of ten held exactly by a double.
constexpr double kExactPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kMaxExactPow10 = 22;

// The 15 significant digits of a (finite, above zero) through the library's correctly rounded
// scientific form; the exponent of the first digit in exp10. Returns the count of digits.
int ScientificDigits(double a, char (&digits)[kSignificant], int& exp10)
{
    char sci[40] = {};
    std::to_chars(sci, sci + sizeof sci - 1, a, std::chars_format::scientific, kSignificant - 1);
    int nd = 0;
    const char* p = sci;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits[nd++] = *p;
    exp10 = (*p == 'e') ? std::atoi(p + 1) : 0;
    return nd;
}

// The same digits by integer arithmetic for the usual magnitudes (a number in the page calls of every
// sample): a times a power of ten held exactly, as a double and its exact remainder, is rounded to a
// 15-digit integer. A fraction too close to a half to decide, and any other magnitude, take the
// library's path, so the result is always the correctly rounded one.
int SignificantDigits(double a, char (&digits)[kSignificant], int& exp10)
{
    int e = std::ilogb(a) * 30103 / 100000; // floor(log10(a)) or one below
    if (a < 1)
        --e;
    for (int attempt = 0; attempt < 4; ++attempt) {
        const int k = kSignificant - 1 - e;
        if (k < 0 || k > kMaxExactPow10)
            break;
        const double scale = kExactPow10[k];
        const double high = a * scale;
        const double low = std::fma(a, scale, -high); // a * scale == high + low exactly
        double whole = std::floor(high);
        double fraction = (high - whole) + low;
        if (fraction < 0) {
            whole -= 1;
            fraction += 1;
        } else if (fraction >= 1) {
            whole += 1;
            fraction -= 1;
        }
        if (whole < 1e14) {
            --e;
            continue;
        }
        if (whole >= 1e15) {
            ++e;
            continue;
        }
        if (std::fabs(fraction - 0.5) < 1e-6)
            break;
        uint64_t n = uint64_t(whole) + (fraction > 0.5 ? 1 : 0);
        if (n == 1000000000000000ULL) {
            n = 100000000000000ULL;
            ++e;
        }
        // Two digits at a time, from the last pair.
        static constexpr char kPairs[] =
            "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
            "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
            "8081828384858687888990919293949596979899";
        for (int i = kSignificant - 2; i > 0; i -= 2) {
            const std::size_t pair = std::size_t(n % 100) * 2;
            n /= 100;
            digits[i] = kPairs[pair];
            digits[i + 1] = kPairs[pair + 1];
        }
        digits[0] = char('0' + n);
        exp10 = e;
        return kSignificant;
    }
    return ScientificDigits(a, digits, exp10);
}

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
    char digits[kSignificant];
    int exp10 = 0;
    int nd = SignificantDigits(a, digits, exp10);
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
    const int whole = exp10 + 1;
    if (nd <= whole) {
        std::memcpy(buf + n, digits, std::size_t(nd));
        std::memset(buf + n + nd, '0', std::size_t(whole - nd));
        return n + whole;
    }
    std::memcpy(buf + n, digits, std::size_t(whole));
    n += whole;
    buf[n++] = '.';
    std::memcpy(buf + n, digits + whole, std::size_t(nd - whole));
    return n + nd - whole;
}

} // namespace

int WriteGeneralText(char (&buf)[kGeneralTextSize], double value)
{
    return WriteGeneral(buf, value);
}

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
