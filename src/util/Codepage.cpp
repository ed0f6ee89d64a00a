/*
 * Converts text between Windows-1252, UTF-8 and UTF-16LE. AppendUtf8 and NextUtf8CodePoint are the
 * shared encoder and decoder. Invalid input becomes U+FFFD, and the decoder advances only one byte
 * past a bad lead or sequence so the rest is still read. The 1252 direction keeps ASCII and
 * 0xA0..0xFF as the same code point and maps 0x80..0x9F through kCp1252High; the reverse searches
 * that table and writes '?' for anything it cannot hold.
 */
#include "util/Codepage.h"

#include <cstdint>

namespace vantrel {

namespace {

// Windows-1252 0x80..0x9F; the five unassigned bytes map to the C1 controls of the same value, as the
// system's own conversion does.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, //
};

} // namespace

void AppendUtf8(std::string& out, uint32_t cp)
{
    // Surrogate halves and values past U+10FFFF have no UTF-8 form, so they are written as U+FFFD,
    // the three bytes EF BF BD.
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
        cp = 0xFFFD;
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

uint32_t NextUtf8CodePoint(std::string_view s, std::size_t& i)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len = 0;
    uint32_t cp = 0;
    // 0xC0 and 0xC1 could only start an overlong two-byte form, and leads from 0xF5 up would
    // exceed U+10FFFF, so both fall to the error branch.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        cp = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // A sequence cut off by the end of the text yields U+FFFD and skips only the lead byte.
    if (i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // For example, E0 80 80 decodes to 0 and is overlong, and F4 90 80 80 gives 0x110000, which
    // the range test rejects.
    const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += len;
    return cp;
}

std::string Utf16LeToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    const std::size_t n = bytes.size() / 2;
    auto unit = [&](std::size_t k) {
        return uint32_t(static_cast<unsigned char>(bytes[2 * k])) |
               (uint32_t(static_cast<unsigned char>(bytes[2 * k + 1])) << 8);
    };
    for (std::size_t k = 0; k < n; ++k) {
        uint32_t u = unit(k);
        // A high surrogate pairs only with a following low one. For example, D83D DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = U+1F600. An odd trailing byte is dropped because n =
        // size / 2.
        if (u >= 0xD800 && u <= 0xDBFF && k + 1 < n) {
            const uint32_t lo = unit(k + 1);
            if (lo >= 0xDC00 && lo <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
                ++k;
                continue;
            }
        }
        AppendUtf8(out, u); // a lone surrogate becomes U+FFFD there
    }
    return out;
}

std::string Utf8ToUtf16Le(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size() * 2);
    auto put = [&](uint32_t u) {
        out.push_back(char(u & 0xFF));
        out.push_back(char(u >> 8));
    };
    std::size_t i = 0;
    while (i < utf8.size()) {
        const uint32_t cp = NextUtf8CodePoint(utf8, i);
        // Code points from U+10000 up are split back into a high and a low surrogate. The decoder
        // already turned invalid input into U+FFFD, which fits one unit.
        if (cp >= 0x10000) {
            put(0xD800 + ((cp - 0x10000) >> 10));
            put(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            put(cp);
        }
    }
    return out;
}

namespace {

// The UTF-8 form of one Windows-1252 byte (at most kUtf8BytesPerAnsiByte bytes); returns its length.
std::size_t AnsiByteToUtf8(unsigned char b, char* out)
{
    // 0xA0..0xFF are Latin-1; every code point here lies below U+10000.
    const uint32_t cp = b < 0x80 ? b : b < 0xA0 ? uint32_t(kCp1252High[b - 0x80]) : b;
    if (cp < 0x80) {
        out[0] = char(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = char(0xC0 | (cp >> 6));
        out[1] = char(0x80 | (cp & 0x3F));
        return 2;
    }
    out[0] = char(0xE0 | (cp >> 12));
    out[1] = char(0x80 | ((cp >> 6) & 0x3F));
    out[2] = char(0x80 | (cp & 0x3F));
    return 3;
}

} // namespace

// Writes without bounds checks, so out must have room for maxLen * kUtf8BytesPerAnsiByte bytes. A
// null input yields 0.
std::size_t AnsiToUtf8Into(const char* bytes, std::size_t maxLen, char* out)
{
    std::size_t n = 0;
    if (bytes == nullptr)
        return n;
    for (std::size_t i = 0; i < maxLen && bytes[i] != '\0'; ++i)
        n += AnsiByteToUtf8(static_cast<unsigned char>(bytes[i]), out + n);
    return n;
}

std::string AnsiToUtf8(const char* bytes, std::size_t maxLen)
{
    std::string out;
    if (bytes == nullptr)
        return out;
    // Reserving maxLen is exact for ASCII; bytes from 0x80 up produce two or three bytes and grow
    // the string.
    out.reserve(maxLen);
    char utf8[kUtf8BytesPerAnsiByte];
    for (std::size_t i = 0; i < maxLen && bytes[i] != '\0'; ++i)
        out.append(utf8, AnsiByteToUtf8(static_cast<unsigned char>(bytes[i]), utf8));
    return out;
}

std::string Utf8ToAnsi(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const uint32_t cp = NextUtf8CodePoint(utf8, i);
        // U+0080..U+009F are not taken here; they fall through to the table and map back only if
        // the table lists them.
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out.push_back(char(cp));
            continue;
        }
        // Any code point absent from the table, including everything beyond the 1252 range,
        // becomes '?'.
        char mapped = '?';
        for (int k = 0; k < 32; ++k)
            if (kCp1252High[k] == cp) {
                mapped = char(0x80 + k);
                break;
            }
        out.push_back(mapped);
    }
    return out;
}

} // namespace vantrel
