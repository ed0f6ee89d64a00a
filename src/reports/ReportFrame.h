#pragma once
// What the five report pages share: the document frame, the dark style sheet, header and footer,
// the safe embedding of data, number texts as the page would write them, and the one-piece write.
//
// Data never travels inside script source: it is embedded as JSON in a <script type="application/json">
// block with "<", ">" and "&" escaped, and the page scripts put texts into the page with textContent.
// Whatever an aircraft title or airport name holds, it cannot end the script element, open a template
// expression or add markup.

#include "util/JsonWriter.h"

#include <string>
#include <string_view>

namespace vantrel {

// Leaflet 1.9.4 from a public CDN, pinned by its integrity hash so that a changed file is refused.
inline constexpr const char* kLeafletCssUrl = "https://unpkg.com/leaflet@1.9.4/dist/leaflet.css";
inline constexpr const char* kLeafletCssIntegrity = "sha256-p4NxAoJBhIIN+hmNHrzRCf9tD/miZyoHS5obTRR9BMY=";
inline constexpr const char* kLeafletJsUrl = "https://unpkg.com/leaflet@1.9.4/dist/leaflet.js";
inline constexpr const char* kLeafletJsIntegrity = "sha256-20nQCchB9co0qIjJZRGuk2/Z9VM+kNiyxNV1lvTlZBo=";
inline constexpr const char* kOpenTopoMapTiles = "https://{s}.tile.opentopomap.org/{z}/{x}/{y}.png";

// "&", "<", ">", double and single quote as entities: safe in text and in quoted attributes.
std::string HtmlEscape(std::string_view text);

// Compact JSON that may sit inside a script element: "<", ">" and "&" written as \u escapes.
std::string ScriptSafeJson(const TJson& value);
// <script type="application/json" id="id">json</script>
void AppendDataBlock(std::string& html, std::string_view id, const TJson& value);

// Numbers as the page script writes them: Math.round (halves towards +infinity) and toFixed (halves
// away from zero), so the texts match what a browser would have shown.
double JsRound(double value);
std::string JsRoundText(double value);
std::string JsFixed(double value, int decimals);
// A rounded number with French digit grouping ("12 345", narrow no-break space).
std::string FrenchGroupedInt(double value);

// Verdict of a global score: "EXCELLENT" (>= 90), "TRÈS BON" (>= 80), "BON" (>= 70), "MOYEN" (>= 60),
// otherwise "À AMÉLIORER".
const char* ScoreVerdict(double score);

struct TReportHead {
    std::string FPageTitle;
    bool FLiveRefresh = false; // reload every 5 s
    bool FLeaflet = false;     // Leaflet style sheet
    std::string FExtraCss;
};
// "<!doctype html>" up to and including the opening <body>.
void AppendDocumentStart(std::string& html, const TReportHead& head);
// The sticky header: icon, kicker, title (already escaped), and the badge (markup, already escaped).
void AppendReportHeader(std::string& html, std::string_view icon, std::string_view titleHtml,
                        std::string_view badgeHtml);
void AppendReportFooter(std::string& html, std::string_view text);
// A <script> with code (a fixed text of ours, never data).
void AppendScript(std::string& html, std::string_view code);
// The script helpers every page uses: data(id) reads a data block, el(tag, cls, text) builds an
// element with its text, loadLeaflet(onReady, onFail) loads the map library.
std::string_view ReportScriptHelpers();

// Writes the page, UTF-8 with a byte-order mark, in one piece. Raises EVantrelError when it cannot.
void WriteReportPage(const std::string& path, const std::string& html);

} // namespace vantrel
