// The real main window, offscreen, connected to the stand-in simulator flying a short climb.

#include "AppTestMain.h"
#include "FrmMain.h"

#include <QApplication>

#include <QElapsedTimer>
#include <QLabel>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>

namespace {

// The climb starts airborne at 10000 ft and rises 3000 fpm to 35000 ft, which takes about 8
// minutes, so with the real clock the banner altitude keeps changing through the whole 12 s wait.
const char* kClimbScenario = R"({
  "name": "window climb",
  "aircraft": {"title": "Test Jet", "atcId": "F-TEST", "flightNumber": "VT12",
               "emptyWeightLbs": 90000, "fuelLbs": 20000, "fuelBurnLbsPerHour": {"cruise": 5000}},
  "start": {"lat": 43.6, "lon": 1.36, "onGround": false, "altitudeFt": 10000, "speedKt": 280, "vsFpm": 3000},
  "profile": [{"type": "climb", "altitudeFt": 35000, "vsFpm": 3000, "speedKt": 280},
              {"type": "cruise", "seconds": 3600}]
})";

// Set once in main before the tests run; the test reads the saved settings file beneath it.
std::filesystem::path g_dataDir;

QString LabelText(QWidget& window, const char* name)
{
    auto* label = window.findChild<QLabel*>(name);
    // A missing label gives a marker text instead of a null dereference, so a failing expectation
    // prints a readable value.
    return label ? label->text() : QString("<absent>");
}

TEST(MainWindow, ConnectsShowsChangingTelemetryAndSavesOnClose)
{
    auto* window = new vantrel::TFrmMain;
    window->show();
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("MSFS Vantrel V2.46.65"));
    EXPECT_EQ(LabelText(*window, "FStatus"), QString::fromUtf8("Recherche de MSFS 2024..."));
    EXPECT_EQ(LabelText(*window, "FWasmStatus"), QString::fromUtf8("EN ATTENTE"));

    // The first retry comes after 2 s; then samples flow at the stand-in's real-time pace.
    std::set<QString> altitudes;
    bool subscribed = false;
    QElapsedTimer timer;
    timer.start();
    // Stops at 12 s, or as soon as the WASM status has been seen and three distinct altitudes
    // collected.
    while (timer.elapsed() < 12000 && !(subscribed && altitudes.size() >= 3)) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        subscribed = subscribed || LabelText(*window, "FWasmStatus").startsWith("WASM : ");
        const QString banner = LabelText(*window, "FTelemetryBanner");
        // section(' ', 1, 1) takes the second space-separated field, e.g. "ALT 10450 ft" gives
        // "10450"; the set keeps only distinct values.
        if (banner.startsWith("ALT ") && banner.contains(" ft"))
            altitudes.insert(banner.section(' ', 1, 1));
    }
    EXPECT_TRUE(window->Companion().IsConnected());
    EXPECT_TRUE(subscribed) << LabelText(*window, "FWasmStatus").toStdString();
    EXPECT_GE(altitudes.size(), 3u) << LabelText(*window, "FTelemetryBanner").toStdString();
    EXPECT_TRUE(LabelText(*window, "FClockBanner").startsWith("UTC "));

    // Closing triggers the settings save checked below; the window is deleted only after the file
    // is read.
    window->close();
    const auto settings = g_dataDir / "MSFSVantrelFMX" / "settings.ini";
    EXPECT_TRUE(std::filesystem::exists(settings));
    std::ifstream in(settings);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("Version=2.42.10"), std::string::npos) << text;
    delete window;
}

} // namespace

int main(int argc, char** argv)
{
    g_dataDir = vantrel::apptest::MakeDataFolder("vantrel_app_");
    const auto scenario = g_dataDir / "climb.json";
    std::ofstream(scenario) << kClimbScenario;
    setenv("VANTREL_SIM_SCENARIO", scenario.c_str(), 1);
    setenv("VANTREL_SIM_CLOCK", "real", 1);
    // Overwrite flag 0 keeps a platform the caller already chose.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return vantrel::apptest::RunWindowTests(argc, argv, g_dataDir);
}
