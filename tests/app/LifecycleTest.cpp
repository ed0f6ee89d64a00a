// The real main window's start-up and shutdown, offscreen, on the stand-in simulator: the window takes its
// place and mode from settings.ini, and closing it writes the preferences and settings first, then the
// route cache, stops the timers, and saves the flight's record and track last.

#include "AppTestMain.h"
#include "FrmMain.h"
#include "platform/IniFile.h"
#include "records/FlightFiles.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace vantrel;

std::filesystem::path g_dataDir;

// A quick takeoff from Toulouse, with its route sent by the EFB one second in.
const char* kCruiseScenario = R"({
  "name": "window lifecycle",
  "aircraft": {"title": "Test Jet", "atcId": "F-TEST", "flightNumber": "VT12", "airline": "Vantrel",
               "departure": "LFBO", "destination": "LFPG",
               "emptyWeightLbs": 90000, "fuelLbs": 20000, "fuelBurnLbsPerHour": {"cruise": 5000}},
  "start": {"lat": 43.6290, "lon": 1.3638, "onGround": true, "altitudeFt": 499, "headingDeg": 143},
  "profile": [{"type": "park", "seconds": 2, "engines": "on"},
              {"type": "takeoff", "accelKtPerSec": 8},
              {"type": "climb", "altitudeFt": 8000, "vsFpm": 2500, "speedKt": 220},
              {"type": "cruise", "seconds": 3600}],
  "events": [{"at": 1, "type": "efbRoute", "text": {"departure": "LFBO", "destination": "LFPG",
              "cruiseAltitude": 30000, "legs": [{"ident": "LFBO", "airport": "LFBO", "lat": 43.635, "lon": 1.368},
                                                {"ident": "LFPG", "airport": "LFPG", "lat": 49.009, "lon": 2.547}]}}]
})";

bool WaitFor(int ms, const std::function<bool()>& done)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        if (done())
            return true;
    }
    return done();
}

void WriteSettings(const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(SettingsFileName()).parent_path());
    std::ofstream(SettingsFileName(), std::ios::binary) << text;
}

// Messages are recorded, never shown: a message box would hold the test.
TWindowServices Recording(std::vector<std::string>& messages)
{
    TWindowServices s;
    s.Message = [&messages](QWidget*, const QString& text) { messages.push_back(text.toStdString()); };
    s.Confirm = [](QWidget*, const QString&) { return false; };
    s.RunModal = [](QDialog&) {};
    return s;
}

std::filesystem::file_time_type Modified(const std::string& path)
{
    return std::filesystem::last_write_time(path);
}

TEST(Lifecycle, StartUpTakesPlaceAndModeFromTheSettings)
{
    struct TCase {
        const char* flags;
        bool maximized, secondScreen;
    } cases[] = {
        {"", false, false},
        {"Maximized=1\n", true, false},
        {"SecondScreen=1\n", true, true},
    };
    for (const TCase& c : cases) {
        WriteSettings(std::string("[Fenetre]\nLeft=60\nTop=50\nWidth=1000\nHeight=700\n") + c.flags);
        TFrmMain window;
        std::vector<std::string> messages;
        window.SetWindowServices(Recording(messages));
        window.show();
        QApplication::processEvents();
        EXPECT_EQ(window.isMaximized(), c.maximized) << c.flags;
        EXPECT_EQ(window.SecondScreenMode(), c.secondScreen) << c.flags;
        if (!c.maximized) {
            EXPECT_EQ(window.pos(), QPoint(60, 50));
            EXPECT_EQ(window.size(), QSize(1000, 700));
        }
        EXPECT_EQ(window.findChild<QWidget*>("FTopBar")->isHidden(), c.secondScreen) << c.flags;
        EXPECT_EQ(window.findChild<QWidget*>("FSideBar")->width(), c.secondScreen ? 54 : 72) << c.flags;
        EXPECT_EQ(window.findChild<QLabel*>("FStatus")->text(), QString::fromUtf8("Recherche de MSFS 2024..."));
        window.close();
    }
}

TEST(Lifecycle, ShutdownSavesSettingsThenRouteCacheThenRecordAndTrack)
{
    WriteSettings("[Fenetre]\nLeft=60\nTop=50\nWidth=1000\nHeight=700\n"
                  "[Personnalisation]\nAccent=magenta\nAtc=1\nDashboard=0\n");
    auto* window = new TFrmMain;
    std::vector<std::string> messages;
    window->SetWindowServices(Recording(messages));
    window->show();
    const std::string key = "VT12_LFBO_LFPG";
    auto& c = window->Companion();
    ASSERT_TRUE(WaitFor(30000,
                        [&] {
                            return c.FlightMetricKey() == key && IsFlightActive(c.FlightState().Activity) &&
                                   !c.Route().FLastEfbRouteJson.empty() && c.Track().FTrackPoints.size() >= 2;
                        }))
        << "key '" << c.FlightMetricKey() << "', active " << IsFlightActive(c.FlightState().Activity) << ", phase "
        << c.FlightState().Activity.FFlightPhase << ", route " << c.Route().FLastEfbRouteJson.size() << ", points "
        << c.Track().FTrackPoints.size() << ", connected " << c.IsConnected();
    window->move(70, 55);
    window->resize(1100, 720);
    QApplication::processEvents();

    const auto before = std::filesystem::file_time_type::clock::now();
    window->close();
    const std::string files[] = {SettingsFileName(), ActiveRouteCachePath(), ActiveStatePath(key)};
    for (const std::string& f : files) {
        ASSERT_TRUE(std::filesystem::exists(f)) << f;
        EXPECT_GE(Modified(f), before) << f << " is written at close";
    }
    // In the order of the shutdown: preferences and settings, route cache, then the flight's record.
    EXPECT_LE(Modified(files[0]), Modified(files[1]));
    EXPECT_LE(Modified(files[1]), Modified(files[2]));
    // The track holds every point drawn so far (saved at close when points were waiting).
    std::ifstream track(TrackFilePath(key), std::ios::binary);
    size_t lines = 0;
    for (std::string line; std::getline(track, line);)
        lines += line.empty() ? 0 : 1;
    EXPECT_GE(lines, c.Track().FTrackPoints.size()) << TrackFilePath(key);

    // The personalisation is back to its defaults, the window's place is kept, and nothing runs any more.
    const TIniFile ini(SettingsFileName());
    EXPECT_EQ(ini.ReadString("Personnalisation", "Accent", ""), "cyan");
    EXPECT_FALSE(ini.ReadBool("Personnalisation", "Atc", true));
    EXPECT_TRUE(ini.ReadBool("Personnalisation", "Dashboard", false));
    EXPECT_EQ(ini.ReadInteger("Fenetre", "Left", -1), 70);
    EXPECT_EQ(ini.ReadInteger("Fenetre", "Width", -1), 1100);
    EXPECT_EQ(window->Companion().Sim(), nullptr);
    const auto recordTime = Modified(files[2]);
    WaitFor(300, [] { return false; });
    EXPECT_EQ(Modified(files[2]), recordTime) << "no save after the close";
    delete window;
}

} // namespace

int main(int argc, char** argv)
{
    g_dataDir = vantrel::apptest::MakeDataFolder("vantrel_lifecycle_");
    const auto scenario = g_dataDir / "cruise.json";
    std::ofstream(scenario) << kCruiseScenario;
    setenv("VANTREL_SIM_SCENARIO", scenario.c_str(), 1);
    // Four times faster than real time, for the window as for the simulator: the takeoff comes in seconds.
    setenv("VANTREL_SIM_CLOCK", "fast:4", 1);
    // A full-HD screen rather than the offscreen platform's small default, so stored places fit on it.
    const auto screens = g_dataDir / "screens.json";
    std::ofstream(screens) << R"({"screens": [{"name": "hd", "x": 0, "y": 0, "width": 1920, "height": 1080,
                                              "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screens.string()).c_str(), 1);
    return vantrel::apptest::RunWindowTests(argc, argv, g_dataDir);
}
