/*
 * Rewrites and parses EFB route text. Two passes set the bearing and distance numbers to 0. A
 * bounded parse that never throws yields the document, and only an object the core writes again in
 * compact form is wrapped into the setEfbRoute call. The cache compares the raw text with the last
 * text seen and rebuilds the call only when they differ.
 */
#include "map/EfbRouteText.h"

#include "util/JsonLimits.h"

namespace vantrel {

namespace {

bool IsRegexBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool IsNumberChar(char c)
{
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// Length of `"name"\s*:\s*[-+0-9.eE]+` at the start of rest, 0 when it does not match there.
std::size_t MatchZeroedMember(std::string_view rest, std::string_view quotedName)
{
    if (rest.substr(0, quotedName.size()) != quotedName)
        return 0;
    std::size_t i = quotedName.size();
    while (i < rest.size() && IsRegexBlank(rest[i]))
        ++i;
    if (i >= rest.size() || rest[i] != ':')
        return 0;
    ++i;
    while (i < rest.size() && IsRegexBlank(rest[i]))
        ++i;
    // At least one number character must follow the colon, so "bearing": null or "bearing":"x"
    // returns 0 and that text is left as it is.
    const std::size_t digits = i;
    while (i < rest.size() && IsNumberChar(rest[i]))
        ++i;
    // The full match length. Example: `"bearing" : 12.5,` is 9 name characters, a blank, the
    // colon, a blank and 4 digits, so 16; the comma is not consumed.
    return i > digits ? i : 0;
}

void ZeroMember(std::string_view text, std::string_view quotedName, std::string& out)
{
    out.clear();
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t at = text.find(quotedName, i);
        if (at == std::string_view::npos)
            break;
        out.append(text.substr(i, at - i));
        const std::size_t length = MatchZeroedMember(text.substr(at), quotedName);
        // No match here: only the first character is copied, and the search resumes right after
        // it.
        if (length == 0) {
            out.push_back(text[at]);
            i = at + 1;
            continue;
        }
        // The blanks and the old number are dropped: `"bearing" : 12.5` becomes `"bearing":0`.
        out.append(quotedName);
        out.append(":0");
        i = at + length;
    }
    // The tail after the last occurrence, or the whole text when there is none, is copied
    // unchanged.
    out.append(text.substr(i));
}

} // namespace

std::string ZeroBearingAndDistance(std::string_view text)
{
    std::string bearing;
    // The distance pass runs on the output of the bearing pass.
    ZeroMember(text, "\"bearing\"", bearing);
    std::string out;
    ZeroMember(bearing, "\"distance\"", out);
    return out;
}

std::optional<TJson> ParseRouteText(std::string_view text)
{
    // The limits are checked before parsing, so text outside them never reaches the parser.
    if (!JsonWithinLimits(text, kRouteJsonLimits))
        return std::nullopt;
    // With exceptions off, invalid JSON yields a discarded value instead of throwing.
    TJson doc = TJson::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded())
        return std::nullopt;
    return doc;
}

std::string CanonicalRouteJson(std::string_view text)
{
    const auto doc = ParseRouteText(text);
    // Valid JSON that is not an object, such as an array or a number, also gives the empty result.
    if (!doc || !doc->is_object())
        return {};
    return WriteCompactJson(*doc);
}

std::string BuildSetEfbRouteCall(std::string_view routeJson)
{
    const std::string canonical = CanonicalRouteJson(routeJson);
    if (canonical.empty())
        return "setEfbRoute(null);";
    std::string call;
    // 14 is "setEfbRoute(" (12 characters) plus ");" (2).
    call.reserve(canonical.size() + 14);
    call += "setEfbRoute(";
    call += canonical;
    call += ");";
    return call;
}

const std::string& TEfbRouteCallCache::CallFor(std::string_view routeJson)
{
    // FValid keeps a first call with empty text from matching the empty FSource.
    if (!FValid || FSource != routeJson) {
        FCall = BuildSetEfbRouteCall(routeJson);
        // The raw text is kept, not the canonical form, so two texts that differ only in blanks
        // each rebuild the call.
        FSource.assign(routeJson);
        FValid = true;
    }
    return FCall;
}

} // namespace vantrel
