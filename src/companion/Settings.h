#pragma once
// The window's own preferences in settings.ini: geometry, second-screen mode, map mode and key, and
// the personalisation chosen in the map page. The account keys of the same file belong to the
// account client and are never touched here.

#include <string>

namespace vantrel {

struct TSettings {
    std::string FGoogleMapsApiKey;
    int FMapMode = 0;
    int FPrefWindowLeft = 100;
    int FPrefWindowTop = 80;
    int FPrefWindowWidth = 1920;
    int FPrefWindowHeight = 980;
    bool FPrefWindowMaximized = false;
    bool FPrefSecondScreen = false;
    std::string FPrefAccent = "cyan";
    std::string FPrefMapIntensity = "normal";
    std::string FPrefUiScale = "1.00";
    bool FPrefDashboard = true;
    bool FPrefAero = true;
    bool FPrefAtc = false;

    bool operator==(const TSettings&) const = default;
};

// Full path of settings.ini in <local app data>/MSFSVantrelFMX (the executable's folder when no data
// folder is known). The folder is created, with its parents, every time.
std::string SettingsFileName();
// The file of older versions, beside the executable; read when settings.ini does not exist yet.
std::string LegacySettingsFileName();

// Fills every field from the file (defaults for whatever is missing or unreadable); never raises.
void LoadSettings(TSettings& settings);
void LoadSettingsFrom(TSettings& settings, const std::string& settingsPath, const std::string& legacyPath);

// Writes every key, in a fixed order, to settings.ini (never to the legacy file); other keys of the
// file stay as they are. False when a key could not be written.
bool SaveSettings(const TSettings& settings);
bool SaveSettingsTo(const TSettings& settings, const std::string& settingsPath);

// The personalisation back to its defaults (what a normal close leaves in the file).
void ResetPersonalisation(TSettings& settings);

} // namespace vantrel
