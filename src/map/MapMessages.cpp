/*
 * Reads the page's messages out of its address. Each reader finds its marker, cuts out the
 * payload, and acts only when the payload differs from lastWebUiCommand, which both kinds read and
 * overwrite. Preference payloads are turned back into a pipe-separated message and checked field
 * by field.
 */
#include "map/MapMessages.h"

#include "util/Strings.h"

#include <vector>

namespace vantrel {

namespace {

constexpr std::string_view kPrefsMarker = "msfs-prefs=";
constexpr std::string_view kAtcMarker = "#msfs-atclist=";
constexpr std::string_view kAtcVisiblePrefix = "msfs-atclist=1-";

// n separators give n+1 parts, empty ones included: "a||b" gives "a", "" and "b", and empty text
// gives one empty part.
std::vector<std::string_view> SplitAt(std::string_view text, char sep)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(sep, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// The comparison is made on the lowered text, and the lowered text is returned: "AMBER" gives
// "amber".
std::optional<std::string> OneOf(std::string_view value, std::initializer_list<std::string_view> accepted)
{
    const std::string lower = LowerAscii(value);
    for (std::string_view a : accepted)
        if (lower == a)
            return lower;
    return std::nullopt;
}

void ReadPreferences(std::string& last, std::string_view url, TMapMessageResult& result)
{
    const std::size_t at = url.find(kPrefsMarker);
    if (at == std::string_view::npos)
        return;
    std::string_view payload = url.substr(at + kPrefsMarker.size());
    // The payload ends at the first '&' or '#': "msfs-prefs=cyan~soft&x" gives "cyan~soft".
    payload = payload.substr(0, payload.find('&'));
    payload = payload.substr(0, payload.find('#'));
    if (payload == last)
        return;
    last.assign(payload);
    result.PreferencesReceived = true;
    // PreferencesReceived is set even when parsing fails, in which case Preferences stays empty.
    // Example: "cyan~soft~1.00~1~1~0" becomes "msfs-prefs|cyan|soft|1.00|1|1|0", which has 7
    // parts.
    result.Preferences = ParsePreferencesMessage("msfs-prefs|" + ReplaceAll(payload, "~", "|"));
}

void ReadAtcList(std::string& last, std::string_view url, TMapMessageResult& result)
{
    const std::size_t at = url.find(kAtcMarker);
    if (at == std::string_view::npos)
        return;
    // The command drops the '#' and runs to the end of the address, so it starts with
    // "msfs-atclist=".
    const std::string_view command = url.substr(at + 1);
    if (command == last)
        return;
    last.assign(command);
    // "msfs-atclist=1-x" gives true; "msfs-atclist=1" or "msfs-atclist=0" gives false, since the
    // "-" is required.
    result.AtcListVisible = StartsWith(command, kAtcVisiblePrefix);
}

} // namespace

std::optional<TPreferencesUpdate> ParsePreferencesMessage(std::string_view text)
{
    const std::vector<std::string_view> parts = SplitAt(text, '|');
    // Parts beyond the seventh are ignored.
    if (parts.size() < 7 || !SameTextAscii(parts[0], "msfs-prefs"))
        return std::nullopt;
    TPreferencesUpdate u;
    u.Accent = OneOf(parts[1], {"cyan", "blue", "green", "amber", "magenta"});
    u.MapIntensity = OneOf(parts[2], {"soft", "normal", "strong"});
    if (OneOf(parts[3], {"0.90", "1.00", "1.10"}))
        u.UiScale = std::string(parts[3]);
    // Any value other than exactly "1" counts as off.
    u.Dashboard = parts[4] == "1";
    u.Aero = parts[5] == "1";
    u.Atc = parts[6] == "1";
    return u;
}

void ApplyPreferencesUpdate(const TPreferencesUpdate& update, std::string& accent, std::string& mapIntensity,
                            std::string& uiScale, bool& dashboard, bool& aero, bool& atc)
{
    if (update.Accent)
        accent = *update.Accent;
    if (update.MapIntensity)
        mapIntensity = *update.MapIntensity;
    if (update.UiScale)
        uiScale = *update.UiScale;
    // The three flags are always overwritten, unlike the optional text fields.
    dashboard = update.Dashboard;
    aero = update.Aero;
    atc = update.Atc;
}

TMapMessageResult PollMapMessages(std::string& lastWebUiCommand, std::string_view url)
{
    TMapMessageResult result;
    ReadPreferences(lastWebUiCommand, url, result);
    // The traffic reader compares against what the preference reader may have just stored in the
    // same tick.
    ReadAtcList(lastWebUiCommand, url, result);
    return result;
}

TMapMessageResult MapUrlChanging(std::string& lastWebUiCommand, std::string_view url)
{
    TMapMessageResult result;
    // Only one reader runs per navigation, chosen by the preference marker.
    if (url.find(kPrefsMarker) != std::string_view::npos)
        ReadPreferences(lastWebUiCommand, url, result);
    else
        ReadAtcList(lastWebUiCommand, url, result);
    return result;
}

} // namespace vantrel
