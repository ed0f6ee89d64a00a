/*
 * RepairUtf8 walks the bytes, copying each valid UTF-8 sequence whole. A byte that starts no valid
 * sequence becomes U+FFFD, and scanning resumes at the next byte. ValidSequence checks the lead
 * byte range, the continuation bytes, overlong three- and four-byte forms, surrogates, and code
 * points above U+10FFFF.
 */
#include "service/Utf8Repair.h"

namespace vantrel {

namespace {

// Length of the valid sequence starting at i, or 0.
size_t ValidSequence(std::string_view s, size_t i)
{
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    // The bounds check makes a sequence cut off by the end of the input invalid instead of reading
    // past it.
    auto cont = [&](size_t k) { return k < s.size() && (b(k) & 0xC0) == 0x80; };
    unsigned char c = b(i);
    if (c < 0x80)
        return 1;
    // 0xC0 and 0xC1 are left out because they could only begin overlong two-byte forms.
    if (c >= 0xC2 && c <= 0xDF)
        return cont(i + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(i + 1) || !cont(i + 2))
            return 0;
        unsigned char c1 = b(i + 1);
        if (c == 0xE0 && c1 < 0xA0)
            return 0; // overlong
        if (c == 0xED && c1 >= 0xA0)
            return 0; // surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(i + 1) || !cont(i + 2) || !cont(i + 3))
            return 0;
        unsigned char c1 = b(i + 1);
        if (c == 0xF0 && c1 < 0x90)
            return 0;
        // 0xF4 followed by 0x90 or more would encode a code point above U+10FFFF.
        if (c == 0xF4 && c1 >= 0x90)
            return 0;
        return 4;
    }
    return 0;
}

} // namespace

std::string RepairUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        size_t n = ValidSequence(bytes, i);
        if (n == 0) {
            // One replacement per bad byte. Example: a truncated "\xE2\x82" gives two U+FFFD, one
            // for the lead byte and one for the stray continuation byte.
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(bytes.substr(i, n));
            i += n;
        }
    }
    return out;
}

} // namespace vantrel
