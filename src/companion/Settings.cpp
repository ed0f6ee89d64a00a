#include "companion/Settings.h"

#include "platform/Environment.h"
#include "platform/IniFile.h"
#include "util/ProductInfo.h"
#include "util/Strings.h"

namespace vantrel {

namespace {

constexpr const char* kSettingsFile = "settings.ini";
constexpr const char* kLegacyFile = "mapsettings.ini";
constexpr const char* kWrittenVersion = "2.42.10";

constexpr int kMinWidth = 900;
constexpr int kMinHeight = 600;

} // namespace

std::string SettingsFileName()
{
    const std::string appData = LocalAppDataFolder();
    const std::string base = appData.empty() ? ExecutableFolder() : PathJoin(appData, kDataFolderName);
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
    if (!FileExists(settingsPath) && FileExists(legacyPath))
        path = legacyPath;
    const TIniFile ini(path);

    settings.FGoogleMapsApiKey = Trim(ini.ReadString("GoogleMaps", "ApiKey", ""));

    int mode = ini.ReadInteger("Carte", "Mode", defaults.FMapMode);
    if (mode < 0 || mode > 7)
        mode = 0;
    // The modes above 3 draw layers that need the user's own key.
    if (mode > 3 && settings.FGoogleMapsApiKey.empty())
        mode = 0;
    settings.FMapMode = mode;

    settings.FPrefWindowLeft = ini.ReadInteger("Fenetre", "Left", defaults.FPrefWindowLeft);
    settings.FPrefWindowTop = ini.ReadInteger("Fenetre", "Top", defaults.FPrefWindowTop);
    settings.FPrefWindowWidth = ini.ReadInteger("Fenetre", "Width", defaults.FPrefWindowWidth);
    settings.FPrefWindowHeight = ini.ReadInteger("Fenetre", "Height", defaults.FPrefWindowHeight);
    settings.FPrefWindowMaximized = ini.ReadBool("Fenetre", "Maximized", defaults.FPrefWindowMaximized);
    settings.FPrefSecondScreen = ini.ReadBool("Fenetre", "SecondScreen", defaults.FPrefSecondScreen);

    settings.FPrefAccent = ini.ReadString("Personnalisation", "Accent", defaults.FPrefAccent);
    settings.FPrefMapIntensity = ini.ReadString("Personnalisation", "MapIntensity", defaults.FPrefMapIntensity);
    settings.FPrefUiScale = ini.ReadString("Personnalisation", "UiScale", defaults.FPrefUiScale);
    settings.FPrefDashboard = ini.ReadBool("Personnalisation", "Dashboard", defaults.FPrefDashboard);
    settings.FPrefAero = ini.ReadBool("Personnalisation", "Aero", defaults.FPrefAero);
    settings.FPrefAtc = ini.ReadBool("Personnalisation", "Atc", defaults.FPrefAtc);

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
    ok &= ini.WriteInteger("Carte", "Mode", settings.FMapMode);
    ok &= ini.WriteString("GoogleMaps", "ApiKey", settings.FGoogleMapsApiKey);
    ok &= ini.WriteInteger("Fenetre", "Left", settings.FPrefWindowLeft);
    ok &= ini.WriteInteger("Fenetre", "Top", settings.FPrefWindowTop);
    ok &= ini.WriteInteger("Fenetre", "Width", settings.FPrefWindowWidth);
    ok &= ini.WriteInteger("Fenetre", "Height", settings.FPrefWindowHeight);
    ok &= ini.WriteBool("Fenetre", "Maximized", settings.FPrefWindowMaximized);
    ok &= ini.WriteBool("Fenetre", "SecondScreen", settings.FPrefSecondScreen);
    ok &= ini.WriteString("Personnalisation", "Accent", settings.FPrefAccent);
    ok &= ini.WriteString("Personnalisation", "MapIntensity", settings.FPrefMapIntensity);
    ok &= ini.WriteString("Personnalisation", "UiScale", settings.FPrefUiScale);
    ok &= ini.WriteBool("Personnalisation", "Dashboard", settings.FPrefDashboard);
    ok &= ini.WriteBool("Personnalisation", "Aero", settings.FPrefAero);
    ok &= ini.WriteBool("Personnalisation", "Atc", settings.FPrefAtc);
    ok &= ini.WriteString("Preferences", "Version", kWrittenVersion);
    return ok;
}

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
