/*
 * Turns a flight's telemetry samples into the HTML flight report. ComputeFlightReportFigures
 * derives totals, the phase timeline, events and the 1000/500 ft approach checks, while
 * TReportChartSeries packs each chart's values as text. The page is assembled from a head, the six
 * packed series joined by fixed JSON fragments, and a tail. The head leaves the chart data object
 * open after the altitude series' opening, so it must be followed by the series in the order alt,
 * agl, gs, ias, vs, g and then by AppendFlightReportPageTail. BuildFlightReportPage assembles
 * these parts in memory, WriteFlightReportPage streams the same parts to a file, and the embedded
 * script draws the four canvases from the data block.
 */
#include "reports/FlightReportGenerator.h"

#include "platform/TextFile.h"
#include "reports/ReportFrame.h"
#include "util/Errors.h"
#include "util/Geo.h"

#include <cmath>
#include <optional>

namespace vantrel {

// Gear down is required only for "good": a score of 85 with the gear up falls to "warn", and
// anything under 60 is "bad" whatever the gear.
const char* TApproachCheck::ColourClass() const
{
    if (FScore >= 80 && GearDown())
        return "good";
    return FScore >= 60 ? "warn" : "bad";
}

std::string PhaseDisplayName(const std::string& phase)
{
    // PARKING and TAXI map to themselves, so comparing a display name with its code cannot tell
    // them from unknown phases; unknown codes are returned unchanged.
    static const struct {
        const char* FPhase;
        const char* FName;
    } kNames[] = {{"PARKING", "PARKING"},        {"TAXI", "TAXI"},
                  {"TAKEOFF_ROLL", "DÉCOLLAGE"}, {"INITIAL_CLIMB", "MONTÉE INIT."},
                  {"CLIMB", "MONTÉE"},           {"CRUISE", "CROISIÈRE"},
                  {"DESCENT", "DESCENTE"},       {"APPROACH", "APPROCHE"}};
    for (const auto& n : kNames)
        if (phase == n.FPhase)
            return n.FName;
    return phase;
}

std::string ReportDurationText(int64_t seconds)
{
    // Negative input is clamped to zero, and hours appear only when non-zero: 3725 s gives "1h 02m
    // 05s", 65 s gives "01m 05s".
    if (seconds < 0)
        seconds = 0;
    const int64_t h = seconds / 3600, m = (seconds % 3600) / 60, s = seconds % 60;
    char buf[48];
    if (h > 0)
        std::snprintf(buf, sizeof buf, "%lldh %02lldm %02llds", (long long)h, (long long)m, (long long)s);
    else
        std::snprintf(buf, sizeof buf, "%02lldm %02llds", (long long)m, (long long)s);
    return buf;
}

TApproachCheck FindApproachCheck(const std::vector<TTelemetrySample>& rows, int targetFt)
{
    TApproachCheck check;
    check.FTargetFt = targetFt;
    // Only descending approach rows count: phase APPROACH, AGL above zero and VS below -100 fpm,
    // where the negated tests also reject NaN. The row whose AGL is nearest the target wins, and
    // the earliest wins a tie because the test is strict.
    double best = INFINITY;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TTelemetrySample& r = rows[i];
        if (r.FPhase != "APPROACH" || !(r.FAglFt > 0) || !(r.FVsFpm < -100))
            continue;
        const double d = std::fabs(r.FAglFt - targetFt);
        if (d < best) {
            best = d;
            check.FRow = int(i);
        }
    }
    // With no candidate, best is still infinite, so the 180 ft test rejects it as well. A nearest
    // row more than 180 ft from the target also counts as not found and returns FRow -1 without
    // scores.
    if (check.FRow < 0 || best > 180) {
        check.FRow = -1;
        return check;
    }
    return ScoreApproachCheck(rows[std::size_t(check.FRow)], check.FRow, targetFt);
}

TApproachCheck ScoreApproachCheck(const TTelemetrySample& r, int rowIndex, int targetFt)
{
    TApproachCheck check;
    check.FTargetFt = targetFt;
    check.FRow = rowIndex;
    check.FVsFpm = r.FVsFpm;
    check.FIasKt = r.FIasKt;
    check.FBank = r.FBank;
    check.FGear = r.FGear;
    check.FFlaps = r.FFlaps;
    check.FAglFt = r.FAglFt;
    const double v = std::fabs(r.FVsFpm), b = std::fabs(r.FBank);
    // Tighter limits apply at or below 500 ft: 900 fpm and 15° of bank, against 1000 fpm and 20°
    // above.
    const double vl = targetFt <= 500 ? 900 : 1000, bl = targetFt <= 500 ? 15 : 20;
    double score = 0;
    // Points are VS up to 35, bank up to 25, gear 25 and IAS 15, so 100 at most. At 1000 ft with
    // VS -1200 (20), bank 5° (25), gear 1 (25) and IAS 140 kt (15), the score is 85. A NaN VS or
    // bank fails every comparison and earns 0.
    score += v <= vl ? 35 : v <= vl + 400 ? 20 : v <= vl + 700 ? 8 : 0;
    score += b <= bl ? 25 : b <= bl + 10 ? 12 : 0;
    // Gear counts as down only above 0.5.
    if (r.FGear > 0.5)
        score += 25;
    if (r.FIasKt > 50)
        score += 15;
    check.FScore = std::clamp(score, 0.0, 100.0);
    return check;
}

TFlightReportFigures ComputeFlightReportFigures(const std::vector<TTelemetrySample>& rows)
{
    TFlightReportFigures f;
    f.FRowCount = int(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TTelemetrySample& r = rows[i];
        // Distance sums only legs between consecutive rows that both have a position, and a leg of
        // 20 NM or more is left out as a jump in the track.
        if (r.HasPosition()) {
            ++f.FPositionCount;
            if (i > 0 && rows[i - 1].HasPosition()) {
                const double d = DistanceNm(rows[i - 1].FLat, rows[i - 1].FLon, r.FLat, r.FLon);
                if (d < 20)
                    f.FDistanceNm += d;
            }
        }
        // The negated comparison lets a non-finite accumulator take the first finite value, and
        // non-finite samples never change it.
        auto maxOf = [](double& acc, double v) {
            if (std::isfinite(v) && !(acc >= v))
                acc = v;
        };
        maxOf(f.FMaxAltFt, r.FAltFt);
        maxOf(f.FMaxGsKt, r.FGsKt);
        maxOf(f.FMaxG, r.FG);
        // Keeps the most negative vertical speed, updated the same way as the maxima.
        if (std::isfinite(r.FVsFpm) && !(f.FMinVsFpm <= r.FVsFpm))
            f.FMinVsFpm = r.FVsFpm;
        // Consecutive rows of one phase merge into a single timeline segment that counts its rows,
        // and rows without a phase are grouped under "INCONNU".
        const std::string phase = r.FPhase.empty() ? "INCONNU" : r.FPhase;
        if (f.FTimeline.empty() || f.FTimeline.back().FPhase != phase)
            f.FTimeline.push_back({phase, 0});
        ++f.FTimeline.back().FRows;
    }
    if (!rows.empty()) {
        // Duration is the last row's time minus the first row's, floored at zero, and stays unset
        // when either time cannot be read.
        const auto a = ReadLocalTimeSeconds(rows.front().FTime), b = ReadLocalTimeSeconds(rows.back().FTime);
        if (a && b)
            f.FDurationSec = std::max<int64_t>(0, *b - *a);
    }
    f.FCheck1000 = FindApproachCheck(rows, 1000);
    f.FCheck500 = FindApproachCheck(rows, 500);
    // The telemetry of a flight starts at liftoff, so its first row is already the takeoff; looking only
    // for a later change of phase would name the flare of the landing "DÉCOLLAGE".
    for (std::size_t i = 0; i < rows.size(); ++i)
        if ((i == 0 || rows[i].FPhase != rows[i - 1].FPhase) &&
            (rows[i].FPhase == "TAKEOFF_ROLL" || rows[i].FPhase == "INITIAL_CLIMB")) {
            f.FEvents.push_back({"DÉCOLLAGE", int(i), rows[i]});
            break;
        }
    // Starts at index 1, so an approach phase already present on the first row yields no APPROCHE
    // event.
    for (std::size_t i = 1; i < rows.size(); ++i)
        if (rows[i].FPhase == "APPROACH") {
            f.FEvents.push_back({"APPROCHE", int(i), rows[i]});
            break;
        }
    // Events are appended in a fixed order (takeoff, approach, 1000 ft, 500 ft) rather than sorted
    // by row.
    if (f.FCheck1000.Found())
        f.FEvents.push_back({"1000 FT APPROCHE", f.FCheck1000.FRow, rows[std::size_t(f.FCheck1000.FRow)]});
    if (f.FCheck500.Found())
        f.FEvents.push_back({"500 FT APPROCHE", f.FCheck500.FRow, rows[std::size_t(f.FCheck500.FRow)]});
    return f;
}

namespace {

// Gives each timeline segment its phase colour, with .other for phases without a rule of their
// own. It also styles the KPI grid, event list and check cards, which collapse to fewer columns on
// narrow screens.
const char kReportCss[] = R"CSS(
.kpis{display:grid;grid-template-columns:repeat(6,minmax(0,1fr));gap:12px}
.timeline{display:flex;height:46px;border-radius:9px;overflow:hidden;border:1px solid #145b80;background:rgba(1,12,20,.6)}
.seg{min-width:2px;display:flex;flex-direction:column;align-items:center;justify-content:center;overflow:hidden;white-space:nowrap;font-size:10px;font-weight:700;letter-spacing:.06em;color:#031018;border-right:1px solid rgba(2,10,16,.7)}
.seg span{font-weight:600;opacity:.8}
.seg.PARKING{background:#d9e6ee}.seg.TAXI{background:#ffc857}.seg.TAKEOFF_ROLL{background:#ff9f1c}.seg.INITIAL_CLIMB{background:#ff6b6b}.seg.CLIMB{background:#ff4d4d}.seg.CRUISE{background:#54e59a}.seg.DESCENT{background:#e36cff}.seg.APPROACH{background:#58dfff}.seg.other{background:#6f93a8}
.events{list-style:none;margin:12px 0 0;padding:0;display:grid;gap:6px}
.events li{padding:7px 10px;border-radius:8px;background:rgba(8,36,52,.7);border-left:3px solid #58dfff;font-size:13px;color:#cfe9f7}
.events b{color:#eaf7ff;letter-spacing:.05em}
.checks{display:grid;grid-template-columns:1fr 1fr;gap:14px}
.check{border:1px solid #145b80;border-radius:11px;padding:12px 14px;background:rgba(3,20,31,.8)}
.check .row1{display:flex;justify-content:space-between;align-items:baseline}
.check .score{font-size:26px;font-weight:700}
.check .metrics{margin-top:6px;font-size:13px;color:#cfe9f7}
.check .verdict{margin-top:4px;font-size:13px;font-weight:700}
.check.good{border-color:#2f8f62}.check.warn{border-color:#a5823a}.check.bad{border-color:#9c4646}
@media (max-width:1050px){.kpis{grid-template-columns:repeat(3,minmax(0,1fr))}}
@media (max-width:650px){.kpis{grid-template-columns:repeat(2,minmax(0,1fr))}.checks{grid-template-columns:1fr}}
)CSS";

// Each canvas gets one vertical scale from the minimum and maximum over all its series. It shows
// placeholder text when fewer than two values exist in total, and widens the range by 1 on each
// side when all values are equal. Each series spans the full width by its own index, while markers
// sit at row index over n-1, so they are placed by row and not by plotted value. Marker labels
// stack 16 CSS pixels apart, converted to canvas pixels, and move to the left of their line within
// 90 pixels of the right edge.
const char kReportScript[] = R"JS(
(function(){
var D=data('report-data');
function draw(id,series){
  var cv=document.getElementById(id);if(!cv)return;var c=cv.getContext('2d'),W=cv.width,H=cv.height;
  c.clearRect(0,0,W,H);
  var mn=Infinity,mx=-Infinity,cnt=0;
  series.forEach(function(s){s.v.forEach(function(x){if(x<mn)mn=x;if(x>mx)mx=x;cnt++;});});
  c.font=font(cv,12);
  if(cnt<2){c.fillStyle='#6f93a8';c.textAlign='center';c.textBaseline='middle';c.fillText('Données en cours d’acquisition',W/2,H/2);return;}
  if(mn===mx){mn-=1;mx+=1;}
  var L=44,R=14,T=16,B=24,w=W-L-R,h=H-T-B;
  c.strokeStyle='rgba(88,223,255,.13)';c.lineWidth=1;
  for(var j=0;j<5;j++){var y=T+h*j/4;c.beginPath();c.moveTo(L,y);c.lineTo(W-R,y);c.stroke();}
  c.fillStyle='#8fb3c8';c.textAlign='left';c.textBaseline='top';c.fillText(String(Math.round(mx)),4,T-2);
  c.textBaseline='bottom';c.fillText(String(Math.round(mn)),4,T+h+2);
  function Y(v){return T+h-(v-mn)/(mx-mn)*h;}
  series.forEach(function(s){
    var n=s.v.length;if(n<2)return;
    c.strokeStyle=s.c;c.lineWidth=2;c.beginPath();
    for(var k=0;k<n;k++){var x=L+w*k/(n-1),y=Y(s.v[k]);if(k)c.lineTo(x,y);else c.moveTo(x,y);}
    c.stroke();
  });
  D.markers.forEach(function(m,k){
    var x=L+w*(D.n>1?m.i/(D.n-1):0),fy=T+k*Math.round(16*(cv.clientWidth?cv.width/cv.clientWidth:1));
    c.save();c.strokeStyle='#ffc857';c.lineWidth=1.5;c.setLineDash([6,5]);c.beginPath();c.moveTo(x,T);c.lineTo(x,T+h);c.stroke();c.restore();
    c.fillStyle='#ffc857';c.textBaseline='top';var right=x>W-R-90;c.textAlign=right?'right':'left';c.fillText(m.label,right?x-4:x+4,fy);
  });
}
draw('chart-alt',D.alt);draw('chart-spd',D.spd);draw('chart-vs',D.vs);draw('chart-g',D.g);
})();
)JS";

// The caller builds the text even when v is not finite; this only chooses between it and the dash.
std::string OrDash(double v, const std::string& text)
{
    return std::isfinite(v) ? text : "--";
}

// Only value is HTML-escaped, while id, label and note are written as given, so they must already
// be valid markup.
void AppendKpi(std::string& html, const char* id, const char* label, const std::string& value, const char* note)
{
    html += "<div class=\"kpi\"><div class=\"label\">";
    html += label;
    html += "</div><div class=\"value\" id=\"";
    html += id;
    html += "\">";
    html += HtmlEscape(value);
    html += "</div><div class=\"note\">";
    html += note;
    html += "</div></div>";
}

void AppendCardHead(std::string& html, const char* title, const char* note)
{
    html += "<div class=\"card-head\"><h2>";
    html += title;
    html += "</h2><span class=\"note\">";
    html += note;
    html += "</span></div>";
}

// A missing check renders a placeholder card showing "--". Otherwise ColourClass sets both the
// border class and the verdict, which reads STABILISÉE only for "good".
void AppendCheck(std::string& html, const TApproachCheck& c)
{
    const std::string head = std::to_string(c.FTargetFt) + " FT AGL";
    if (!c.Found()) {
        html += "<div class=\"check\" id=\"check-" + std::to_string(c.FTargetFt) +
                "\"><div class=\"row1\"><span class=\"label\">" + head +
                "</span><span class=\"score accent\">--</span></div><div class=\"metrics note\">"
                "En attente du passage en approche descendante</div></div>";
        return;
    }
    const std::string cls = c.ColourClass();
    const auto num = [](double v, const std::string& t) { return std::isfinite(v) ? t : std::string("--"); };
    html += "<div class=\"check " + cls + "\" id=\"check-" + std::to_string(c.FTargetFt) +
            "\"><div class=\"row1\"><span class=\"label\">" + head + "</span><span class=\"score " + cls + "\">" +
            JsRoundText(c.FScore) + "/100</span></div>";
    html += "<div class=\"metrics\">VS " + num(c.FVsFpm, JsRoundText(c.FVsFpm)) + " FPM · IAS " +
            num(c.FIasKt, JsRoundText(c.FIasKt)) + " kt · BANK " + num(c.FBank, JsFixed(c.FBank, 1)) + "°</div>";
    html += "<div class=\"verdict " + cls + "\">TRAIN " + (c.GearDown() ? "SORTI" : "NON SORTI") + " · VOLETS " +
            num(c.FFlaps, JsRoundText(c.FFlaps)) + " · " + (cls == "good" ? "STABILISÉE" : "À CORRIGER") +
            "</div></div>";
}

// Non-finite values are dropped rather than written, and a comma precedes every item but the
// first, giving the inside of a JSON array.
void AppendSeriesValue(TPackedText& items, double v)
{
    if (!std::isfinite(v))
        return;
    items.Append(items.Empty() ? std::string_view() : std::string_view(","), WriteCompactJson(TJson(v)));
}

// The canvas drawing size is fixed at 1200 by 240 pixels whatever its displayed size, and legend
// colours and names are inserted unescaped.
void AppendChartCard(std::string& html, const char* id, const char* title, const char* note,
                     std::initializer_list<std::pair<const char*, const char*>> legend)
{
    html += "<section class=\"card\">";
    AppendCardHead(html, title, note);
    html += "<canvas id=\"";
    html += id;
    html += "\" width=\"1200\" height=\"240\"></canvas><div class=\"legend\">";
    for (const auto& [colour, name] : legend) {
        html += "<span><i style=\"background:";
        html += colour;
        html += "\"></i>";
        html += name;
        html += "</span>";
    }
    html += "</div></section>";
}

} // namespace

// Each series skips its own non-finite values, so the six arrays can differ in length and their
// indexes need not match row indexes.
void TReportChartSeries::Append(const TTelemetrySample& row)
{
    AppendSeriesValue(FAlt, row.FAltFt);
    AppendSeriesValue(FAgl, row.FAglFt);
    AppendSeriesValue(FGs, row.FGsKt);
    AppendSeriesValue(FIas, row.FIasKt);
    AppendSeriesValue(FVs, row.FVsFpm);
    AppendSeriesValue(FG, row.FG);
}

std::string BuildFlightReportPage(const TFlightReportInput& input)
{
    // The telemetry reaches the page without backticks, as it always has.
    std::string telemetry = input.FTelemetryText;
    std::erase(telemetry, '`');
    // Parsing happens once, and both the series and the figures are derived from the same rows.
    const std::vector<TTelemetrySample> rows = ReadTelemetryText(telemetry);
    TReportChartSeries series;
    for (const TTelemetrySample& r : rows)
        series.Append(r);
    return BuildFlightReportPage(input.FTitle, input.FLive, ComputeFlightReportFigures(rows), series);
}

namespace {

// The page's text between the chart values: each series is {"c":colour,"v":[items]} as the compact JSON
// writer puts it, and the pieces join them in the order alt, agl, gs, ias, vs, g.
constexpr std::string_view kSeriesJoins[] = {
    "]},{\"c\":\"#ffd800\",\"v\":[",         "]}],\"spd\":[{\"c\":\"#62e89a\",\"v\":[",
    "]},{\"c\":\"#58dfff\",\"v\":[",         "]}],\"vs\":[{\"c\":\"#ff9f1c\",\"v\":[",
    "]}],\"g\":[{\"c\":\"#e36cff\",\"v\":[",
};

} // namespace

// Emits everything before the chart values and stops inside the data object, just after the
// altitude series' opening "v":[ text. The series values and AppendFlightReportPageTail must
// follow for the JSON and the document to be complete.
void AppendFlightReportPageHead(std::string& html, const std::string& title, bool live, const TFlightReportFigures& f)
{
    AppendDocumentStart(html, {"MSFS Vantrel - Rapport de vol", live, false, kReportCss});
    AppendReportHeader(html, "✈", HtmlEscape(title),
                       live ? "<span class=\"dot green\"></span>VOL EN COURS · ACTUALISATION 5 S"
                            : "<span class=\"dot cyan\"></span>RAPPORT FINAL");
    html += "<main>\n<section class=\"kpis\">";
    AppendKpi(html, "kpi-duration", "DURÉE ANALYSÉE", f.FDurationSec ? ReportDurationText(*f.FDurationSec) : "--",
              "télémétrie enregistrée");
    AppendKpi(html, "kpi-distance", "DISTANCE GPS",
              (f.FPositionCount >= 2 ? JsRoundText(f.FDistanceNm) : std::string("--")) + " NM", "trace réelle");
    AppendKpi(html, "kpi-alt", "ALTITUDE MAX", OrDash(f.FMaxAltFt, JsRoundText(f.FMaxAltFt)) + " ft", "MSL");
    AppendKpi(html, "kpi-gs", "VITESSE SOL MAX", OrDash(f.FMaxGsKt, JsRoundText(f.FMaxGsKt)) + " kt", "Ground Speed");
    AppendKpi(html, "kpi-vs", "VS MAX DESCENTE", OrDash(f.FMinVsFpm, JsRoundText(f.FMinVsFpm)) + " FPM",
              "valeur la plus négative");
    AppendKpi(html, "kpi-g", "G MAX", OrDash(f.FMaxG, JsFixed(f.FMaxG, 2)), "facteur de charge");
    html += "</section>\n";

    html += "<section class=\"card\">";
    AppendCardHead(html, "CHRONOLOGIE DU VOL", "phases détectées automatiquement");
    if (f.FTimeline.empty()) {
        html += "<div class=\"timeline\" id=\"timeline\"><div class=\"empty\" style=\"padding:12px\">"
                "Données en cours d’acquisition</div></div>";
    } else {
        html += "<div class=\"timeline\" id=\"timeline\">";
        for (const auto& s : f.FTimeline) {
            // PARKING and TAXI keep their codes as names, so they are tested explicitly. Any other
            // phase whose display name equals its code, "INCONNU" included, gets the "other"
            // class.
            const bool known = PhaseDisplayName(s.FPhase) != s.FPhase || s.FPhase == "PARKING" || s.FPhase == "TAXI";
            // Segments are sized by row count through flex and show their share of all rows: 30
            // rows out of 120 show "25 %". FRowCount is non-zero whenever the timeline has a
            // segment.
            const std::string pct = JsRoundText(s.FRows * 100.0 / f.FRowCount) + " %";
            html += "<div class=\"seg " + (known ? s.FPhase : std::string("other")) +
                    "\" style=\"flex:" + std::to_string(s.FRows) + " 1 0\" title=\"" +
                    HtmlEscape(PhaseDisplayName(s.FPhase) + " " + pct) + "\">" +
                    HtmlEscape(PhaseDisplayName(s.FPhase)) + "<span>" + pct + "</span></div>";
        }
        html += "</div>";
    }
    if (f.FEvents.empty()) {
        html += "<div class=\"empty\" id=\"events\">Les événements apparaîtront au fur et à mesure du vol.</div>";
    } else {
        html += "<ul class=\"events\" id=\"events\">";
        for (const auto& e : f.FEvents) {
            const TTelemetrySample& r = e.FSample;
            const auto num = [](double v) { return std::isfinite(v) ? JsRoundText(v) : std::string("--"); };
            // Event names go in unescaped, and a time longer than 11 characters shows only what
            // follows its first 11.
            html += "<li><b>" + e.FName + "</b> · " + HtmlEscape(r.FTime.size() > 11 ? r.FTime.substr(11) : r.FTime) +
                    " · AGL " + num(r.FAglFt) + " ft · IAS " + num(r.FIasKt) + " kt · VS " + num(r.FVsFpm) +
                    " FPM</li>";
        }
        html += "</ul>";
    }
    html += "</section>\n<section class=\"card\">";
    AppendCardHead(html, "ANALYSE APPROCHE · 1000 / 500 FT AGL", "stabilisation et configuration");
    html += "<div class=\"checks\">";
    AppendCheck(html, f.FCheck1000);
    AppendCheck(html, f.FCheck500);
    html += "</div></section>\n<div class=\"grid2\">";
    AppendChartCard(html, "chart-alt", "PROFIL ALTITUDE / AGL", "événements annotés",
                    {{"#58dfff", "Altitude MSL"}, {"#ffd800", "AGL"}});
    AppendChartCard(html, "chart-spd", "VITESSES GS / IAS", "kt", {{"#62e89a", "GS"}, {"#58dfff", "IAS"}});
    html += "</div>\n<div class=\"grid2\">";
    AppendChartCard(html, "chart-vs", "VITESSE VERTICALE", "FPM", {{"#ff9f1c", "VS"}});
    AppendChartCard(html, "chart-g", "FACTEUR DE CHARGE", "G", {{"#e36cff", "G"}});
    html += "</div>\n</main>\n";
    AppendReportFooter(html, "MSFS Vantrel V2.44.6 · rapport généré depuis la télémétrie locale · aucune clé API "
                             "cartographique requise");

    TJson markers = TJson::array();
    // Markers carry the row index, which matches the script's use of n as the row count.
    for (const TApproachCheck* c : {&f.FCheck1000, &f.FCheck500})
        if (c->Found())
            markers.push_back({{"i", c->FRow}, {"label", std::to_string(c->FTargetFt) + " ft"}});
    // The chart data block, as the compact JSON writer would put the whole object; the values are
    // numbers, which need no escaping inside a script element.
    html += "<script type=\"application/json\" id=\"report-data\">{\"n\":";
    html += std::to_string(f.FRowCount);
    html += ",\"markers\":";
    html += WriteCompactJson(markers);
    html += ",\"alt\":[{\"c\":\"#58dfff\",\"v\":[";
}

void AppendFlightReportPageTail(std::string& html)
{
    // Closes the g series' array and object, the g array and the data object, then adds the helper
    // script ahead of the drawing script.
    html += "]}]}</script>\n";
    AppendScript(html, ReportScriptHelpers());
    AppendScript(html, kReportScript);
    html += "</body>\n</html>\n";
}

std::string BuildFlightReportPage(const std::string& title, bool live, const TFlightReportFigures& f,
                                  const TReportChartSeries& series)
{
    std::string html;
    // Reserves room for the fixed markup plus every packed series, so appending rarely
    // reallocates.
    html.reserve(16384 + series.FAlt.Bytes() + series.FAgl.Bytes() + series.FGs.Bytes() + series.FIas.Bytes() +
                 series.FVs.Bytes() + series.FG.Bytes());
    AppendFlightReportPageHead(html, title, live, f);
    const TPackedText* values[] = {&series.FAlt, &series.FAgl, &series.FGs, &series.FIas, &series.FVs, &series.FG};
    // Five joins follow the first five series; after the sixth, the tail's closing text ends the
    // object.
    for (std::size_t i = 0; i < std::size(values); ++i) {
        TPackedText::TReader reader(*values[i]);
        // The reader yields the packed text in pieces, and an empty piece means the series is
        // exhausted.
        for (std::string_view piece = reader.Next(); !piece.empty(); piece = reader.Next())
            html += piece;
        if (i < std::size(kSeriesJoins))
            html += kSeriesJoins[i];
    }
    AppendFlightReportPageTail(html);
    return html;
}

void WriteFlightReportPage(const std::string& outputPath, std::string_view head, const TReportChartSeries& series,
                           std::string_view tail)
{
    const TPackedText* values[] = {&series.FAlt, &series.FAgl, &series.FGs, &series.FIas, &series.FVs, &series.FG};
    // The page's parts in order: mark and head, each series' values (a block at a time) and the join
    // after it, then the tail.
    std::size_t part = 0;
    // The reader is kept across calls so that a series is returned one block per call; it is reset
    // once that series is exhausted.
    std::optional<TPackedText::TReader> reader;
    const auto nextPiece = [&]() -> std::string_view {
        for (;;) {
            // Part 0 is the leading mark, part 1 the head, parts 2 to 13 alternate series values
            // and joins, and part 14 is the tail. Anything after that returns an empty view.
            // Because an empty view ends the output, an empty head, an empty tail or a missing
            // join is skipped rather than returned.
            if (part == 0) {
                ++part;
                return "\xEF\xBB\xBF";
            }
            if (part == 1) {
                ++part;
                if (!head.empty())
                    return head;
                continue;
            }
            const std::size_t k = part - 2; // series k's values, then its join
            if (k < 2 * std::size(values)) {
                const std::size_t i = k / 2;
                if (k % 2 == 0) {
                    if (!reader)
                        reader.emplace(*values[i]);
                    if (const std::string_view piece = reader->Next(); !piece.empty())
                        return piece;
                    reader.reset();
                    ++part;
                    continue;
                }
                // No join follows the last series, so that slot is skipped.
                ++part;
                if (i < std::size(kSeriesJoins))
                    return kSeriesJoins[i];
                continue;
            }
            if (k == 2 * std::size(values)) {
                ++part;
                if (!tail.empty())
                    return tail;
            }
            return {};
        }
    };
    // The error text from the write is used when present; otherwise a generic message naming the
    // path is raised.
    std::string error;
    // As WriteReportPage: the atomic rename is all a page drawn again from its telemetry needs.
    if (!ReplaceFileByPieces(outputPath, nextPiece, EFileDurability::ProcessKill, &error))
        throw EVantrelError(error.empty() ? "Impossible d'écrire le rapport " + outputPath : error);
}

void GenerateFlightReport(const std::string& outputPath, const std::string& title, const std::string& telemetryText,
                          bool live)
{
    // Builds the whole page in memory first, whereas WriteFlightReportPage streams the parts.
    WriteReportPage(outputPath, BuildFlightReportPage({title, telemetryText, live}));
}

} // namespace vantrel
