/*
 * Feeds markup-like and script-like texts into each report page and checks that they appear only
 * as data or escaped text. ExpectOnlyOurMarkup counts script tags and looks for the injected
 * markup in a built page. The tests run it over the flight report, debrief, comparison and
 * statistics pages, and run a lighter count over the world map. ScriptSafeJson and HtmlEscape are
 * also checked on their own.
 */
#include "ReportTestData.h"

#include "reports/FlightCompareGenerator.h"
#include "reports/FlightDebriefGenerator.h"
#include "reports/FlightReportGenerator.h"
#include "reports/PilotStatsGenerator.h"
#include "reports/PilotWorldMap.h"
#include "reports/ReportFrame.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;

namespace {

// Placed raw, each text would open or close a tag, a comment, a template expression or a string.
const char* const kHostile[] = {"</script><script>alert(1)</script>", "${alert(1)}", "`x`",  "\"q\" 'q'",
                                "<b onmouseover=alert(1)>x</b>",      "a\\`${b}\\",  "<!--", "&lt;"};

// Restarts one byte after each match, so overlapping matches are counted too.
std::size_t Count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1))
        ++n;
    return n;
}

// Every script element is one of ours; data never opens or closes one and never brings markup.
void ExpectOnlyOurMarkup(const std::string& page, std::size_t scripts)
{
    // The page must hold exactly the given number of script elements.
    EXPECT_EQ(Count(page, "<script"), scripts);
    EXPECT_EQ(Count(page, "</script>"), scripts);
    EXPECT_EQ(Count(page, "<b onmouseover"), 0u);
    EXPECT_EQ(Count(page, "<!--"), 0u);
    // The data block itself carries no backtick: texts from the files reach the page without them.
    const std::size_t data = page.find("type=\"application/json\"");
    ASSERT_NE(data, std::string::npos);
    // The data block runs from its type attribute to the next closing script tag.
    EXPECT_EQ(page.substr(data, page.find("</script>", data) - data).find('`'), std::string::npos);
}

} // namespace

TEST(SafeEmbedding, ScriptJsonEscapesMarkupCharacters)
{
    const std::string json = ScriptSafeJson(TJson{{"t", "</script><b>&"}});
    EXPECT_EQ(json, "{\"t\":\"\\u003c/script\\u003e\\u003cb\\u003e\\u0026\"}");
    EXPECT_EQ(TJson::parse(json)["t"], "</script><b>&");
    // All five characters are mapped, the single quote to a numeric reference.
    EXPECT_EQ(HtmlEscape("<a href=\"x\">'&'</a>"), "&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;");
}

TEST(SafeEmbedding, HostileTextsInEveryPage)
{
    for (const char* bad : kHostile) {
        SCOPED_TRACE(bad);
        TSample s;
        s.FPhase = bad;
        // The second sample line ends with a stray backtick, which must not reach the data block.
        const std::string telemetry = std::string(kTelHeader) + "\n" + Line(s) + "\n" + Line(s) + "`\n";
        ExpectOnlyOurMarkup(BuildFlightReportPage({bad, telemetry, true}), 3);
        TFlightDebriefInput in;
        in.FTitle = in.FDuration = in.FRunway = bad;
        in.FTelemetryText = telemetry;
        ExpectOnlyOurMarkup(BuildFlightDebriefPage(in), 3);
        // Texts typed into the page keep their characters, as text.
        EXPECT_NE(
            BuildFlightDebriefPage(in).find("<h1 class=\"title\" style=\"margin:0\">" + HtmlEscape(bad) + "</h1>"),
            std::string::npos);
        TLogLine l;
        l.FFlight = l.FDep = l.FArr = l.FAircraft = l.FDepCountry = l.FRunway = l.FDate = bad;
        const std::string logbook = std::string(kLogHeader) + "\r\n" + Line(l) + "\r\n";
        ExpectOnlyOurMarkup(BuildFlightComparisonPage(logbook), 3);
        ExpectOnlyOurMarkup(BuildPilotStatsPage(logbook), 3);
        TWorldMapData d;
        // Two telemetry lines with a latitude and longitude each are enough to draw a route.
        AddWorldMapFlight(d, bad, bad, "B", bad, bad, bad, 1, std::string(kTelHeader) + "\nt;P;1;1\nt;P;2;2\n");
        const std::string map = BuildPilotWorldMapPage(d);
        // The map is checked only for its script count and for the absence of the injected markup.
        EXPECT_EQ(Count(map, "<script"), 3u);
        EXPECT_EQ(Count(map, "<b onmouseover"), 0u);
    }
}

TEST(SafeEmbedding, OrdinaryTitleShownUnchanged)
{
    // The arrow and the middle dots are left as they are; only markup characters are escaped.
    const std::string page = BuildFlightReportPage({"LFPG → EGLL · AFR1234", kTelHeader, false});
    EXPECT_NE(page.find(">LFPG → EGLL · AFR1234</h1>"), std::string::npos);
    EXPECT_NE(BuildFlightReportPage({"<b>", kTelHeader, false}).find(">&lt;b&gt;</h1>"), std::string::npos);
}
