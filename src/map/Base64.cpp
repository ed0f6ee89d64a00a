/*
 * Encodes bytes as MIME Base64: each group of 3 bytes becomes 4 alphabet characters, and a final 1
 * or 2 bytes are padded with =. put writes CR LF only when a 77th character is about to start a
 * line, so the output never ends with a line break.
 */
#include "map/Base64.h"

#include <cstdint>

namespace vantrel {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t kLineLength = 76;
} // namespace

std::string EncodeBase64Mime(std::string_view bytes)
{
    // Four characters per started group of three bytes: 4 bytes give (4 + 2) / 3 * 4 = 8; the
    // reserve adds two bytes per 76 characters for the line breaks.
    const std::size_t chars = (bytes.size() + 2) / 3 * 4;
    std::string out;
    out.reserve(chars + chars / kLineLength * 2);
    std::size_t column = 0;
    auto put = [&](char c) {
        if (column == kLineLength) {
            out += "\r\n";
            column = 0;
        }
        out.push_back(c);
        ++column;
    };
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t v =
            uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 | uint8_t(bytes[i + 2]);
        put(kAlphabet[v >> 18 & 63]);
        put(kAlphabet[v >> 12 & 63]);
        put(kAlphabet[v >> 6 & 63]);
        put(kAlphabet[v & 63]);
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
        if (rest == 2)
            v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        put(kAlphabet[v >> 18 & 63]);
        put(kAlphabet[v >> 12 & 63]);
        put(rest == 2 ? kAlphabet[v >> 6 & 63] : '=');
        put('=');
    }
    return out;
}

} // namespace vantrel
