/*
 * Formats text from a printf-like pattern and a list of typed arguments. Format scans the pattern
 * and reads each directive into a TSpec: flags, width, precision and a lower-cased type letter. It
 * hands the next argument to the integer, float or string formatter, and each of these ends in
 * Pad. A bad directive, a missing argument or one of the wrong kind throws EVantrelError with a
 * message that quotes the pattern. Fixed notation rounds in decimal with FixedDigits instead of
 * relying on printf.
 */
#include "util/Format.h"

#include "util/Errors.h"
#include "util/NumberFormat.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vantrel {

namespace {

struct TSpec {
    bool LeftJustify = false;
    bool ForceSign = false;
    bool ZeroPad = false;
    // -1 in Width or Precision means the pattern gave none.
    int Width = -1;
    int Precision = -1;
    char Type = 0;
};

[[noreturn]] void Invalid(std::string_view fmt)
{
    throw EVantrelError("Format invalide : '" + std::string(fmt) + "'");
}

// Fixed notation with `decimals` decimals, ties rounded away from zero on the value's 15 significant
// digits, so that 0.125 gives "0.13" and 2.5 gives "3" as people expect from a display.
std::string FixedDigits(double a, int decimals)
{
    if (std::isinf(a))
        return "INF";
    if (std::isnan(a))
        return "NAN";
    char sci[40];
    // The 15 significant digits come from "%.14e". For 0.125 the digits are 125000000000000 and
    // exp10 is -1.
    std::snprintf(sci, sizeof sci, "%.14e", a);
    std::string digits;
    const char* p = sci;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits.push_back(*p);
    int exp10 = (*p == 'e') ? std::atoi(p + 1) : 0;
    if (a == 0.0)
        exp10 = 0;
    // Digits kept: those before the point (exp10 + 1) and the decimals.
    const int keep = exp10 + 1 + decimals;
    // A value too small to reach the last decimal drops all its digits: 0.0004 with 2 decimals
    // gives keep -1 and prints "0.00".
    if (keep < 0) {
        digits.clear();
    } else if (keep < int(digits.size())) {
        const bool up = digits[std::size_t(keep)] >= '5';
        digits.resize(std::size_t(keep));
        if (up) {
            int i = keep - 1;
            // The carry runs through nines. For 9.996 with 2 decimals, "999" becomes "000", a '1'
            // is put in front and exp10 rises to 1, giving "10.00".
            while (i >= 0 && digits[std::size_t(i)] == '9') {
                digits[std::size_t(i)] = '0';
                --i;
            }
            if (i >= 0) {
                ++digits[std::size_t(i)];
            } else {
                digits.insert(digits.begin(), '1');
                ++exp10;
            }
        }
    }
    // Lay the digits out around the decimal point.
    std::string intPart, fracPart;
    // Integer positions past the kept digits print as '0', so 1e20 shows 15 digits followed by
    // zeros.
    for (int pos = exp10; pos >= 0; --pos) {
        const int idx = exp10 - pos;
        intPart.push_back(idx < int(digits.size()) ? digits[std::size_t(idx)] : '0');
    }
    if (intPart.empty())
        intPart = "0";
    for (int k = 1; k <= decimals; ++k) {
        const int idx = exp10 + k; // digit index of 10^-k
        fracPart.push_back(idx >= 0 && idx < int(digits.size()) ? digits[std::size_t(idx)] : '0');
    }
    return decimals > 0 ? intPart + "." + fracPart : intPart;
}

std::string Pad(std::string body, bool negative, const TSpec& s, bool numeric)
{
    std::string sign;
    if (negative)
        sign = "-";
    else if (s.ForceSign && numeric)
        sign = "+";
    const int len = int(sign.size() + body.size());
    // Width counts the sign. Left justification wins over zero padding, and zeros go after the
    // sign: "%05d" of -42 gives "-0042".
    if (s.Width > len) {
        const std::size_t fill = std::size_t(s.Width - len);
        if (s.LeftJustify)
            return sign + body + std::string(fill, ' ');
        if (s.ZeroPad && numeric)
            return sign + std::string(fill, '0') + body;
        return std::string(fill, ' ') + sign + body;
    }
    return sign + body;
}

std::string FormatInteger(const TFormatArg& arg, const TSpec& s, std::string_view fmt)
{
    bool negative = false;
    uint64_t magnitude = 0;
    const auto& v = arg.Value();
    if (const auto* i = std::get_if<int64_t>(&v)) {
        // A negative value in 32-bit range under 'x' or 'u' is read as a 32-bit unsigned value: -1
        // gives FFFFFFFF. Lower values use their 64-bit form.
        if ((s.Type == 'x' || s.Type == 'u') && *i < 0 && *i >= INT32_MIN) {
            magnitude = uint32_t(int32_t(*i)); // HRESULTs and other 32-bit codes
        } else if (s.Type == 'x' || s.Type == 'u') {
            magnitude = uint64_t(*i);
        } else {
            negative = *i < 0;
            // Negating in unsigned arithmetic keeps INT64_MIN from overflowing.
            magnitude = negative ? uint64_t(0) - uint64_t(*i) : uint64_t(*i);
        }
    } else if (const auto* u = std::get_if<uint64_t>(&v)) {
        magnitude = *u;
    } else if (const auto* d = std::get_if<double>(&v)) {
        if (!std::isfinite(*d))
            Invalid(fmt);
        // Only 'd' keeps the rounded value's sign. For 'u' and 'x' a negative r is cast to its
        // unsigned form.
        const int64_t r = RoundHalfEven(*d);
        negative = r < 0 && s.Type == 'd';
        magnitude = negative ? uint64_t(0) - uint64_t(r) : uint64_t(r);
    } else {
        Invalid(fmt);
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, s.Type == 'x' ? "%llX" : "%llu", static_cast<unsigned long long>(magnitude));
    std::string body = buf;
    // Precision sets the least number of digits: "%.4d" of 7 gives "0007".
    if (s.Precision > int(body.size()))
        body.insert(0, std::size_t(s.Precision) - body.size(), '0');
    return Pad(std::move(body), negative, s, true);
}

std::string FormatFloat(const TFormatArg& arg, const TSpec& s, std::string_view fmt)
{
    double d = 0;
    const auto& v = arg.Value();
    if (const auto* x = std::get_if<double>(&v))
        d = *x;
    else if (const auto* i = std::get_if<int64_t>(&v))
        d = double(*i);
    else if (const auto* u = std::get_if<uint64_t>(&v))
        d = double(*u);
    else
        Invalid(fmt);
    // The sign is kept apart from the magnitude, so -0.0 prints "-0.00". NaN never gets a minus
    // sign.
    const bool negative = std::signbit(d) && !std::isnan(d);
    std::string body;
    if (s.Type == 'g') {
        body = FormatGeneral(std::fabs(d));
    } else if (s.Type == 'e') {
        char buf[64];
        // Without a precision, 'e' prints 14 decimals with an upper-case E.
        std::snprintf(buf, sizeof buf, "%.*E", s.Precision < 0 ? 14 : s.Precision, std::fabs(d));
        body = buf;
    } else {
        // 'f', and 'n' mapped to it, default to 2 decimals.
        body = FixedDigits(std::fabs(d), s.Precision < 0 ? 2 : s.Precision);
    }
    return Pad(std::move(body), negative, s, true);
}

std::string FormatString(const TFormatArg& arg, const TSpec& s, std::string_view fmt)
{
    const auto* sv = std::get_if<std::string_view>(&arg.Value());
    if (!sv)
        Invalid(fmt);
    std::string body(*sv);
    // Precision cuts the text to that many bytes.
    if (s.Precision >= 0 && std::size_t(s.Precision) < body.size())
        body.resize(std::size_t(s.Precision));
    return Pad(std::move(body), false, s, false);
}

} // namespace

std::string Format(std::string_view fmt, std::initializer_list<TFormatArg> args)
{
    std::string out;
    out.reserve(fmt.size() + 16);
    // Arguments left over when the pattern ends are ignored without an error.
    auto next = args.begin();
    std::size_t i = 0;
    while (i < fmt.size()) {
        const char c = fmt[i++];
        if (c != '%') {
            out.push_back(c);
            continue;
        }
        // A '%' at the very end of the pattern is rejected.
        if (i >= fmt.size())
            Invalid(fmt);
        if (fmt[i] == '%') {
            out.push_back('%');
            ++i;
            continue;
        }
        TSpec s;
        for (; i < fmt.size(); ++i) {
            if (fmt[i] == '-')
                s.LeftJustify = true;
            else if (fmt[i] == '+')
                s.ForceSign = true;
            else
                break;
        }
        if (i < fmt.size() && fmt[i] == '0')
            s.ZeroPad = true;
        while (i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9') {
            // Each digit pushes the width past its -1 default. Width and precision are capped at
            // 4096, so a long digit run throws instead of overflowing.
            s.Width = (s.Width < 0 ? 0 : s.Width) * 10 + (fmt[i] - '0');
            if (s.Width > 4096)
                Invalid(fmt);
            ++i;
        }
        if (i < fmt.size() && fmt[i] == '.') {
            ++i;
            s.Precision = 0;
            while (i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9') {
                s.Precision = s.Precision * 10 + (fmt[i] - '0');
                if (s.Precision > 4096)
                    Invalid(fmt);
                ++i;
            }
        }
        if (i >= fmt.size())
            Invalid(fmt);
        // Setting bit 0x20 lower-cases letters, so "%X" and "%x" both print upper-case hex.
        s.Type = char(fmt[i++] | 0x20); // directives are case-insensitive
        if (next == args.end())
            Invalid(fmt);
        const TFormatArg& arg = *next++;
        switch (s.Type) {
        case 'd':
        case 'u':
        case 'x':
            out += FormatInteger(arg, s, fmt);
            break;
        case 'f':
        case 'n':
        case 'g':
        case 'e':
            if (s.Type == 'n')
                s.Type = 'f';
            out += FormatFloat(arg, s, fmt);
            break;
        case 's':
            out += FormatString(arg, s, fmt);
            break;
        default:
            Invalid(fmt);
        }
    }
    return out;
}

} // namespace vantrel
