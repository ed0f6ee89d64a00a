#pragma once
// The simulator's 8-bit texts (Windows-1252) to UTF-8 and back.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vantrel {

// Converts the bytes up to the first zero byte, or up to maxLen bytes, whichever comes first.
std::string AnsiToUtf8(const char* bytes, std::size_t maxLen);
// The same conversion into a buffer of the caller, without allocating: out must hold
// kUtf8BytesPerAnsiByte * maxLen bytes. Returns the number of bytes written (no terminator).
constexpr std::size_t kUtf8BytesPerAnsiByte = 3;
std::size_t AnsiToUtf8Into(const char* bytes, std::size_t maxLen, char* out);
inline std::string AnsiToUtf8(std::string_view bytes)
{
    return AnsiToUtf8(bytes.data(), bytes.size());
}
// Characters that Windows-1252 cannot hold become '?'.
std::string Utf8ToAnsi(std::string_view utf8);

// Decodes the UTF-8 sequence at utf8[pos] and moves pos past it; an invalid byte gives U+FFFD and
// moves pos by one, so a scan always ends.
uint32_t NextUtf8CodePoint(std::string_view utf8, std::size_t& pos);
// Appends the UTF-8 form of a code point (a surrogate or a value above U+10FFFF appends U+FFFD).
void AppendUtf8(std::string& out, uint32_t codePoint);
// Little-endian UTF-16 bytes (without byte-order mark) to UTF-8; unpaired surrogates give U+FFFD.
std::string Utf16LeToUtf8(std::string_view bytes);
// UTF-8 to little-endian UTF-16 bytes (without byte-order mark); invalid bytes give U+FFFD.
std::string Utf8ToUtf16Le(std::string_view utf8);

} // namespace vantrel
