#pragma once
// Messages from the map page: the page changes the fragment of its own address, and the window reads
// the address when the browser announces a navigation and at every pump tick.
//   preferences:        "msfs-prefs=" accent~intensity~scale~dashboard~aero~atc
//   traffic list layer: "#msfs-atclist=" 1-<anything> (visible) or any other value (hidden)
// Both share the last command acted upon, so a repeated message is ignored until the other kind
// comes in between.

#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

// The preferences a message asks for; an empty optional leaves that preference as it is.
struct TPreferencesUpdate {
    std::optional<std::string> Accent;       // lower case: cyan, blue, green, amber, magenta
    std::optional<std::string> MapIntensity; // lower case: soft, normal, strong
    std::optional<std::string> UiScale;      // as received: 0.90, 1.00, 1.10
    bool Dashboard = false;
    bool Aero = false;
    bool Atc = false;
};

// Reads "msfs-prefs|a|b|c|d|e|f" (the payload with "~" already turned into "|"). Empty when it has
// fewer than 7 parts or does not start with "msfs-prefs" (case ignored).
std::optional<TPreferencesUpdate> ParsePreferencesMessage(std::string_view text);

// Writes an update into the six preference fields.
void ApplyPreferencesUpdate(const TPreferencesUpdate& update, std::string& accent, std::string& mapIntensity,
                            std::string& uiScale, bool& dashboard, bool& aero, bool& atc);

// What one reading of the address asks the window to do.
struct TMapMessageResult {
    bool PreferencesReceived = false;              // a new preferences payload was stored
    std::optional<TPreferencesUpdate> Preferences; // ... and it was valid: apply, re-colour, save
    std::optional<bool> AtcListVisible;            // a new traffic-list message: show/hide, then echo
};

// Pump tick: preferences, then the traffic list layer, from the same address.
TMapMessageResult PollMapMessages(std::string& lastWebUiCommand, std::string_view url);
// Navigation announced: preferences when the address holds "msfs-prefs=", otherwise the traffic list.
TMapMessageResult MapUrlChanging(std::string& lastWebUiCommand, std::string_view url);

} // namespace vantrel
