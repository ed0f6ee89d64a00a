/*
 * Reads an XML flight-plan file into a TFlightPlan. ParseFile checks that the file exists and its
 * size, DecodePlanBytes turns the bytes into UTF-8 by their byte-order mark, and ParseText takes
 * the title, departure, destination and each ATCWaypoint element. Hand-written linear scanners
 * stand in for regular expressions in that work. Position texts go through ParsePositionText and
 * ParseCoordinateText into signed decimal degrees. The points are written as a JSON array with the
 * same text helpers as the nearby-airport list. An oversized or unreadable file throws
 * EVantrelError. A missing file gives a plan that carries only a summary.
 */
#include "navdata/FlightPlanParser.h"

#include "navdata/NearbyJsonText.h"
#include "platform/Environment.h"
#include "platform/PathText.h"
#include "platform/TextFile.h"
#include "util/Codepage.h"
#include "util/Errors.h"
#include "util/Format.h"
#include "util/Strings.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace vantrel {

namespace {

bool ReadDecimal(std::string_view text, double& value)
{
    if (text.empty())
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be read and the value must be finite, so "12abc" and "inf" both fail.
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

std::string FileNameOnly(const std::string& path)
{
    // Messages show only the file name, with no directories.
    return Utf8FromPath(PathFromUtf8(path).filename());
}

bool IsRegexSpace(char c)
{
    // These are the six ASCII characters that \s matches.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsWordChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

std::size_t FindNoCase(std::string_view text, std::string_view what, std::size_t from)
{
    // An empty needle or a start past the end finds nothing. Both sides go through LowerChar, so
    // the match is caseless for ASCII.
    if (what.empty() || from > text.size())
        return std::string_view::npos;
    const char first = LowerChar(what[0]);
    for (std::size_t i = from; i + what.size() <= text.size(); ++i) {
        if (LowerChar(text[i]) != first)
            continue;
        std::size_t k = 1;
        while (k < what.size() && LowerChar(text[i + k]) == LowerChar(what[k]))
            ++k;
        if (k == what.size())
            return i;
    }
    return std::string_view::npos;
}

// The two patterns the file needs, matched by hand in one forward pass each, with the results a
// backtracking engine gives for them (caseless, ASCII classes); no input can make them take more than
// linear time.

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// `^\s*([NSEW])\s*(\d+)[^0-9]+(\d+)[^0-9]+([0-9]+(?:\.[0-9]+)?)`: each run is as long as it can be, and
// no shorter run could let the next part match, so the first try is the only one.
struct TCoordinateMatch {
    char Hemisphere = 0;
    std::string_view Degrees, Minutes, Seconds;
};

bool MatchCoordinate(std::string_view text, TCoordinateMatch& m)
{
    // For "N47° 25' 30.5", Degrees is "47", Minutes is "25" and Seconds is "30.5". Each separator
    // run must hold at least one non-digit, so "N4725" fails.
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto run = [&](bool digits) {
        const std::size_t from = i;
        while (i < n && IsDigit(text[i]) == digits)
            ++i;
        return text.substr(from, i - from);
    };
    while (i < n && IsRegexSpace(text[i]))
        ++i;
    if (i == n)
        return false;
    const char h = UpperChar(text[i]);
    if (h != 'N' && h != 'S' && h != 'E' && h != 'W')
        return false;
    // The letter is kept as written. The caller accepts both cases.
    m.Hemisphere = text[i++];
    while (i < n && IsRegexSpace(text[i]))
        ++i;
    m.Degrees = run(true);
    if (m.Degrees.empty() || run(false).empty())
        return false;
    m.Minutes = run(true);
    if (m.Minutes.empty() || run(false).empty())
        return false;
    const std::size_t secondsFrom = i;
    if (run(true).empty())
        return false;
    // The fraction is taken only when a digit follows the dot, like the optional group, so "30."
    // gives "30".
    if (i + 1 < n && text[i] == '.' && IsDigit(text[i + 1])) {
        ++i;
        run(true);
    }
    m.Seconds = text.substr(secondsFrom, i - secondsFrom);
    return true;
}

// `\bid\s*=\s*["']([^"']+)["']`, leftmost match: the value of the first id attribute, quoted either way.
bool MatchIdAttribute(std::string_view text, std::string_view& value)
{
    const std::size_t n = text.size();
    for (std::size_t at = FindNoCase(text, "id", 0); at != std::string_view::npos;
         at = FindNoCase(text, "id", at + 1)) {
        // The only boundary test is before "id", so "waypointid=" is skipped while "id" may be
        // followed directly by spaces and "=".
        if (at > 0 && IsWordChar(text[at - 1]))
            continue;
        std::size_t i = at + 2;
        while (i < n && IsRegexSpace(text[i]))
            ++i;
        if (i == n || text[i] != '=')
            continue;
        ++i;
        while (i < n && IsRegexSpace(text[i]))
            ++i;
        if (i == n || (text[i] != '"' && text[i] != '\''))
            continue;
        const std::size_t from = ++i;
        // The value stops at either quote kind, so 'a"b' gives a. An empty or unterminated value
        // moves on to the next "id".
        while (i < n && text[i] != '"' && text[i] != '\'')
            ++i;
        if (i == from || i == n)
            continue;
        value = text.substr(from, i - from);
        return true;
    }
    return false;
}

// The elements `<tag(?:\s[^>]*)?>(.*?)</tag>` and `<ATCWaypoint\b([^>]*)>(.*?)</ATCWaypoint>`, caseless,
// dot matching line ends, found by a scan that gives the expressions' first (and next) match in linear
// time: a backtracking engine spends quadratic time on thousands of opening tags without an end.
struct TElement {
    std::string_view Attributes;
    std::string_view Body;
    std::size_t End = 0; // just after the closing tag
};

class TElementScanner {
public:
    // FOpen is "<tag" and FClose is "</tag>". Both are compared caselessly.
    TElementScanner(std::string_view text, std::string_view tag, bool wordBoundary)
        : FText(text), FOpen("<" + std::string(tag)), FClose("</" + std::string(tag) + ">"), FWordBoundary(wordBoundary)
    {}

    bool Next(std::size_t from, TElement& out)
    {
        std::size_t at = from;
        while (true) {
            const std::size_t start = FindNoCase(FText, FOpen, at);
            if (start == std::string_view::npos)
                return false;
            const std::size_t after = start + FOpen.size();
            std::size_t gt;
            if (FWordBoundary) {
                // `\b([^>]*)>`: a word character right after the name is another element.
                if (after < FText.size() && IsWordChar(FText[after])) {
                    at = start + 1;
                    continue;
                }
                gt = FirstGreaterFrom(after);
            } else if (after < FText.size() && FText[after] == '>') {
                gt = after;
            } else if (after < FText.size() && IsRegexSpace(FText[after])) {
                gt = FirstGreaterFrom(after);
            } else {
                at = start + 1;
                continue;
            }
            // With no '>' (or no closing tag) after this opening, none follows a later opening either.
            if (gt == std::string_view::npos)
                return false;
            // The body ends at the first closing tag after '>', so a nested element of the same
            // name ends the outer one early.
            const std::size_t close = FirstCloseFrom(gt + 1);
            if (close == std::string_view::npos)
                return false;
            out.Attributes = FText.substr(after, gt - after);
            out.Body = FText.substr(gt + 1, close - gt - 1);
            out.End = close + FClose.size();
            return true;
        }
    }

private:
    // Searches remember their answer: a later search from before it has the same answer.
    std::size_t FirstGreaterFrom(std::size_t from)
    {
        // A stored answer is reused when its search started at or before `from` and the answer is
        // at or after it. No '>' then lies between the two, and a stored npos stays npos.
        if (!FGreaterKnown || FGreater < from || FGreaterFrom > from) {
            FGreater = FText.find('>', from);
            FGreaterFrom = from;
            FGreaterKnown = true;
        }
        return FGreater;
    }
    std::size_t FirstCloseFrom(std::size_t from)
    {
        // The same reuse rule applies as for '>', so scanning thousands of openings does not
        // search for the closing tag again each time.
        if (!FCloseKnown || FClosePos < from || FCloseFrom > from) {
            FClosePos = FindNoCase(FText, FClose, from);
            FCloseFrom = from;
            FCloseKnown = true;
        }
        return FClosePos;
    }

    std::string_view FText;
    std::string FOpen, FClose;
    bool FWordBoundary;
    bool FGreaterKnown = false, FCloseKnown = false;
    std::size_t FGreater = 0, FGreaterFrom = 0, FClosePos = 0, FCloseFrom = 0;
};

// The id attribute is looked for in attribute texts of a sensible size only.
constexpr std::size_t kMaxAttributesBytes = 64 * 1024;

} // namespace

std::string DecodePlanBytes(std::string_view bytes)
{
    // Fewer than two bytes give empty text, even for a one-byte file.
    if (bytes.size() < 2)
        return {};
    const auto b0 = static_cast<unsigned char>(bytes[0]);
    const auto b1 = static_cast<unsigned char>(bytes[1]);
    if (b0 == 0xFF && b1 == 0xFE)
        return Utf16LeToUtf8(bytes.substr(2));
    if (b0 == 0xFE && b1 == 0xFF) {
        // Swapping each byte pair turns big-endian units into little-endian ones, so one converter
        // serves both orders. A trailing odd byte stays where it is.
        std::string swapped(bytes.substr(2));
        for (std::size_t i = 0; i + 1 < swapped.size(); i += 2)
            std::swap(swapped[i], swapped[i + 1]);
        return Utf16LeToUtf8(swapped);
    }
    // Without a mark, the bytes are read as UTF-8. A UTF-8 mark is dropped.
    if (bytes.size() >= 3 && b0 == 0xEF && b1 == 0xBB && static_cast<unsigned char>(bytes[2]) == 0xBF)
        bytes.remove_prefix(3);
    // Invalid sequences become U+FFFD, so the points are always valid UTF-8 for the page.
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();)
        AppendUtf8(text, NextUtf8CodePoint(bytes, pos));
    return text;
}

namespace {

bool ParseCoordinateText(std::string_view text, double& degrees)
{
    // Degrees is reset first, so a failed parse leaves 0.
    degrees = 0;
    const std::string trimmed = Trim(text);
    TCoordinateMatch match;
    if (!MatchCoordinate(trimmed, match))
        return false;
    double d = 0, m = 0, s = 0;
    if (!ReadDecimal(match.Degrees, d) || !ReadDecimal(match.Minutes, m) || !ReadDecimal(match.Seconds, s))
        return false;
    // 47, 25 and 30.5 give 47 + 0.416667 + 0.008472 = 47.425139. S or W makes the value negative.
    double value = d + m / 60.0 + s / 3600.0;
    const char letter = match.Hemisphere;
    if (letter == 'S' || letter == 's' || letter == 'W' || letter == 'w')
        value = -value;
    degrees = value;
    return true;
}

bool ParsePositionText(std::string_view text, double& lat, double& lon, double& alt)
{
    lat = lon = alt = 0;
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Every comma splits, and empty parts are kept. Parts after the third are ignored.
    while (true) {
        const std::size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    if (parts.size() < 2)
        return false;
    double la = 0, lo = 0;
    if (!ParseCoordinateText(parts[0], la) || !ParseCoordinateText(parts[1], lo))
        return false;
    // Latitude and longitude are set only when both parsed, so a half-readable position leaves 0,
    // 0.
    lat = la;
    lon = lo;
    if (parts.size() >= 3) {
        // The '+' is removed because from_chars rejects a leading plus, as in "+001500.00". An
        // unreadable altitude becomes 0 without failing the position.
        std::string a = ReplaceAll(Trim(parts[2]), "+", "");
        double v = 0;
        alt = ReadDecimal(a, v) ? v : 0;
    }
    return true;
}

void AppendPoint(std::string& out, std::string_view id, std::string_view type, double lat, double lon, double alt)
{
    // A size above 1 means a point already follows the opening "[", so out must start as "["
    // alone.
    if (out.size() > 1)
        out += ',';
    out += "{\"id\":";
    AppendNearbyString(out, id);
    out += ",\"type\":";
    AppendNearbyString(out, type);
    out += ",\"lat\":";
    AppendNearbyNumber(out, lat);
    out += ",\"lon\":";
    AppendNearbyNumber(out, lon);
    out += ",\"alt\":";
    AppendNearbyNumber(out, alt);
    out += '}';
}

} // namespace

bool ParsePlnCoordinate(std::string_view text, double& degrees)
{
    return ParseCoordinateText(text, degrees);
}

bool ParsePlnPosition(std::string_view text, double& lat, double& lon, double& alt)
{
    return ParsePositionText(text, lat, lon, alt);
}

std::string TFlightPlanParser::ReadXmlTagValue(std::string_view text, std::string_view tag) const
{
    TElementScanner scanner(text, tag, false);
    TElement element;
    // Only the first element counts, and its body is trimmed. An absent and an empty element both
    // give an empty string.
    return scanner.Next(0, element) ? Trim(element.Body) : std::string();
}

TFlightPlan TFlightPlanParser::ParseText(std::string_view text, std::string_view fileName) const
{
    TFlightPlan plan;
    std::string title = ReadXmlTagValue(text, "Title");
    plan.DepartureId = ReadXmlTagValue(text, "DepartureID");
    plan.DestinationId = ReadXmlTagValue(text, "DestinationID");
    double alt = 0;
    // alt is scratch only: departure and destination altitudes are discarded.
    plan.DepKnown = ParsePositionText(ReadXmlTagValue(text, "DepartureLLA"), plan.DepLat, plan.DepLon, alt);
    plan.DestKnown = ParsePositionText(ReadXmlTagValue(text, "DestinationLLA"), plan.DestLat, plan.DestLon, alt);

    std::string points = "[";
    int written = 0;
    int total = 0;
    std::size_t at = 0;
    TElementScanner waypoints(text, "ATCWaypoint", true);
    TElement wp;
    while (waypoints.Next(at, wp)) {
        ++total;
        // The next search starts after this element's closing tag.
        at = wp.End;
        const std::string_view attributes = wp.Attributes;
        const std::string_view body = wp.Body;
        std::string_view idValue;
        // The id comes from the attribute, then from ICAOIdent, then from a number. The number
        // counts written points, so a waypoint after two written ones gets WP3 even if others were
        // skipped.
        std::string id = (attributes.size() <= kMaxAttributesBytes && MatchIdAttribute(attributes, idValue))
                             ? Trim(idValue)
                             : std::string();
        if (id.empty())
            id = ReadXmlTagValue(body, "ICAOIdent");
        if (id.empty())
            id = "WP" + std::to_string(written + 1);
        const std::string type = ReadXmlTagValue(body, "ATCWaypointType");
        double lat = 0, lon = 0, a = 0;
        // A waypoint without a readable WorldPosition counts in total but is not written.
        if (ParsePositionText(ReadXmlTagValue(body, "WorldPosition"), lat, lon, a)) {
            AppendPoint(points, id, type, lat, lon, a);
            ++written;
        }
    }
    // Departure and destination are used only when no waypoint was written. They count as written,
    // so a plan without waypoints can report 2/0.
    if (written == 0) {
        if (plan.DepKnown) {
            AppendPoint(points, plan.DepartureId, "Airport", plan.DepLat, plan.DepLon, 0);
            ++written;
        }
        if (plan.DestKnown) {
            AppendPoint(points, plan.DestinationId, "Airport", plan.DestLat, plan.DestLon, 0);
            ++written;
        }
    }
    points += ']';
    plan.PointsJson = std::move(points);
    // "DEP -> DEST" is used when either id is non-empty, giving " -> LFPG" with no departure.
    // Otherwise the file name is used.
    if (title.empty())
        title = (!plan.DepartureId.empty() || !plan.DestinationId.empty())
                    ? plan.DepartureId + " -> " + plan.DestinationId
                    : std::string(fileName);
    plan.Summary = Format("%s — %d/%d points géographiques", {title, written, total});
    return plan;
}

TFlightPlan TFlightPlanParser::ParseFile(const std::string& path) const
{
    // An empty path gives a default plan with no summary.
    if (path.empty())
        return TFlightPlan{};
    if (!FileExists(path)) {
        TFlightPlan plan;
        plan.Summary = "Plan de vol introuvable : " + FileNameOnly(path);
        return plan;
    }
    std::error_code ec;
    // A failed size query is not an error. The size is checked again after reading, when it is
    // surely known. The megabyte figure is rounded down.
    const auto size = std::filesystem::file_size(PathFromUtf8(path), ec);
    if (!ec && size > kMaxFlightPlanBytes)
        throw EVantrelError("Plan de vol trop volumineux (" + std::to_string(size / (1024 * 1024)) + " Mo)");
    std::string bytes;
    if (!ReadFileBytes(path, bytes))
        throw EVantrelError("Lecture impossible : " + FileNameOnly(path));
    if (bytes.size() > kMaxFlightPlanBytes)
        throw EVantrelError("Plan de vol trop volumineux");
    return ParseText(DecodePlanBytes(bytes), FileNameOnly(path));
}

} // namespace vantrel
