/*
 * Loads and saves the window's preferences through one table of section, key and member pointer,
 * so both directions cover the same fields in the same order. Loading starts from a default
 * TSettings and reads each key with its default as fallback. It then bounds the map mode and the
 * window size. Saving writes every key plus a version entry and reports whether all writes
 * succeeded. The file lives under the local application data folder, or beside the executable when
 * that folder is unknown. An older file beside the executable is read only when the current file
 * is absent.
 */
#include "companion/Settings.h"

#include "platform/Environment.h"
#include "platform/IniFile.h"
#include "util/Overload.h"
#include "util/ProductInfo.h"
#include "util/Strings.h"

#include <variant>

namespace vantrel {

namespace {

constexpr const char* kSettingsFile = "settings.ini";
constexpr const char* kLegacyFile = "mapsettings.ini";
constexpr const char* kWrittenVersion = "2.42.10";

constexpr int kMinWidth = 900;
constexpr int kMinHeight = 600;

using S = TSettings;
struct TSettingKey {
    const char* Section;
    const char* Key;
    // The member pointer's type picks which INI read or write function std::visit calls for the
    // key.
    std::variant<int S::*, bool S::*, std::string S::*> Field;
};

// Every key of the window's preferences, in the order they are written; loading reads the same list.
const TSettingKey kSettingKeys[] = {
    {"Carte", "Mode", &S::FMapMode},
    {"GoogleMaps", "ApiKey", &S::FGoogleMapsApiKey},
    {"Fenetre", "Left", &S::FPrefWindowLeft},
    {"Fenetre", "Top", &S::FPrefWindowTop},
    {"Fenetre", "Width", &S::FPrefWindowWidth},
    {"Fenetre", "Height", &S::FPrefWindowHeight},
    {"Fenetre", "Maximized", &S::FPrefWindowMaximized},
    {"Fenetre", "SecondScreen", &S::FPrefSecondScreen},
    {"Personnalisation", "Accent", &S::FPrefAccent},
    {"Personnalisation", "MapIntensity", &S::FPrefMapIntensity},
    {"Personnalisation", "UiScale", &S::FPrefUiScale},
    {"Personnalisation", "Dashboard", &S::FPrefDashboard},
    {"Personnalisation", "Aero", &S::FPrefAero},
    {"Personnalisation", "Atc", &S::FPrefAtc},
};

} // namespace

std::string SettingsFileName()
{
    const std::string appData = LocalAppDataFolder();
    const std::string base = appData.empty() ? ExecutableFolder() : PathJoin(appData, kDataFolderName);
    // The folder is created each time the name is built, so a first save can write the file.
    ForceDirectories(base);
    return PathJoin(base, kSettingsFile);
}

std::string LegacySettingsFileName()
{
    return PathJoin(ExecutableFolder(), kLegacyFile);
}

void LoadSettings(TSettings& settings)
{
    LoadSettingsFrom(settings, SettingsFileName(), LegacySettingsFileName());
}

void LoadSettingsFrom(TSettings& settings, const std::string& settingsPath, const std::string& legacyPath)
{
    const TSettings defaults;
    settings = defaults;

    std::string path = settingsPath;
    // The legacy file is used only when the current one is missing and the legacy one exists;
    // saving always writes the current file.
    if (!FileExists(settingsPath) && FileExists(legacyPath))
        path = legacyPath;
    const TIniFile ini(path);

    for (const TSettingKey& k : kSettingKeys) {
        std::visit(TOverload{
                       [&](int S::*f) { settings.*f = ini.ReadInteger(k.Section, k.Key, defaults.*f); },
                       [&](bool S::*f) { settings.*f = ini.ReadBool(k.Section, k.Key, defaults.*f); },
                       [&](std::string S::*f) { settings.*f = ini.ReadString(k.Section, k.Key, defaults.*f); },
                   },
                   k.Field);
    }
    // The key is trimmed before the mode check, so a key of only spaces counts as empty.
    settings.FGoogleMapsApiKey = Trim(settings.FGoogleMapsApiKey);

    // Mode 9 becomes 0; mode 5 with an empty key becomes 0; mode 2 is kept.
    int mode = settings.FMapMode;
    if (mode < 0 || mode > 7)
        mode = 0;
    // The modes above 3 draw layers that need the user's own key.
    if (mode > 3 && settings.FGoogleMapsApiKey.empty())
        mode = 0;
    settings.FMapMode = mode;

    // Only a lower bound applies: a stored width of 800 returns to the default, while a large
    // width is kept.
    if (settings.FPrefWindowWidth < kMinWidth)
        settings.FPrefWindowWidth = defaults.FPrefWindowWidth;
    if (settings.FPrefWindowHeight < kMinHeight)
        settings.FPrefWindowHeight = defaults.FPrefWindowHeight;
}

bool SaveSettings(const TSettings& settings)
{
    return SaveSettingsTo(settings, SettingsFileName());
}

bool SaveSettingsTo(const TSettings& settings, const std::string& settingsPath)
{
    TIniFile ini(settingsPath);
    bool ok = true;
    // The failures are ANDed into ok, so one failed write still lets every later key be written.
    for (const TSettingKey& k : kSettingKeys) {
        std::visit(TOverload{
                       [&](int S::*f) { ok &= ini.WriteInteger(k.Section, k.Key, settings.*f); },
                       [&](bool S::*f) { ok &= ini.WriteBool(k.Section, k.Key, settings.*f); },
                       [&](std::string S::*f) { ok &= ini.WriteString(k.Section, k.Key, settings.*f); },
                   },
                   k.Field);
    }
    // The version goes in a section outside the table, so loading never reads it back.
    ok &= ini.WriteString("Preferences", "Version", kWrittenVersion);
    return ok;
}

// Only the six personalisation fields return to their defaults; the window placement, map mode and
// key are kept.
void ResetPersonalisation(TSettings& settings)
{
    const TSettings defaults;
    settings.FPrefAccent = defaults.FPrefAccent;
    settings.FPrefMapIntensity = defaults.FPrefMapIntensity;
    settings.FPrefUiScale = defaults.FPrefUiScale;
    settings.FPrefDashboard = defaults.FPrefDashboard;
    settings.FPrefAero = defaults.FPrefAero;
    settings.FPrefAtc = defaults.FPrefAtc;
}

} // namespace vantrel
