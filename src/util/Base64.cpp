/*
 * Encodes bytes to standard base64 with '=' padding and decodes it back with strict checks.
 * Encoding packs each three bytes into a 24-bit value and emits four 6-bit digits, padding a final
 * one or two bytes. Decoding adds 6 bits per digit to acc and emits a byte whenever eight are
 * held. It then requires zero leftover bits, the matching count of '=', and only ignorable
 * characters after them.
 */
#include "util/Base64.h"

#include <cstdint>

namespace vantrel {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int DigitValue(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

bool Ignored(char c, std::string_view ignore)
{
    return c == '\0' || ignore.find(c) != std::string_view::npos;
}

} // namespace

std::string EncodeBase64(const std::vector<unsigned char>& bytes)
{
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // For example, 4 bytes give one full group of 4 digits, and the last byte gives 2 digits plus
    // "==": 8 characters, as reserved by (4 + 2) / 3 * 4 = 8.
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t v = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += kAlphabet[v >> 6 & 63];
        out += kAlphabet[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        uint32_t v = uint32_t(bytes[i]) << 16;
        if (rest == 2)
            v |= uint32_t(bytes[i + 1]) << 8;
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += rest == 2 ? kAlphabet[v >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

bool DecodeBase64(std::string_view text, std::string_view ignore, std::vector<unsigned char>& out)
{
    std::vector<unsigned char> bytes;
    bytes.reserve(text.size() / 4 * 3 + 3);
    uint32_t acc = 0;
    unsigned bits = 0;
    std::size_t pos = 0;
    for (; pos < text.size(); ++pos) {
        const int d = DigitValue(text[pos]);
        if (d < 0) {
            if (Ignored(text[pos], ignore))
                continue;
            break; // padding or the end of the encoded part
        }
        acc = (acc << 6) | uint32_t(d);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<unsigned char>(acc >> bits & 0xFF));
        }
    }
    // Leftover bits: 2 need "==", 4 need "=", and they must all be zero.
    if (bits > 4 || (acc & ((1u << bits) - 1u)) != 0)
        return false;
    for (unsigned padding = bits / 2; padding > 0; ++pos) {
        if (pos >= text.size())
            return false;
        if (text[pos] == '=')
            --padding;
        else if (!Ignored(text[pos], ignore))
            return false;
    }
    while (pos < text.size() && Ignored(text[pos], ignore))
        ++pos;
    if (pos != text.size())
        return false;
    out.swap(bytes);
    return true;
}

} // namespace vantrel
