#pragma once
// The simulator's 8-bit texts (Windows-1252) to UTF-8 and back.

#include <cstddef>
#include <string>
#include <string_view>

namespace vantrel {

// Converts the bytes up to the first zero byte, or up to maxLen bytes, whichever comes first.
std::string AnsiToUtf8(const char* bytes, std::size_t maxLen);
inline std::string AnsiToUtf8(std::string_view bytes) { return AnsiToUtf8(bytes.data(), bytes.size()); }
// Characters that Windows-1252 cannot hold become '?'.
std::string Utf8ToAnsi(std::string_view utf8);

} // namespace vantrel
