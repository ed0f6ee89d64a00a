#pragma once
// Text at the border with Windows: UTF-8 inside the program, UTF-16 at every call.

#include <string>
#include <string_view>

namespace vantrel::win {

// UTF-16 for a UTF-8 text (invalid sequences become U+FFFD).
std::wstring Wide(std::string_view utf8);
// UTF-8 for a UTF-16 text (unpaired surrogates become U+FFFD).
std::string Utf8(std::wstring_view wide);
// A path for the file calls: separators made '\', and an absolute path long enough to meet the old
// 260-character limit gets the "\\?\" prefix that lifts it (relative paths cannot take it).
std::wstring FilePath(std::string_view utf8);
// The system's text for an error code, on one line.
std::string ErrorText(unsigned long code);

} // namespace vantrel::win
