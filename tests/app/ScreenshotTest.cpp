// Pictures of the main window and of the logbook window for a person to look at (not compared): saved under
// VANTREL_SCREENSHOT_DIR (the build folder's screenshots/ by default).

#include "FrmFlightLog.h"
#include "FrmMain.h"
#include "records/FlightFiles.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

using namespace vantrel;

std::filesystem::path g_dataDir;
std::filesystem::path g_shots;

class TNoOpener final : public IDocumentOpener {
public:
    bool OpenDocument(const std::string&) override { return true; }
};

void Wait(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

void WriteLogbook(const std::string& folder)
{
    std::ofstream out(folder + "flight_history.csv", std::ios::binary);
    out << "\xEF\xBB\xBF"
        << "date_vol;flight_key;flight_number;departure_icao;departure_country;arrival_icao;arrival_country;"
           "takeoff_local;takeoff_estimated;landing_local;flight_time;flight_seconds;distance_nm;landing_fpm;"
           "landing_score;runway;ground_speed_touchdown;g_force_touchdown;pitch_touchdown;bank_touchdown;"
           "wind_direction;wind_speed;crosswind;approach_stable_1000;approach_stable_500;global_score;fuel_used_lbs;"
           "aircraft\r\n";
    const char* lines[] = {
        "\"2026-03-08\";\"K1\";\"AFR7300\";\"LFML\";\"France\";\"LFMN\";\"France\";\"2026-03-08 08:02:00\";0;"
        "\"2026-03-08 08:36:00\";\"00:34:00\";2040;102;-142;9;\"04R\";128;1.18;3;0;90;8;2;1;1;92;1800;\"A320neo\"",
        "\"2026-03-09\";\"K2\";\"EZY4410\";\"LFMN\";\"France\";\"LFPG\";\"France\";\"2026-03-09 10:10:00\";0;"
        "\"2026-03-09 11:32:00\";\"01:22:00\";4920;372;-288;7;\"26L\";135;1.31;2;1;250;14;6;1;0;78;5200;\"A320neo\"",
        "\"2026-03-10\";\"K3\";\"BAW305\";\"LFPG\";\"France\";\"EGLL\";\"Royaume-Uni\";\"2026-03-10 14:00:00\";0;"
        "\"2026-03-10 15:05:00\";\"01:05:00\";3900;188;-452;6;\"27R\";140;1.52;4;2;230;18;11;0;1;64;4100;"
        "\"Boeing 737-800\"",
    };
    for (const char* l : lines)
        out << l << "\r\n";
}

TEST(Screenshots, MainWindowAndLogbookWindow)
{
    std::filesystem::create_directories(g_shots);
    TFrmMain window;
    window.resize(1600, 900);
    window.show();
    // Long enough for the first connection attempt, the map page and a few samples.
    Wait(8000);
    const QString main = QString::fromStdString((g_shots / "main_window.png").string());
    ASSERT_TRUE(window.grab().save(main));

    WriteLogbook(FlightsFolder());
    TNoOpener opener;
    TWindowServices services;
    services.Opener = &opener;
    services.Confirm = [](QWidget*, const QString&) { return false; };
    services.Message = [](QWidget*, const QString&) {};
    services.RunModal = [](QDialog&) {};
    TFrmFlightLog log(&window, FlightsFolder(), services);
    log.show();
    Wait(300);
    const QString logbook = QString::fromStdString((g_shots / "logbook_window.png").string());
    ASSERT_TRUE(log.grab().save(logbook));
    EXPECT_GT(std::filesystem::file_size(main.toStdString()), 10000u);
    EXPECT_GT(std::filesystem::file_size(logbook.toStdString()), 10000u);
    window.close();
}

} // namespace

int main(int argc, char** argv)
{
    std::random_device rd;
    g_dataDir = std::filesystem::temp_directory_path() / ("vantrel_shots_" + std::to_string(rd()));
    std::filesystem::create_directories(g_dataDir);
    const char* shots = std::getenv("VANTREL_SCREENSHOT_DIR");
    g_shots = shots && *shots ? shots : VANTREL_DEFAULT_SCREENSHOT_DIR;
    setenv("LOCALAPPDATA", g_dataDir.c_str(), 1);
    setenv("VANTREL_SIM_CLOCK", "fast:8", 0);
    if (geteuid() == 0)
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu", 0);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(g_dataDir, ec);
    return rc;
}
