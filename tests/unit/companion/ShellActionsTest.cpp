// The main window's sidebar decisions and its report actions, without a window.

#include "companion/ShellActions.h"
#include "companion/WindowPlacement.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

using namespace vantrel;
using vantrel::test::TTempFolder;

namespace {

// Stands in for the platform opener. It records each path in call order and always reports
// success, so tests can check what would have been opened.
class TRecordingOpener final : public IDocumentOpener {
public:
    bool OpenDocument(const std::string& path) override
    {
        Opened.push_back(path);
        return true;
    }
    std::vector<std::string> Opened;
};

void Touch(const std::string& path, int secondsAgo)
{
    // Writes one byte, then sets the modification time that many seconds in the past, so which
    // report counts as newest does not depend on write timing.
    std::ofstream(path) << "x";
    std::filesystem::last_write_time(path,
                                     std::filesystem::file_time_type::clock::now() - std::chrono::seconds(secondsAgo));
}

} // namespace

TEST(Sidebar, TenButtonsTopToBottomWithTheirHints)
{
    ASSERT_EQ(std::size(kSidebarButtons), 10u);
    std::set<ESidebarAction> actions;
    for (std::size_t i = 0; i < std::size(kSidebarButtons); ++i) {
        // Buttons sit 58 apart starting at 16: the first at 16, the tenth at 16 + 9 × 58 = 538.
        EXPECT_EQ(kSidebarButtons[i].Y, 16 + int(i) * 58) << kSidebarButtons[i].Field;
        actions.insert(kSidebarButtons[i].Action);
    }
    EXPECT_EQ(actions.size(), 10u);
    EXPECT_STREQ(kSidebarButtons[0].Hint, "Supprimer le tracé de mon vol");
    EXPECT_STREQ(kSidebarButtons[9].Hint, "Compte Vantrel : identification / création de compte");
    EXPECT_STREQ(kSidebarButtons[5].PageCall, "toggleLiveFlightDashboard();");
    EXPECT_STREQ(kSidebarButtons[8].PageCall, "togglePersonalizationPanel();");
}

TEST(Sidebar, ToolTipWidthAndStillness)
{
    const struct {
        int measured, width;
    } cases[] = {{0, 120}, {95, 120}, {96, 120}, {97, 121}, {200, 224}, {336, 360}, {337, 360}, {900, 360}};
    for (const auto& c : cases)
        EXPECT_EQ(SidebarToolTipWidth(c.measured), c.width) << c.measured;
    // A shown tip whose text differs only in letter case counts as unchanged. A hidden tip or a
    // different text does not.
    EXPECT_TRUE(SidebarToolTipUnchanged(true, "Carnet de vol", "CARNET DE VOL"));
    EXPECT_FALSE(SidebarToolTipUnchanged(false, "Carnet de vol", "Carnet de vol"));
    EXPECT_FALSE(SidebarToolTipUnchanged(true, "Carnet de vol", "Carnet de vols"));
}

TEST(Sidebar, AccountCard)
{
    const TAccountStatusLook anonymous = AccountStatusLook(false, "ignored", "ignored");
    EXPECT_EQ(anonymous.Text, "NON IDENTIFIÉ");
    EXPECT_EQ(anonymous.TextColour, 0xFFE94B5Fu);
    EXPECT_EQ(anonymous.DotColour, 0xFFE94B5Fu);
    EXPECT_EQ(anonymous.Hint, "Aucun compte Vantrel identifié");
    EXPECT_EQ(anonymous.ButtonHint, "Compte Vantrel : identification / création de compte");
    // When identified with a blank first text, the second text, trimmed, becomes the card text and
    // part of the button hint.
    const TAccountStatusLook named = AccountStatusLook(true, "  ", " pilot@example.org ");
    EXPECT_EQ(named.Text, "pilot@example.org");
    EXPECT_EQ(named.DotColour, 0xFF26E86Au);
    EXPECT_EQ(named.ButtonHint, "Compte Vantrel : pilot@example.org");
}

TEST(Sidebar, LatestReportIsTheNewestFinishedOne)
{
    TTempFolder dir;
    TRecordingOpener opener;
    EXPECT_EQ(OpenLatestReport(opener, "", dir.Path()), "Aucun rapport de vol disponible.");
    Touch(dir.File("a_telemetry_report.html"), 300);
    Touch(dir.File("b_telemetry_report.html"), 100);
    // These files are newer, but their names do not end in _telemetry_report.html, so
    // LatestFlightReport passes over them.
    Touch(dir.File("KEY_LIVE_report.html"), 1);
    Touch(dir.File("c_report.htm"), 1);
    Touch(dir.File("c_debrief.html"), 1);
    EXPECT_EQ(LatestFlightReport(dir.Path()), dir.File("b_telemetry_report.html"));
    EXPECT_EQ(OpenLatestReport(opener, "", dir.Path()), "");
    // A flight in progress: its live report first.
    EXPECT_EQ(OpenLatestReport(opener, dir.File("KEY_LIVE_report.html"), dir.Path()), "");
    // A live report that is not there falls back to the newest.
    EXPECT_EQ(OpenLatestReport(opener, dir.File("GONE_LIVE_report.html"), dir.Path()), "");
    // Three opens happen. The first is the newest finished report. The second is the live report
    // that exists. The third is the newest report again, because the named live report is absent.
    EXPECT_EQ(opener.Opened,
              (std::vector<std::string>{dir.File("b_telemetry_report.html"), dir.File("KEY_LIVE_report.html"),
                                        dir.File("b_telemetry_report.html")}));
}

TEST(Sidebar, PilotWorldMapOpensTheGeneratedPage)
{
    TTempFolder dir;
    TRecordingOpener opener;
    // An existing folder, even an empty one, gets the page written into it and opened once. A
    // folder that does not exist gives the message instead.
    EXPECT_EQ(OpenPilotWorldMap(opener, dir.Path()), "");
    ASSERT_EQ(opener.Opened.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(dir.File("pilot_world_map.html")));
    EXPECT_EQ(OpenPilotWorldMap(opener, dir.File("absent")), "Aucun vol cartographiable pour le moment.");
}

TEST(WindowPlacement, LandsOnAScreen)
{
    // A 1920 by 1040 screen at the origin and a 1280 by 1024 screen to its right, ending at x =
    // 3200.
    const std::vector<TScreenArea> screens = {{0, 0, 1920, 1040}, {1920, 0, 1280, 1024}};
    // A window off every screen at 5000, 3000 is pulled to the first screen's right and bottom
    // edges: 1920 - 800 = 1120 and 1040 - 600 = 440. One reaching x = 3600 is pushed back to 3200
    // - 800 = 2400. One too big for its screen takes the screen's whole area.
    const struct {
        const char* name;
        TWindowGeometry wanted, placed;
    } cases[] = {
        {"inside the first screen stays", {100, 80, 1600, 900}, {100, 80, 1600, 900}},
        {"inside the second screen stays", {2000, 50, 1000, 800}, {2000, 50, 1000, 800}},
        {"default size larger than the screen", {100, 80, 1920, 1080}, {0, 0, 1920, 1040}},
        {"on a screen since removed", {5000, 3000, 800, 600}, {1120, 440, 800, 600}},
        {"mostly on the second screen", {2800, 100, 800, 600}, {2400, 100, 800, 600}},
        {"above the top", {300, -200, 800, 600}, {300, 0, 800, 600}},
    };
    for (const auto& c : cases) {
        const TWindowGeometry g = PlaceOnScreens(c.wanted, screens);
        EXPECT_EQ(std::vector<double>({g.Left, g.Top, g.Width, g.Height}),
                  std::vector<double>({c.placed.Left, c.placed.Top, c.placed.Width, c.placed.Height}))
            << c.name;
    }
    // With no screens, the wanted geometry comes back unchanged.
    const TWindowGeometry none = PlaceOnScreens({-50, -50, 100, 100}, {});
    EXPECT_EQ(none.Left, -50);
}
