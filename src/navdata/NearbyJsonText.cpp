#include "navdata/NearbyJsonText.h"

#include "util/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace vantrel {

void AppendNearbyNumber(std::string& out, double value)
{
    // The shortest round-trip text is the general form whenever it has at most 15 significant digits
    // and the magnitude needs no exponent; rounding to 15 digits could not change it then. The list
    // holds thousands of such numbers, and this spares the printf-based formatter for them.
    const double a = std::fabs(value);
    // Whole numbers (elevations, lengths, most headings) are their digits.
    if (a >= 1 && a < 1e14 && a == std::floor(a)) {
        char digits[16];
        char* p = digits + sizeof digits;
        for (auto n = static_cast<uint64_t>(a); n != 0; n /= 10)
            *--p = static_cast<char>('0' + n % 10);
        if (value < 0)
            *--p = '-';
        out.append(p, digits + sizeof digits);
        return;
    }
    if (a >= 1e-4 && a < 1e14) {
        char buf[64];
        const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
        if (r.ec == std::errc()) {
            int significant = 0;
            bool leading = true;
            for (const char* p = buf; p < r.ptr; ++p) {
                if (*p < '0' || *p > '9')
                    continue;
                if (leading && *p == '0')
                    continue;
                leading = false;
                ++significant;
            }
            if (significant <= 15) {
                out.append(buf, r.ptr);
                return;
            }
        }
    }
    AppendGeneral(out, value);
}

void AppendNearbyString(std::string& out, std::string_view value)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '"';
    std::size_t run = 0; // start of the pending stretch that needs no escape
    for (std::size_t i = 0; i < value.size(); ++i) {
        const auto c = static_cast<unsigned char>(value[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(value.data() + run, i - run);
        run = i + 1;
        switch (c) {
        case '\b':
            out += "\\b";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\r':
            out += "\\r";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        default: {
            const char esc[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
            out.append(esc, 6);
        }
        }
    }
    out.append(value.data() + run, value.size() - run);
    out += '"';
}

} // namespace vantrel
