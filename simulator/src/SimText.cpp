/*
 * Converts UTF-8 text to the single-byte Windows-1252 code page: Utf8ToWindows1252 decodes each
 * well-formed sequence to a code point and ByteFor maps it to one byte. A bad lead byte, a
 * truncated sequence or a bad continuation byte emits one '?' and resumes at the next input byte.
 */
#include "SimText.h"

#include <cstdint>

namespace vantrel::standin {

namespace {

// Code points of the bytes 0x80-0x9F; 0 where the code page leaves the byte undefined.
constexpr uint32_t kHighControls[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                        0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char ByteFor(uint32_t cp)
{
    // These code points map to the byte with the same value; any other code point is looked up in
    // the table, where zero entries never match.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<char>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] != 0 && kHighControls[i] == cp)
            return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

std::string Utf8ToWindows1252(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The sequence length comes from the lead byte; a continuation byte or a byte of 0xF8 or
        // above as a lead gives 0.
        int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out += '?';
            ++i;
            continue;
        }
        // The mask keeps only the lead byte's payload bits, e.g. 0x1F for a 2-byte sequence.
        uint32_t cp = len == 1 ? b : b & (0xFF >> (len + 1));
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80)
                ok = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            out += '?';
            ++i;
            continue;
        }
        out += ByteFor(cp);
        i += len;
    }
    return out;
}

} // namespace vantrel::standin
