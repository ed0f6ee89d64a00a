#pragma once
// Small text helpers. Case-insensitive operations are ASCII only, as identifiers are.

#include <string>
#include <string_view>

namespace vantrel {

// Without leading and trailing blanks (the blank and the control characters).
std::string Trim(std::string_view s);
std::string_view TrimView(std::string_view s);
inline char LowerChar(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}
inline char UpperChar(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}
std::string UpperAscii(std::string_view s);
std::string LowerAscii(std::string_view s);
// Inline: the airport file compares a few short texts on each of its lines.
inline bool SameTextAscii(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerChar(a[i]) != LowerChar(b[i]))
            return false;
    return true;
}
bool StartsWith(std::string_view s, std::string_view prefix);
bool StartsWithTextAscii(std::string_view s, std::string_view prefix);
// Replaces every occurrence of from (non-empty) by to.
std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to);

// Trims the title, then removes a leading "AIGAIM_" compared without regard to case.
std::string CleanAircraftTitle(std::string_view title);

} // namespace vantrel
