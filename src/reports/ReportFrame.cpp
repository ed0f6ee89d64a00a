/*
 * Provides the shared building blocks of the report pages. These cover escaping text for HTML and
 * for JSON inside script blocks, and number formatting that follows JavaScript's Math.round and
 * toFixed. They also supply a score verdict, the page head with base CSS, the header, footer and
 * script wrappers, the script helpers and the final write. A page is built by appending to one
 * string: AppendDocumentStart first, then content and scripts. The caller then closes body and
 * html, and WriteReportPage stores the result.
 */
#include "reports/ReportFrame.h"

#include "platform/TextFile.h"
#include "util/Errors.h"

#include <cmath>
#include <cstdio>

namespace vantrel {

// Works byte by byte; UTF-8 sequences pass unchanged because none of their bytes is an ASCII
// character. Escaping both quote kinds makes the result fit inside attribute values as well as
// text.
std::string HtmlEscape(std::string_view text)
{
    std::string r;
    r.reserve(text.size() + 16);
    for (char c : text) {
        switch (c) {
        case '&':
            r += "&amp;";
            break;
        case '<':
            r += "&lt;";
            break;
        case '>':
            r += "&gt;";
            break;
        case '"':
            r += "&quot;";
            break;
        case '\'':
            r += "&#39;";
            break;
        default:
            r.push_back(c);
        }
    }
    return r;
}

// This way a value holding "</script>" cannot close the surrounding block, which both
// AppendDataBlock and the hand-written world data rely on.
std::string ScriptSafeJson(const TJson& value)
{
    const std::string json = WriteCompactJson(value);
    std::string r;
    r.reserve(json.size() + 64);
    // These characters only occur inside JSON strings, where the \u form means the same.
    for (char c : json) {
        switch (c) {
        case '<':
            r += "\\u003c";
            break;
        case '>':
            r += "\\u003e";
            break;
        case '&':
            r += "\\u0026";
            break;
        default:
            r.push_back(c);
        }
    }
    return r;
}

void AppendDataBlock(std::string& html, std::string_view id, const TJson& value)
{
    html += "<script type=\"application/json\" id=\"";
    html += id;
    html += "\">";
    html += ScriptSafeJson(value);
    html += "</script>\n";
}

// Follows Math.round, where halves go toward plus infinity: 2.5 gives 3 and -2.5 gives -2 through
// floor(-2.0). The correction catches values just below one half, where adding 0.5 rounds up in
// double arithmetic. NaN and infinities come back unchanged.
double JsRound(double value)
{
    if (!std::isfinite(value))
        return value;
    const double r = std::floor(value + 0.5);
    // Math.round(0.49999999999999994) is 0, not 1.
    return (r - value > 0.5) ? r - 1 : r;
}

std::string JsRoundText(double value)
{
    const double r = JsRound(value);
    // Any non-finite value, infinities included, is printed as "NaN".
    if (!std::isfinite(r))
        return "NaN";
    char buf[32];
    // A zero result is printed as "0", never "-0".
    std::snprintf(buf, sizeof buf, "%.0f", r == 0 ? 0.0 : r);
    return buf;
}

// Rounds the magnitude half away from zero, then restores the sign. JsFixed(1.25, 1) scales to
// 12.5, rounds to 13 and prints "1.3". JsFixed(-0.004, 2) scales to 0.4, rounds to 0 and gives
// "-0.00".
std::string JsFixed(double value, int decimals)
{
    if (!std::isfinite(value))
        return "NaN";
    // The product of a double and a small power of ten is exact in long double, so the tie test is too.
    long double scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    const bool negative = value < 0;
    const long double scaled = std::fabs(static_cast<long double>(value)) * scale;
    long double n = std::floor(scaled);
    if (scaled - n >= 0.5L)
        n += 1;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*Lf", decimals, n / scale);
    std::string r = buf;
    // As toFixed: any negative value keeps its sign, even when it rounds to zero.
    if (negative)
        r.insert(r.begin(), '-');
    return r;
}

// Rounds as JsRoundText does, then puts a narrow no-break space before each group of three digits
// counted from the right: 1234567 gives "1 234 567", and 999 gets no separator. "NaN" passes
// through unchanged.
std::string FrenchGroupedInt(double value)
{
    std::string digits = JsRoundText(value);
    std::string sign;
    if (!digits.empty() && digits[0] == '-') {
        sign = "-";
        digits.erase(0, 1);
    }
    std::string r;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            r += "\u202F";
        r.push_back(digits[std::size_t(i)]);
    }
    return sign + r;
}

// Each threshold is an inclusive lower bound: 89.99 gives TRÈS BON and 90 gives EXCELLENT. NaN
// fails every test and falls through to À AMÉLIORER.
const char* ScoreVerdict(double score)
{
    if (score >= 90)
        return "EXCELLENT";
    if (score >= 80)
        return "TRÈS BON";
    if (score >= 70)
        return "BON";
    if (score >= 60)
        return "MOYEN";
    return "À AMÉLIORER";
}

namespace {

const char kBaseCss[] = R"CSS(
*{box-sizing:border-box}
html,body{margin:0;padding:0}
body{min-height:100vh;background:#020a10 radial-gradient(ellipse at 25% -10%,#0d3350 0%,#06182a 38%,#020a10 78%) fixed;color:#eaf7ff;font-family:"Segoe UI",Arial,sans-serif;font-size:14px;line-height:1.35}
.top{position:sticky;top:0;z-index:1000;display:flex;align-items:center;gap:14px;padding:12px 24px;background:rgba(2,13,22,.93);border-bottom:1px solid #145b80;box-shadow:0 6px 24px rgba(0,0,0,.45)}
.top .icon{flex:none;width:46px;height:46px;border-radius:13px;display:flex;align-items:center;justify-content:center;font-size:24px;color:#58dfff;background:rgba(88,223,255,.10);border:1px solid #1b6f98}
.top .heading{min-width:0}
.kicker{font-size:11px;font-weight:700;letter-spacing:.18em;color:#6f9bb6}
.title{font-size:21px;font-weight:700;letter-spacing:.02em;color:#eaf7ff;overflow-wrap:anywhere}
.badge{margin-left:auto;flex:none;display:flex;align-items:center;gap:8px;padding:7px 13px;border-radius:999px;border:1px solid #1b6f98;background:rgba(4,28,42,.9);font-size:11px;font-weight:700;letter-spacing:.12em;color:#bfe9ff}
.dot{width:9px;height:9px;border-radius:50%;display:inline-block}
.dot.green{background:#54e59a;box-shadow:0 0 8px #54e59a}
.dot.cyan{background:#58dfff;box-shadow:0 0 8px #58dfff}
main{max-width:1520px;margin:0 auto;padding:18px 24px 8px;display:grid;gap:16px}
.card{background:rgba(4,24,36,.95);border:1px solid #145b80;border-radius:13px;padding:14px 16px;box-shadow:0 8px 26px rgba(0,0,0,.30);min-width:0}
.card-head{display:flex;align-items:baseline;justify-content:space-between;gap:12px;margin-bottom:10px}
.label,.card-head h2{margin:0;font-size:12px;font-weight:700;letter-spacing:.13em;text-transform:uppercase;color:#8fb3c8}
.note{font-size:11px;color:#6f93a8}
.good{color:#54e59a}.warn{color:#ffc857}.bad{color:#ff6b6b}.accent{color:#58dfff}
.grid2{display:grid;grid-template-columns:1fr 1fr;gap:16px}
.grid3{display:grid;grid-template-columns:1fr 1fr 1fr;gap:16px}
.kpi{background:rgba(4,26,40,.96);border:1px solid #145b80;border-radius:13px;padding:12px 14px;min-width:0}
.kpi .value{font-size:24px;font-weight:700;color:#58dfff;margin:6px 0 2px;white-space:nowrap;overflow:hidden;text-overflow:ellipsis}
.kpi .unit{font-size:13px;color:#8fb3c8;font-weight:600;margin-left:4px}
canvas{display:block;width:100%;height:auto;background:rgba(1,12,20,.55);border-radius:9px}
.legend{display:flex;flex-wrap:wrap;gap:14px;margin-top:8px;font-size:11px;color:#a9c9db}
.legend i{display:inline-block;width:14px;height:3px;border-radius:2px;margin-right:6px;vertical-align:middle}
.empty{color:#6f93a8;font-size:13px;padding:8px 0}
footer{max-width:1520px;margin:0 auto;padding:10px 24px 22px;font-size:11px;color:#5f8399;text-align:center}
@media (max-width:1050px){.grid2,.grid3{grid-template-columns:1fr}}
@media (max-width:650px){main{padding:12px}.top{padding:10px 12px}.title{font-size:17px}.badge{display:none}}
)CSS";

// data returns null when the element is missing. loadLeaflet calls onReady at once if L already
// exists. Otherwise it injects the script with its integrity hash and calls onFail on a load error
// or when L is still absent after loading.
const char kHelpers[] = R"JS(
function data(id){var e=document.getElementById(id);return e?JSON.parse(e.textContent):null;}
function el(tag,cls,text){var e=document.createElement(tag);if(cls)e.className=cls;if(text!==undefined&&text!==null)e.textContent=String(text);return e;}
// Canvas text in CSS pixels, whatever the drawing size of the canvas.
function font(cv,px,bold){var k=cv.clientWidth?cv.width/cv.clientWidth:1;return (bold?'bold ':'')+Math.round(px*k)+'px "Segoe UI",Arial,sans-serif';}
function fin(v){return typeof v==='number'&&isFinite(v);}
function loadLeaflet(onReady,onFail){
  if(window.L){onReady();return;}
  var s=document.createElement('script');
  s.src=LEAFLET_JS;s.integrity=LEAFLET_SRI;s.crossOrigin='anonymous';
  s.onload=function(){if(window.L)onReady();else onFail();};
  s.onerror=onFail;
  document.head.appendChild(s);
}
)JS";

} // namespace

// Built once on the first call; the returned view points into the static string and stays valid
// for the rest of the program. The URL constants are declared ahead of the helpers so that later
// scripts can read them.
std::string_view ReportScriptHelpers()
{
    static const std::string helpers = std::string("var LEAFLET_JS=\"") + kLeafletJsUrl + "\",LEAFLET_SRI=\"" +
                                       kLeafletJsIntegrity + "\",TILE_URL=\"" + kOpenTopoMapTiles + "\";" + kHelpers;
    return helpers;
}

// Leaves body open, so each page must close body and html itself. The extra CSS follows the base
// sheet, so its rules win over base rules of equal specificity. Live refresh reloads the page
// every five seconds.
void AppendDocumentStart(std::string& html, const TReportHead& head)
{
    html += "<!doctype html>\n<html lang=\"fr\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\">\n";
    if (head.FLiveRefresh)
        html += "<meta http-equiv=\"refresh\" content=\"5\">\n";
    html += "<title>";
    html += HtmlEscape(head.FPageTitle);
    html += "</title>\n";
    if (head.FLeaflet) {
        html += "<link rel=\"stylesheet\" href=\"";
        html += kLeafletCssUrl;
        html += "\" integrity=\"";
        html += kLeafletCssIntegrity;
        html += "\" crossorigin=\"anonymous\">\n";
    }
    html += "<style>";
    html += kBaseCss;
    html += head.FExtraCss;
    html += "</style>\n</head>\n<body>\n";
}

// Icon, title and badge are inserted raw, so the caller must escape any text in them; footer text,
// by contrast, is escaped.
void AppendReportHeader(std::string& html, std::string_view icon, std::string_view titleHtml,
                        std::string_view badgeHtml)
{
    html += "<header class=\"top\"><div class=\"icon\">";
    html += icon;
    html += "</div><div class=\"heading\"><div class=\"kicker\">MSFS VANTREL · FLIGHT COMPANION</div>"
            "<h1 class=\"title\" style=\"margin:0\">";
    html += titleHtml;
    html += "</h1></div><div class=\"badge\">";
    html += badgeHtml;
    html += "</div></header>\n";
}

void AppendReportFooter(std::string& html, std::string_view text)
{
    html += "<footer>";
    html += HtmlEscape(text);
    html += "</footer>\n";
}

// The code is inserted as it stands and must not contain "</script>".
void AppendScript(std::string& html, std::string_view code)
{
    html += "<script>";
    html += code;
    html += "</script>\n";
}

// Raises EVantrelError with the writer's message, or with a default message naming the path when
// the writer gave none.
void WriteReportPage(const std::string& path, const std::string& html)
{
    std::string error;
    // A report is drawn again from its telemetry whenever asked: the atomic rename is all it needs, the
    // wait for the disk is left to the files it comes from.
    if (!WriteUtf8BomText(path, html, EFileDurability::ProcessKill, &error))
        throw EVantrelError(error.empty() ? "Impossible d'écrire le rapport " + path : error);
}

} // namespace vantrel
