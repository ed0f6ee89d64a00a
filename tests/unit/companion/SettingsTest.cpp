/*
 * Tests how TSettings is read from and written to INI files. LoadSettingsFrom fills every field
 * from the settings file and reads the legacy file only when the settings file is absent. It
 * replaces unreadable or out-of-range values with the defaults of TSettings{}. SaveSettingsTo
 * writes all fields and keeps keys it does not own, and what it writes loads back equal. Each test
 * works in its own TTempFolder, with LoadFrom setting up either file from text.
 */
#include "support/TempFolder.h"

#include "companion/Settings.h"
#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vantrel::test {
namespace {

TSettings LoadFrom(const TTempFolder& dir, const std::string& settingsText, const std::string& legacyText = "")
{
    // An empty text leaves the file absent rather than empty, which is how a test makes the
    // settings file missing so that the legacy one is read.
    if (!settingsText.empty())
        TTempFolder::Write(dir.File("settings.ini"), settingsText);
    if (!legacyText.empty())
        TTempFolder::Write(dir.File("mapsettings.ini"), legacyText);
    TSettings s;
    s.FPrefAccent = "leftover"; // loading must overwrite every field
    LoadSettingsFrom(s, dir.File("settings.ini"), dir.File("mapsettings.ini"));
    return s;
}

TEST(Settings, LegacyFileIsReadWhenSettingsAreMissingAndNeverWritten)
{
    TTempFolder dir;
    // TTempFolder reads and writes these CRLF endings byte for byte, so the later comparison
    // proves that saving never touches the legacy file.
    const std::string legacy = "[Carte]\r\nMode=2\r\n[Personnalisation]\r\nAccent=amber\r\n";
    TSettings s = LoadFrom(dir, "", legacy);
    EXPECT_EQ(s.FMapMode, 2);
    EXPECT_EQ(s.FPrefAccent, "amber");

    ASSERT_TRUE(SaveSettingsTo(s, dir.File("settings.ini")));
    EXPECT_EQ(TTempFolder::Read(dir.File("mapsettings.ini")), legacy);
    // The value read from the legacy file has reached the new settings file.
    EXPECT_EQ(TIniFile(dir.File("settings.ini")).ReadInteger("Carte", "Mode", -1), 2);
}

TEST(Settings, LegacyFileIsIgnoredOnceSettingsExist)
{
    TTempFolder dir;
    // The two files give different modes and 1 wins, so the legacy file is not read once
    // settings.ini exists.
    TSettings s = LoadFrom(dir, "[Carte]\r\nMode=1\r\n", "[Carte]\r\nMode=2\r\n");
    EXPECT_EQ(s.FMapMode, 1);
}

TEST(Settings, MapModeAndSizeLimits)
{
    struct Case {
        const char* text;
        int mode, width, height;
    };
    // Each row gives the file text and the expected mode, width and height. Mode 5 drops to 0
    // without an API key but stays with one that is only padded by blanks, while 8 and -1 fall to
    // 0. A width of 899 is refused and becomes 1920 while a height of 600 is kept. 800 by 599
    // refuses both and gives 1920 by 980.
    const Case cases[] = {
        {"[Carte]\nMode=5\n", 0, 1920, 980},
        {"[Carte]\nMode=5\n[GoogleMaps]\nApiKey=  abc  \n", 5, 1920, 980},
        {"[Carte]\nMode=7\n[GoogleMaps]\nApiKey=abc\n", 7, 1920, 980},
        {"[Carte]\nMode=8\n[GoogleMaps]\nApiKey=abc\n", 0, 1920, 980},
        {"[Carte]\nMode=-1\n", 0, 1920, 980},
        {"[Carte]\nMode=3\n", 3, 1920, 980},
        {"[Fenetre]\nWidth=800\nHeight=599\n", 0, 1920, 980},
        {"[Fenetre]\nWidth=899\nHeight=600\n", 0, 1920, 600},
        {"[Fenetre]\nWidth=900\nHeight=1200\n", 0, 900, 1200},
    };
    for (const Case& c : cases) {
        TTempFolder dir;
        const TSettings s = LoadFrom(dir, c.text);
        EXPECT_EQ(s.FMapMode, c.mode) << c.text;
        EXPECT_EQ(s.FPrefWindowWidth, c.width) << c.text;
        EXPECT_EQ(s.FPrefWindowHeight, c.height) << c.text;
    }
}

TEST(Settings, KeyIsTrimmedAndEveryFieldIsRead)
{
    TTempFolder dir;
    // Maximized=2 must count as true, and a negative Left must survive as -5.
    const TSettings s = LoadFrom(dir, "[GoogleMaps]\nApiKey=  k-1  \n[Fenetre]\nLeft=-5\nTop=7\nMaximized=2\n"
                                      "SecondScreen=1\n[Personnalisation]\nAccent=Magenta\nMapIntensity=soft\n"
                                      "UiScale=0.90\nDashboard=0\nAero=0\nAtc=1\n");
    EXPECT_EQ(s.FGoogleMapsApiKey, "k-1");
    EXPECT_EQ(s.FPrefWindowLeft, -5);
    EXPECT_EQ(s.FPrefWindowTop, 7);
    EXPECT_TRUE(s.FPrefWindowMaximized);
    EXPECT_TRUE(s.FPrefSecondScreen);
    EXPECT_EQ(s.FPrefAccent, "Magenta"); // values from the file are taken as they are
    EXPECT_EQ(s.FPrefMapIntensity, "soft");
    EXPECT_EQ(s.FPrefUiScale, "0.90");
    EXPECT_FALSE(s.FPrefDashboard);
    EXPECT_FALSE(s.FPrefAero);
    EXPECT_TRUE(s.FPrefAtc);
}

TEST(Settings, UnreadableContentGivesDefaults)
{
    // The cases are nothing at all, 20 raw bytes, non-numeric values, keys under an unknown
    // section, keys before any section, and values of 1 << 20 = 1,048,576 characters. The explicit
    // length of 20 keeps the embedded NUL that would otherwise end the literal.
    const std::string cases[] = {
        "",
        std::string("\x00\xff\xfe garbage \x01\x02\n[[[\n=\n", 20),
        "[Carte]\nMode=abc\n[Fenetre]\nWidth=wide\nHeight=\n",
        "[Autre]\nMode=3\nWidth=1000\n",
        "Mode=3\nAccent=blue\n",
        "[Carte]\nMode=" + std::string(1 << 20, '9') + "\n[Fenetre]\nTop=" + std::string(1 << 20, 'x') + "\n",
    };
    for (const std::string& text : cases) {
        TTempFolder dir;
        TTempFolder::Write(dir.File("settings.ini"), text);
        TSettings s;
        s.FPrefAccent = "leftover";
        LoadSettingsFrom(s, dir.File("settings.ini"), dir.File("mapsettings.ini"));
        // The whole struct must equal the defaults, so the leftover accent must be cleared too.
        EXPECT_TRUE(s == TSettings{}) << text.substr(0, 40);
    }
}

TEST(Settings, SaveWritesEveryKeyInOrderAndKeepsForeignKeys)
{
    TTempFolder dir;
    const std::string path = dir.File("settings.ini");
    // A section and a key that the settings do not own, which the save must keep.
    TTempFolder::Write(path, "[Account]\r\nToken=abc\r\n[Fenetre]\r\nOther=keep\r\n");
    TSettings s;
    s.FGoogleMapsApiKey = "key";
    s.FMapMode = 6;
    s.FPrefWindowLeft = -8;
    s.FPrefWindowTop = 12;
    s.FPrefWindowWidth = 1600;
    s.FPrefWindowHeight = 900;
    s.FPrefWindowMaximized = true;
    s.FPrefSecondScreen = true;
    s.FPrefAccent = "green";
    s.FPrefMapIntensity = "strong";
    s.FPrefUiScale = "1.10";
    s.FPrefDashboard = false;
    s.FPrefAero = false;
    s.FPrefAtc = true;
    ASSERT_TRUE(SaveSettingsTo(s, path));

    const TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("Account", "Token", ""), "abc");
    EXPECT_EQ(ini.ReadString("Fenetre", "Other", ""), "keep");
    EXPECT_EQ(ini.ReadString("Preferences", "Version", ""), "2.42.10");
    EXPECT_EQ(ini.ReadString("Fenetre", "Maximized", ""), "1");
    EXPECT_EQ(ini.ReadString("Personnalisation", "Dashboard", ""), "0");
    TSettings back;
    // The legacy path names a file that does not exist, so only the saved file is read back.
    LoadSettingsFrom(back, path, dir.File("none.ini"));
    EXPECT_TRUE(back == s);

    // A new file holds the sections in the order the keys are written.
    const std::string fresh = dir.File("fresh.ini");
    ASSERT_TRUE(SaveSettingsTo(TSettings{}, fresh));
    const std::string text = TTempFolder::Read(fresh);
    const char* order[] = {"[Carte]", "[GoogleMaps]", "[Fenetre]", "[Personnalisation]", "[Preferences]"};
    // Each section must start at or after the previous section's offset.
    size_t last = 0;
    for (const char* section : order) {
        const size_t at = text.find(section);
        ASSERT_NE(at, std::string::npos) << section;
        EXPECT_GE(at, last) << section;
        last = at;
    }
}

TEST(Settings, FileNameLivesInTheDataFolderWhichIsCreated)
{
    TTempFolder dir;
    const std::string appData = dir.File("Local App Data");
    // The variable is restored or removed right after the call and before any check, so a failing
    // expectation still leaves the environment as it was.
    const char* previous = std::getenv("LOCALAPPDATA");
    const std::string saved = previous ? previous : "";
    setenv("LOCALAPPDATA", appData.c_str(), 1);
    const std::string name = SettingsFileName();
    if (previous)
        setenv("LOCALAPPDATA", saved.c_str(), 1);
    else
        unsetenv("LOCALAPPDATA");
    EXPECT_EQ(name, appData + "/MSFSVantrelFMX/settings.ini");
    EXPECT_TRUE(std::filesystem::is_directory(appData + "/MSFSVantrelFMX"));
}

TEST(Settings, PersonalisationResetKeepsGeometry)
{
    TSettings s;
    s.FPrefAccent = "magenta";
    s.FPrefMapIntensity = "soft";
    s.FPrefUiScale = "0.90";
    s.FPrefDashboard = false;
    s.FPrefAero = false;
    s.FPrefAtc = true;
    s.FPrefWindowLeft = 3;
    s.FMapMode = 2;
    ResetPersonalisation(s);
    // The expected value is the defaults with only the two non-personalisation fields kept, so
    // every personalisation field must return to its default.
    TSettings expected;
    expected.FPrefWindowLeft = 3;
    expected.FMapMode = 2;
    EXPECT_TRUE(s == expected);
}

} // namespace
} // namespace vantrel::test
