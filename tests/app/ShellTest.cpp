// The main window's sidebar, second-screen mode, tooltip and logbook window, offscreen, with documents,
// questions, messages and modal windows recorded instead of shown.

#include "AppTestMain.h"
#include "DarkButton.h"
#include "FrmFlightLog.h"
#include "FrmMain.h"
#include "RoundRect.h"
#include "SidebarToolTip.h"
#include "records/FlightFiles.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace vantrel;

// Set in main: the data folder under which the logbook tests make their own subfolders.
std::filesystem::path g_dataDir;

class TRecordingOpener final : public IDocumentOpener {
public:
    bool OpenDocument(const std::string& path) override
    {
        Opened.push_back(path);
        return true;
    }
    std::vector<std::string> Opened;
};

// Collects every question, message and modal title the window sends. Answer is what Confirm
// returns, and a test may change it halfway. The services capture this recorder, so it must live
// as long as the window that uses them.
struct TRecorder {
    TRecordingOpener Opener;
    std::vector<QString> Questions, Messages, Dialogs;
    bool Answer = false;
    std::function<void(QDialog&)> OnModal;

    TWindowServices Services()
    {
        TWindowServices s;
        s.Opener = &Opener;
        s.Confirm = [this](QWidget*, const QString& text) {
            Questions.push_back(text);
            return Answer;
        };
        s.Message = [this](QWidget*, const QString& text) { Messages.push_back(text); };
        s.RunModal = [this](QDialog& dialog) {
            Dialogs.push_back(dialog.windowTitle());
            if (OnModal)
                OnModal(dialog);
        };
        return s;
    }
};

// Five event passes of up to 20 ms each, a bounded settle rather than a fixed wall time.
void Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The split literal "fuel_" "used_lbs" joins into the single column name fuel_used_lbs.
const char* kHeader =
    "date_vol;flight_key;flight_number;departure_icao;departure_country;arrival_icao;arrival_country;"
    "takeoff_local;takeoff_estimated;landing_local;flight_time;flight_seconds;distance_nm;landing_fpm;"
    "landing_score;runway;ground_speed_touchdown;g_force_touchdown;pitch_touchdown;bank_touchdown;"
    "wind_direction;wind_speed;crosswind;approach_stable_1000;approach_stable_500;global_score;fuel_"
    "used_lbs;aircraft";

// The day is i % 28 + 1, so any index gives a valid March date: i = 30 gives day 03. The key is
// K<i> and the flight number VT<i>. snprintf cuts the line at 511 characters.
std::string LogLine(int i, const std::string& dep, const std::string& arr, double nm, double fpm, int global)
{
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "\"2026-03-%02d\";\"K%d\";\"VT%d\";\"%s\";\"France\";\"%s\";\"France\";\"2026-03-%02d 08:00:00\";0;"
                  "\"2026-03-%02d 09:00:00\";\"01:00:00\";3600;%g;%g;8;\"27\";130;1.25;2;0;270;10;3;1;1;%d;2000;"
                  "\"A320neo\"",
                  i % 28 + 1, i, i, dep.c_str(), arr.c_str(), i % 28 + 1, i % 28 + 1, nm, fpm, global);
    return buf;
}

// Joins folder and file name with "/". The file starts with a byte-order mark and the header, and
// every line ends in CRLF.
void WriteLogbook(const std::string& folder, const std::vector<std::string>& lines)
{
    std::ofstream out(folder + "/flight_history.csv", std::ios::binary);
    out << "\xEF\xBB\xBF" << kHeader << "\r\n";
    for (const std::string& l : lines)
        out << l << "\r\n";
}

std::vector<QString> Texts(QWidget& w)
{
    std::vector<QString> texts;
    for (QLabel* l : w.findChildren<QLabel*>())
        texts.push_back(l->text());
    return texts;
}

// Exact match against the text of every QLabel below the widget, at any depth.
bool HasText(QWidget& w, const QString& text)
{
    for (const QString& t : Texts(w))
        if (t == text)
            return true;
    return false;
}

// Every button sits at x 11 in a 50 by 50 box, at its own Y. Its hint lives in the button, and the
// platform tooltip stays empty.
TEST(Shell, EverySidebarButtonHasItsIconHintAndAction)
{
    TFrmMain window;
    TRecorder rec;
    window.SetWindowServices(rec.Services());
    int accountOpened = 0;
    window.SetAccountWindowOpener([&] { ++accountOpened; });
    window.show();
    Settle();

    for (const TSidebarButton& b : kSidebarButtons) {
        auto* button = window.findChild<TDarkButton*>(b.Field);
        ASSERT_NE(button, nullptr) << b.Field;
        EXPECT_EQ(button->Hint(), QString::fromUtf8(b.Hint)) << b.Field;
        EXPECT_EQ(button->geometry(), QRect(11, b.Y, 50, 50)) << b.Field;
        EXPECT_TRUE(button->toolTip().isEmpty()) << "the platform's hint stays off: " << b.Field;
    }
    auto click = [&](const char* field) { emit window.findChild<TDarkButton*>(field)->clicked(); };

    // Track deletion: asked first; "no" changes nothing.
    auto* status = window.findChild<QLabel*>("FStatus");
    const QString before = status->text();
    click("FBtnClearTrack");
    ASSERT_EQ(rec.Questions.size(), 1u);
    EXPECT_EQ(rec.Questions[0], QString::fromUtf8("Supprimer définitivement le tracé réel du vol en cours ?"));
    EXPECT_EQ(status->text(), before);
    // Same click after the answer is switched to yes: this time the track is deleted and the
    // status says so.
    rec.Answer = true;
    click("FBtnClearTrack");
    EXPECT_EQ(status->text(), QString::fromUtf8("Tracé réel supprimé"));

    // The report: none yet, then the newest one.
    click("FBtnReport");
    ASSERT_EQ(rec.Messages.size(), 1u);
    EXPECT_EQ(rec.Messages[0], QString::fromUtf8("Aucun rapport de vol disponible."));
    // Once this report file exists, the report button opens it instead of showing the message.
    const std::string report = FlightsFolder() + "20260310_090000_K1_telemetry_report.html";
    std::ofstream(report) << "<html></html>";
    click("FBtnReport");
    ASSERT_EQ(rec.Opener.Opened.size(), 1u);
    EXPECT_EQ(rec.Opener.Opened[0], report);

    click("FBtnPilotMap");
    ASSERT_EQ(rec.Opener.Opened.size(), 2u);
    EXPECT_EQ(rec.Opener.Opened[1], FlightsFolder() + "pilot_world_map.html");

    click("FBtnFlightLog");
    ASSERT_EQ(rec.Dialogs.size(), 1u);
    EXPECT_EQ(rec.Dialogs[0], QString::fromUtf8("Carnet de vol - MSFS Vantrel"));

    click("FBtnAccount");
    // The account button calls the opener set above rather than running a dialog.
    EXPECT_EQ(accountOpened, 1);
    EXPECT_EQ(window.findChild<QLabel*>("FAccountStatus")->text(), QString::fromUtf8("NON IDENTIFIÉ"));

    // Without a loaded map page the page's buttons do nothing (and nothing breaks).
    click("FBtnDashboard");
    click("FBtnAeroLayers");
    click("FBtnPersonalize");

    click("FBtnSecondScreen");
    EXPECT_TRUE(window.SecondScreenMode());
    click("FBtnSecondScreen");
    EXPECT_FALSE(window.SecondScreenMode());
    // Still one message: the page buttons and the second-screen switch added none.
    EXPECT_EQ(rec.Messages.size(), 1u) << rec.Messages.back().toStdString();
    window.close();
}

// In second-screen mode the sidebar shrinks to 54 and the button moves onto the rail at
// (5,10,44,42). Leaving the mode puts it back in the 72-wide sidebar at (11,422,50,50), with the
// window's position and size unchanged. The mode is also saved in the companion settings.
TEST(Shell, SecondScreenModeRestoresTheWindowExactly)
{
    TFrmMain window;
    TRecorder rec;
    window.SetWindowServices(rec.Services());
    window.showNormal();
    window.move(120, 90);
    window.resize(1300, 760);
    Settle();
    // Taken after Settle, so the recorded frame includes the move and resize above.
    const QRect frame = window.frameGeometry();
    const QSize size = window.size();
    auto* button = window.findChild<TDarkButton*>("FBtnSecondScreen");
    auto* rail = window.findChild<TRoundRect*>("FSecondScreenRail");
    auto* topBar = window.findChild<QWidget*>("FTopBar");
    auto* sideBar = window.findChild<QWidget*>("FSideBar");

    window.SetSecondScreenMode(true);
    Settle();
    EXPECT_TRUE(rail->isVisible());
    EXPECT_FALSE(topBar->isVisible());
    EXPECT_EQ(sideBar->width(), 54);
    EXPECT_EQ(button->parentWidget(), rail);
    EXPECT_EQ(button->geometry(), QRect(5, 10, 44, 42));
    EXPECT_EQ(button->Hint(), QString::fromUtf8("Quitter le mode second écran"));
    EXPECT_TRUE(window.Companion().Settings().FPrefSecondScreen);

    window.SetSecondScreenMode(false);
    Settle();
    EXPECT_FALSE(rail->isVisible());
    EXPECT_TRUE(topBar->isVisible());
    EXPECT_EQ(sideBar->width(), 72);
    EXPECT_EQ(button->parentWidget(), sideBar);
    EXPECT_EQ(button->geometry(), QRect(11, 422, 50, 50));
    EXPECT_EQ(button->Hint(), QString::fromUtf8("Mode second écran"));
    EXPECT_FALSE(window.isMaximized());
    EXPECT_EQ(window.frameGeometry().topLeft(), frame.topLeft());
    EXPECT_EQ(window.size(), size);
    EXPECT_FALSE(window.Companion().Settings().FPrefSecondScreen);
    window.close();
}

// Blank text creates no popup. "Vol" at (100,200) opens 120×30 at 18 pixels right and below the
// point. Text of the same width at a new point leaves it where it is. Two hundred W's open 360
// wide at (318,318). Destroy removes the popup.
TEST(Shell, ToolTipSizesToItsTextAndDoesNotFollowTheMouse)
{
    TSidebarToolTip tip;
    tip.Show("   ", QPoint(10, 10));
    EXPECT_EQ(tip.Popup(), nullptr);
    tip.Show("Vol", QPoint(100, 200));
    ASSERT_NE(tip.Popup(), nullptr);
    EXPECT_TRUE(tip.Visible());
    EXPECT_EQ(tip.Popup()->geometry(), QRect(118, 218, 120, 30));
    tip.Show("VOL", QPoint(300, 300));
    EXPECT_EQ(tip.Popup()->pos(), QPoint(118, 218));
    const QString wide(200, QChar('W'));
    tip.Show(wide, QPoint(300, 300));
    EXPECT_EQ(tip.Popup()->geometry(), QRect(318, 318, 360, 30));
    tip.Hide();
    EXPECT_FALSE(tip.Visible());
    tip.Destroy();
    EXPECT_EQ(tip.Popup(), nullptr);
}

TEST(Shell, LogbookWindowShowsTheFiguresOfItsLogbook)
{
    const std::filesystem::path folder = g_dataDir / "logbook_fixture";
    std::filesystem::create_directories(folder);
    WriteLogbook(folder.string(), {LogLine(1, "LFPG", "EGLL", 200, -250, 80), LogLine(2, "EGLL", "EDDF", 350, -95, 90),
                                   "damaged;line", LogLine(3, "EDDF", "LFPG", 450, -610, 70)});
    TRecorder rec;
    // Trace: 200 + 350 + 450 gives 1000 NM. Of -250, -95 and -610, the one nearest zero, -95,
    // shows as the best landing. Three one-hour flights give 3h00. The damaged line is counted in
    // the flight total but builds no card.
    TFrmFlightLog log(nullptr, folder.string(), rec.Services());
    log.show();
    Settle();
    EXPECT_EQ(log.windowTitle(), QString::fromUtf8("Carnet de vol - MSFS Vantrel"));
    // Four data lines, three flights.
    EXPECT_TRUE(HasText(log, "4"));
    EXPECT_TRUE(HasText(log, "1000 NM"));
    EXPECT_TRUE(HasText(log, "-95 FPM"));
    EXPECT_TRUE(HasText(log, "3h00"));
    EXPECT_TRUE(HasText(log, QString::fromUtf8("EGLL → EDDF")));
    EXPECT_TRUE(HasText(log, "4 VOL(S)"));
    EXPECT_TRUE(HasText(log, "DUR"));
    EXPECT_TRUE(HasText(log, QString::fromUtf8("✈  A320neo")));
    EXPECT_EQ(log.findChild<QLabel*>("LevelLabel")->text(), "NIVEAU 2");
    EXPECT_EQ(log.findChild<QLabel*>("RankLabel")->text(), "CADET");
    EXPECT_EQ(log.BuiltCards(), 3);

    // Deleting the newest flight: asked, the line leaves, the window rebuilds.
    rec.Answer = true;
    // One delete button per built card, three in all.
    auto buttons = log.findChildren<QPushButton*>("BtnDelete");
    ASSERT_EQ(buttons.size(), 3);
    // The cards are newest first: the first delete button is flight 3's.
    emit buttons[0]->clicked();
    Settle();
    ASSERT_EQ(rec.Questions.size(), 1u);
    EXPECT_TRUE(rec.Questions[0].contains(QString::fromUtf8("EDDF  →  LFPG   ·   VT3")));
    EXPECT_EQ(log.BuiltCards(), 2);
    EXPECT_TRUE(HasText(log, "3 VOL(S)"));
    // Read back from disk: the K3 line is gone, and the damaged line stays word for word with its
    // CRLF.
    std::ifstream in(folder / "flight_history.csv", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text.find("\"K3\""), std::string::npos);
    EXPECT_NE(text.find("damaged;line\r\n"), std::string::npos);

    // The missing report's message, not an error.
    auto reports = log.findChildren<QPushButton*>("BtnReport");
    ASSERT_FALSE(reports.isEmpty());
    EXPECT_FALSE(reports[0]->isEnabled());
    EXPECT_EQ(reports[0]->text(), QString::fromUtf8("📊  INDISPONIBLE"));
}

// Without a logbook file the window shows that no flight is recorded. An empty file, a header
// alone, a bare byte-order mark with broken quotes, and a departure holding a quote and a
// semicolon all still open at level 1.
TEST(Shell, LogbookWindowOnBadFilesAndALongLogbook)
{
    const std::filesystem::path folder = g_dataDir / "logbook_bad";
    std::filesystem::create_directories(folder);
    TRecorder rec;
    {
        TFrmFlightLog log(nullptr, folder.string(), rec.Services());
        EXPECT_TRUE(HasText(log, QString::fromUtf8("AUCUN VOL ENREGISTRÉ")));
    }
    for (const std::string& content : {std::string(), std::string(kHeader), std::string("\xEF\xBB\xBF;;\"\r\n\"x"),
                                       std::string(kHeader) + "\r\n" + LogLine(1, "A\";B", "C", 1, -1, 1)}) {
        std::ofstream(folder / "flight_history.csv", std::ios::binary) << content;
        TFrmFlightLog log(nullptr, folder.string(), rec.Services());
        EXPECT_TRUE(HasText(log, "NIVEAU 1")) << content;
    }
    // With 2000 flights the total shows all of them, but fewer cards are built at first.
    // BuildMoreCards(100) adds exactly 100 more.
    std::vector<std::string> lines;
    for (int i = 0; i < 2000; ++i)
        lines.push_back(LogLine(i, "LFPG", "EGLL", 100 + i % 50, -100 - i % 400, 60 + i % 40));
    WriteLogbook(folder.string(), lines);
    TFrmFlightLog log(nullptr, folder.string(), rec.Services());
    EXPECT_TRUE(HasText(log, "2000 VOL(S)"));
    EXPECT_LT(log.BuiltCards(), 2000);
    const int first = log.BuiltCards();
    log.BuildMoreCards(100);
    EXPECT_EQ(log.BuiltCards(), first + 100);
}

} // namespace

// VANTREL_SIM_CLOCK is forced to real, overwriting any given value. The offscreen platform is used
// only if none is already chosen.
int main(int argc, char** argv)
{
    g_dataDir = vantrel::apptest::MakeDataFolder("vantrel_shell_");
    setenv("VANTREL_SIM_CLOCK", "real", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return vantrel::apptest::RunWindowTests(argc, argv, g_dataDir);
}
