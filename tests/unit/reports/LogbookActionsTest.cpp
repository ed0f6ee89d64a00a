// The logbook window's actions on a real flights folder, documents recorded instead of opened.

#include "reports/LogbookActions.h"

#include "ReportTestData.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

using namespace vantrel;
using namespace vantrel::test;

namespace {

// Records each path it is asked to open and reports success, so the actions carry on as if the
// document had opened and tests can check what would have been shown.
class TRecordingOpener final : public IDocumentOpener {
public:
    bool OpenDocument(const std::string& path) override
    {
        Opened.push_back(path);
        return true;
    }
    std::vector<std::string> Opened;
};

TLogLine Flight(const char* key, const char* landing)
{
    TLogLine l;
    l.FKey = key;
    l.FLanding = landing;
    return l;
}

void Touch(const std::string& path, const std::string& text = "x")
{
    // Creates or truncates the file; the temporary stream is flushed and closed at the end of the
    // statement.
    std::ofstream(path) << text;
}

std::string Telemetry()
{
    // Five default samples one second apart, 08:00:00 to 08:00:04, with CRLF line ends.
    std::string t = std::string(kTelHeader) + "\r\n";
    TSample s;
    for (int i = 0; i < 5; ++i) {
        s.FTime = "2026-03-10 08:00:0" + std::to_string(i);
        t += Line(s) + "\r\n";
    }
    return t;
}

struct TFixture {
    TScratch dir;
    TRecordingOpener opener;
    // actions is declared after dir and opener because members are built in declaration order, and
    // it needs the folder path and an opener that already exists.
    TLogbookActions actions{dir.Path(), opener};
    std::string lines[3] = {Line(Flight("KA", "2026-03-10 09:00:00")), Line(Flight("KB", "2026-03-11 10:30:00")),
                            Line(Flight("KC", "2026-03-12 11:45:00"))};
    void Write()
    {
        // A logbook with a BOM, the header and three flights landing on three different days.
        ReplaceFileContent(dir.File("flight_history.csv"), "\xEF\xBB\xBF" + std::string(kLogHeader) + "\r\n" +
                                                               lines[0] + "\r\n" + lines[1] + "\r\n" + lines[2] +
                                                               "\r\n");
    }
};

} // namespace

TEST(LogbookActions, DeleteRemovesTheLineAndThatFlightsFilesOnly)
{
    TFixture f;
    f.Write();
    // Four files per flight, named by landing stamp and key.
    for (const char* base : {"20260310_090000_KA", "20260311_103000_KB", "20260312_114500_KC"})
        for (const char* suffix : {".json", "_telemetry.csv", "_telemetry_report.html", "_debrief.html"})
            Touch(f.dir.File(std::string(base) + suffix));
    const TLogbookView view = f.actions.ReadView();
    ASSERT_EQ(view.FCards.size(), 3u);
    ASSERT_EQ(view.FCards[1].FFlight.FKey, "KB");
    // Cards are ordered newest landing first (KC, KB, KA), so index 1 is KB.
    f.actions.DeleteFlight(view.FCards[1]);

    const TLogbookView afterView = f.actions.ReadView();
    ASSERT_EQ(afterView.FCards.size(), 2u);
    // After the delete, KC and KA remain in that order, and only KB's four files are gone from the
    // folder.
    EXPECT_EQ(afterView.FCards[0].FLine, f.lines[2]);
    EXPECT_EQ(afterView.FCards[1].FLine, f.lines[0]);
    EXPECT_EQ(f.dir.Listing(), "20260310_090000_KA.json;20260310_090000_KA_debrief.html;"
                               "20260310_090000_KA_telemetry.csv;20260310_090000_KA_telemetry_report.html;"
                               "20260312_114500_KC.json;20260312_114500_KC_debrief.html;"
                               "20260312_114500_KC_telemetry.csv;20260312_114500_KC_telemetry_report.html;"
                               "flight_history.csv;");
}

TEST(LogbookActions, AFieldNamingAnotherFolderReachesNoFile)
{
    TFixture f;
    f.lines[1] = Line(Flight("../../victim", "2026-03-11 10:30:00"));
    f.Write();
    // The path the crafted key would reach for the summary file, one level above the scratch
    // folder.
    const std::string outside = f.dir.File("../victim.json");
    const TLogbookView view = f.actions.ReadView();
    ASSERT_EQ(view.FCards[1].FFlight.FKey, "../../victim");
    // The key climbs out of the folder, so no report counts as available and opening returns the
    // error message instead of a file.
    EXPECT_FALSE(f.actions.ReportAvailable(view.FCards[1].FFlight));
    EXPECT_NE(f.actions.OpenReport(view.FCards[1].FFlight).find("Impossible d'ouvrir ou de régénérer le rapport : "),
              std::string::npos);
    // The line still leaves the logbook; nothing outside the folder is looked at.
    f.actions.DeleteFlight(view.FCards[1]);
    EXPECT_EQ(f.actions.ReadView().FCards.size(), 2u);
    // Deleting the line created nothing there, and no document was opened.
    EXPECT_FALSE(std::filesystem::exists(outside));
    EXPECT_TRUE(f.opener.Opened.empty());
}

TEST(LogbookActions, ReportAndDebriefFromTheTelemetryOrTheirMessages)
{
    TFixture f;
    f.Write();
    const TLogbookView view = f.actions.ReadView();
    // The newest card, KC.
    const TLogbookFlight& kc = view.FCards[0].FFlight;
    // Nothing left on this computer.
    EXPECT_FALSE(f.actions.DebriefAvailable(kc));
    EXPECT_FALSE(f.actions.ReportAvailable(kc));
    // With no file left for the flight, the report and the debrief give different messages, and
    // nothing is opened.
    EXPECT_EQ(f.actions.OpenReport(kc), "Les données de ce vol ne sont plus disponibles sur cet ordinateur.");
    EXPECT_EQ(f.actions.OpenDebrief(kc), "La télémétrie de ce vol n'est plus disponible sur cet ordinateur.");
    // Only the telemetry left (report deleted by hand): both regenerate and open.
    Touch(f.dir.File("20260312_114500_KC_telemetry.csv"), Telemetry());
    EXPECT_TRUE(f.actions.ReportAvailable(kc));
    EXPECT_EQ(f.actions.OpenReport(kc), "");
    EXPECT_EQ(f.actions.OpenDebrief(kc), "");
    // Both open in call order, report then debrief, each written next to the telemetry; an empty
    // message means success.
    ASSERT_EQ(f.opener.Opened.size(), 2u);
    EXPECT_EQ(f.opener.Opened[0], f.dir.Path() + "/20260312_114500_KC_telemetry_report.html");
    EXPECT_EQ(f.opener.Opened[1], f.dir.Path() + "/20260312_114500_KC_debrief.html");
    EXPECT_TRUE(std::filesystem::exists(f.opener.Opened[0]));
}

TEST(LogbookActions, HeaderActions)
{
    TFixture f;
    // With no flight_history.csv at all, every header action gives the same message.
    EXPECT_EQ(f.actions.OpenComparison(), "Aucun historique de vol disponible.");
    EXPECT_EQ(f.actions.OpenStatistics(), "Aucun historique de vol disponible.");
    EXPECT_EQ(f.actions.OpenWorldMap(), "Aucun historique de vol disponible.");
    // A logbook holding only a blank line gives a message per action; the world map is not checked
    // at this point.
    Touch(f.dir.File("flight_history.csv"), " \r\n");
    EXPECT_EQ(f.actions.OpenComparison(), "Aucun vol disponible pour la comparaison.");
    EXPECT_EQ(f.actions.OpenStatistics(), "Aucune donnée disponible pour les statistiques.");
    f.Write();
    EXPECT_EQ(f.actions.OpenComparison(), "");
    EXPECT_EQ(f.actions.OpenStatistics(), "");
    EXPECT_EQ(f.actions.OpenWorldMap(), "");
    // With three flights, each action opens its page in the flights folder, in call order.
    ASSERT_EQ(f.opener.Opened.size(), 3u);
    EXPECT_EQ(f.opener.Opened[0], f.dir.Path() + "/flight_comparison.html");
    EXPECT_EQ(f.opener.Opened[1], f.dir.Path() + "/pilot_advanced_stats.html");
    EXPECT_EQ(f.opener.Opened[2], f.dir.Path() + "/pilot_world_map.html");
}
