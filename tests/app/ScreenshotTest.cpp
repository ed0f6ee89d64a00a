// Pictures of the main window and of the logbook window for a person to look at (not compared): saved under
// VANTREL_SCREENSHOT_DIR (the build folder's screenshots/ by default).

#include "AppTestMain.h"
#include "DarkButton.h"
#include "FrmAccount.h"
#include "FrmFlightLog.h"
#include "FrmMain.h"
#include "StandInServer.h"
#include "companion/ShellActions.h"
#include "platform/IniFile.h"
#include "records/FlightFiles.h"
#include "service/CurlTransport.h"
#include "service/VantrelAccount.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPixmap>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace vantrel;

// Set in main before any test runs: the data folder the window tests use, and the folder the
// pictures are saved in.
std::filesystem::path g_dataDir;
std::filesystem::path g_shots;

// Reports every document as opened without opening anything, so the first test launches no outside
// viewer.
class TNoOpener final : public IDocumentOpener {
public:
    bool OpenDocument(const std::string&) override { return true; }
};

// Pumps the event loop for ms milliseconds of real time. Timers, network answers and page loading
// only move forward inside this loop.
void Wait(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

// The folder is joined by plain concatenation, so it must already end with a separator. The file
// starts with a UTF-8 byte-order mark and uses CRLF line ends, and any logbook already there is
// overwritten.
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

    // Written after the main window has been pictured, so only the logbook window shows these
    // three flights.
    WriteLogbook(FlightsFolder());
    TNoOpener opener;
    TWindowServices services;
    services.Opener = &opener;
    // Confirm always says no, and Message and RunModal do nothing, so no question or modal window
    // can block the offscreen run.
    services.Confirm = [](QWidget*, const QString&) { return false; };
    services.Message = [](QWidget*, const QString&) {};
    services.RunModal = [](QDialog&) {};
    TFrmFlightLog log(&window, FlightsFolder(), services);
    log.show();
    Wait(300);
    const QString logbook = QString::fromStdString((g_shots / "logbook_window.png").string());
    ASSERT_TRUE(log.grab().save(logbook));
    // Both saved pictures must be larger than 10000 bytes.
    EXPECT_GT(std::filesystem::file_size(main.toStdString()), 10000u);
    EXPECT_GT(std::filesystem::file_size(logbook.toStdString()), 10000u);
    window.close();
}

// Keeps the path of every document the window asks to open, so the test can count the report and
// world-map requests.
class TRecordingOpener final : public IDocumentOpener {
public:
    bool OpenDocument(const std::string& path) override
    {
        Opened.push_back(path);
        return true;
    }
    std::vector<std::string> Opened;
};

// Full path of a picture file in the screenshot folder.
QString Shot(const std::string& name)
{
    return QString::fromStdString((g_shots / name).string());
}

// Every sidebar button clicked in the running window on the demo flight, a picture after each, and the
// account window logged in to a stand-in service.
TEST(Screenshots, EverySidebarButtonAndTheAccountWindow)
{
    std::filesystem::create_directories(g_shots);
    standin::TStandInServer server{standin::TStandInOptions{}};
    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(server.Database().AddPilot("demo@vantrel.test", "demo1234", "Pilote Démo", true));
    server.Database().AddCompany("VTL", "Vantrel Virtual", true);
    server.Database().AddCompany("AFV", "Air France Virtuel", false);
    TIniFile(SettingsFileName()).WriteString("Server", "BaseUrl", server.HttpBaseUrl());
    TVantrelAccount account(SettingsFileName(), std::make_shared<TCurlTransport>(), DataFolder());
    account.LoadIdentity();
    WriteLogbook(FlightsFolder());

    TFrmMain window;
    window.SetAccount(&account, false);
    TRecordingOpener opener;
    std::vector<std::string> dialogs, messages, questions;
    TWindowServices services;
    services.Opener = &opener;
    services.Confirm = [&](QWidget*, const QString& text) {
        questions.push_back(text.toStdString());
        return false;
    };
    services.Message = [&](QWidget*, const QString& text) { messages.push_back(text.toStdString()); };
    // Each modal window is shown and pictured as dialog_N.png, where N is the number of dialogs
    // seen so far. The account form is also filled in and logged in first. The wait for Busy to
    // clear stops after at most 500 × 20 ms, about 10 s.
    services.RunModal = [&](QDialog& dialog) {
        dialogs.push_back(dialog.windowTitle().toStdString());
        dialog.show();
        Wait(300);
        if (auto* form = dynamic_cast<TFrmAccount*>(&dialog)) {
            form->findChild<QLineEdit*>("FEmail")->setText("demo@vantrel.test");
            form->findChild<QLineEdit*>("FPassword")->setText("demo1234");
            form->LoginClick();
            // The answers come back through the window's pump tick.
            for (int i = 0; i < 500 && form->Busy(); ++i)
                Wait(20);
            Wait(200);
        }
        ASSERT_TRUE(dialog.grab().save(Shot("dialog_" + std::to_string(dialogs.size()) + ".png")));
        dialog.hide();
    };
    window.SetWindowServices(services);
    window.resize(1600, 900);
    window.show();
    Wait(8000);

    int n = 0;
    // Each sidebar button is clicked and then pictured as sidebar_n_field.png. The second-screen
    // button and the buttons with a page call are clicked a second time so the next picture starts
    // from the ordinary window.
    for (const TSidebarButton& b : kSidebarButtons) {
        auto* button = window.findChild<TDarkButton*>(b.Field);
        ASSERT_NE(button, nullptr) << b.Field;
        emit button->clicked();
        Wait(1200);
        ASSERT_TRUE(window.grab().save(Shot("sidebar_" + std::to_string(++n) + "_" + b.Field + ".png")));
        if (b.Action == ESidebarAction::SecondScreen) {
            emit button->clicked(); // back to the ordinary window
            Wait(600);
        } else if (b.PageCall != nullptr) {
            emit button->clicked(); // the page's panel closes again
            Wait(300);
        }
    }
    // Only the track deletion asked a question, and the answer was no.
    EXPECT_EQ(questions, std::vector<std::string>{"Supprimer définitivement le tracé réel du vol en cours ?"});
    EXPECT_EQ(dialogs,
              (std::vector<std::string>{"Carnet de vol - MSFS Vantrel", "MSFS Vantrel V2.45.3 - Compte utilisateur"}));
    // The report and the world map each open a document or say why not.
    EXPECT_EQ(opener.Opened.size() + messages.size(), 2u);
    for (const std::string& d : opener.Opened)
        std::printf("document ouvert : %s\n", d.c_str());
    for (const std::string& m : messages)
        std::printf("message : %s\n", m.c_str());
    // The login made through the account dialog leaves the window's account validated.
    EXPECT_TRUE(window.AccountValidated());
    window.close();
}

} // namespace

// Third argument 0: VANTREL_SIM_CLOCK is set only if the environment does not already give it. An
// empty VANTREL_SCREENSHOT_DIR counts as unset and falls back to the default folder.
int main(int argc, char** argv)
{
    g_dataDir = vantrel::apptest::MakeDataFolder("vantrel_shots_");
    const char* shots = std::getenv("VANTREL_SCREENSHOT_DIR");
    g_shots = shots && *shots ? shots : VANTREL_DEFAULT_SCREENSHOT_DIR;
    setenv("VANTREL_SIM_CLOCK", "fast:8", 0);
    return vantrel::apptest::RunWindowTests(argc, argv, g_dataDir);
}
