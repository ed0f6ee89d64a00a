/*
 * ASCII-only text helpers: trimming by byte value, case mapping and comparison, prefix tests,
 * substring replacement, and cleanup of an aircraft title built from trimming and the case-blind
 * prefix test.
 */
#include "util/Strings.h"

namespace vantrel {

namespace {

// The byte is compared as unsigned, so bytes above 0x7F, such as UTF-8 sequences, never count as
// blank.
bool IsBlank(char c)
{
    // Control characters and the blank, as trimming of texts has always treated them.
    return static_cast<unsigned char>(c) <= 0x20;
}

} // namespace

std::string_view TrimView(std::string_view s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    // The result points into s, so it is only valid while the storage behind s lives.
    return s.substr(b, e - b);
}

std::string Trim(std::string_view s)
{
    return std::string(TrimView(s));
}

std::string UpperAscii(std::string_view s)
{
    std::string r(s);
    for (char& c : r)
        c = UpperChar(c);
    return r;
}

std::string LowerAscii(std::string_view s)
{
    std::string r(s);
    for (char& c : r)
        c = LowerChar(c);
    return r;
}

bool StartsWith(std::string_view s, std::string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

bool StartsWithTextAscii(std::string_view s, std::string_view prefix)
{
    return s.size() >= prefix.size() && SameTextAscii(s.substr(0, prefix.size()), prefix);
}

std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to)
{
    if (from.empty())
        return std::string(s);
    std::string r;
    r.reserve(s.size());
    std::size_t pos = 0;
    while (true) {
        std::size_t hit = s.find(from, pos);
        if (hit == std::string_view::npos) {
            r.append(s.substr(pos));
            break;
        }
        r.append(s.substr(pos, hit - pos));
        r.append(to);
        // Searching resumes after each match, so replacements are never rescanned: replacing aa by
        // b in aaa gives ba.
        pos = hit + from.size();
    }
    return r;
}

std::string CleanAircraftTitle(std::string_view title)
{
    std::string t = Trim(title);
    // Trimming first lets the prefix match even after leading blanks; 7 is the length of AIGAIM_.
    if (StartsWithTextAscii(t, "AIGAIM_"))
        t.erase(0, 7);
    return t;
}

} // namespace vantrel
