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
// Paths shorter than this (in UTF-16 units) go to the file calls as they are.
constexpr std::size_t kShortPathChars = 248;
// FilePath's result for such a short path, written into `out` with its terminating zero, without allocating:
// for the checks made at every simulator sample. False for a longer path.
bool ShortFilePath(std::string_view utf8, wchar_t (&out)[kShortPathChars]);
// The system's text for an error code, on one line.
std::string ErrorText(unsigned long code);

} // namespace vantrel::win
