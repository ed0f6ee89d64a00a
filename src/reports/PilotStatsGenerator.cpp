/*
 * Builds the advanced pilot statistics page from the logbook text. BuildPilotStatsPage strips
 * backticks, reads every data line as a flight and passes the flights to ComputePilotStats. In one
 * pass, that function sums the totals and transport figures, counts airports and countries with
 * TCounter, groups the fleet and months, and keeps the indices of the record flights; Trend then
 * compares the last six flights with the rest. The page renders these figures as HTML sections and
 * puts the chart series in a JSON data block, which the embedded script draws on canvases;
 * GeneratePilotStats writes the result.
 */
#include "reports/PilotStatsGenerator.h"

#include "reports/ReportFrame.h"
#include "util/Strings.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

namespace vantrel {

std::string StatsDurationText(double seconds)
{
    // Non-finite and non-positive seconds show as "0h00"; otherwise whole hours and minutes are
    // truncated, so 5400 s gives "1h30".
    const int64_t s = std::isfinite(seconds) && seconds > 0 ? int64_t(seconds) : 0;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%lldh%02lld", (long long)(s / 3600), (long long)(s % 3600 / 60));
    return buf;
}

namespace {

// Counts trimmed names in order of first sight. FIndex maps a name to its slot in FEntries, so
// repeats of a name add to one entry; empty names and the "—" runway marker are not counted.
class TCounter {
public:
    void Add(const std::string& raw)
    {
        const std::string key = Trim(raw);
        if (key.empty() || key == kNoRunway)
            return;
        const auto [it, added] = FIndex.try_emplace(key, FEntries.size());
        if (added)
            FEntries.push_back({key, 0});
        ++FEntries[it->second].FCount;
    }
    // This can be called only on an rvalue, as in std::move(airports).Sorted(); the stable sort on
    // descending count leaves names with equal counts in order of first appearance.
    std::vector<TCountEntry> Sorted() &&
    {
        std::stable_sort(FEntries.begin(), FEntries.end(),
                         [](const TCountEntry& a, const TCountEntry& b) { return a.FCount > b.FCount; });
        return std::move(FEntries);
    }

private:
    std::vector<TCountEntry> FEntries;
    std::unordered_map<std::string, std::size_t> FIndex;
};

std::string MonthKey(const std::string& date)
{
    // Returns the first "yyyy-mm" found anywhere in the date, meaning four digits, '-', then two
    // digits. A text without one gives an empty key, and that flight is left out of the months.
    for (std::size_t i = 0; i + 7 <= date.size(); ++i) {
        bool ok = date[i + 4] == '-';
        for (std::size_t k : {0, 1, 2, 3, 5, 6})
            ok = ok && date[i + k] >= '0' && date[i + k] <= '9';
        if (ok)
            return date.substr(i, 7);
    }
    return {};
}

TRecentTrend Trend(const std::vector<TLogbookFlight>& flights, double (*value)(const TLogbookFlight&))
{
    TRecentTrend t;
    const std::size_t n = flights.size();
    // Fewer than 7 flights leaves FEnough false, so a trend always has at least one older flight
    // to compare against.
    if (n < 7)
        return t;
    double recent = 0, history = 0;
    // The last six flights in logbook order are the recent ones and all earlier flights are the
    // history: with 10 flights, those at 4 to 9 are averaged against those at 0 to 3.
    for (std::size_t i = 0; i < n; ++i)
        (i >= n - 6 ? recent : history) += value(flights[i]);
    t.FEnough = true;
    t.FRecent = recent / 6;
    t.FHistory = history / double(n - 6);
    return t;
}

} // namespace

TPilotStats ComputePilotStats(const std::vector<TLogbookFlight>& flights)
{
    TPilotStats s;
    s.FFlights = int(flights.size());
    TCounter airports, countries;
    std::vector<TFleetEntry> fleet;
    std::unordered_map<std::string, std::size_t> fleetIndex;
    std::map<std::string, TMonthActivity> months;
    double sumFpm = 0, sumGlobal = 0;
    for (std::size_t i = 0; i < flights.size(); ++i) {
        const TLogbookFlight& f = flights[i];
        s.FTotalSec += f.FSeconds;
        s.FTotalNm += f.FNm;
        sumFpm += std::fabs(f.FFpm);
        sumGlobal += f.FGlobal;
        s.FTotalPax += f.FPassengers;
        s.FTotalFreightKg += f.FFreightKg;
        s.FPaxNm += f.FPassengers * f.FNm;
        // Freight kilograms become tonnes before they are multiplied by distance: 2000 kg over 300
        // NM adds 600 tonne-NM.
        s.FFreightTonneNm += f.FFreightKg / 1000 * f.FNm;
        airports.Add(f.FDep);
        airports.Add(f.FArr);
        countries.Add(f.FDepCountry);
        countries.Add(f.FArrCountry);
        const std::string title = Trim(f.FAircraft);
        // Aircraft titles are trimmed, and an empty title or one equal to the runway marker is
        // left out of the fleet; any other title keys an entry through fleetIndex, in order of
        // first sight.
        if (!title.empty() && title != kNoRunway) {
            const auto [it, added] = fleetIndex.try_emplace(title, fleet.size());
            if (added)
                fleet.push_back({title});
            TFleetEntry& e = fleet[it->second];
            ++e.FFlights;
            e.FSeconds += f.FSeconds;
            e.FNm += f.FNm;
            e.FAbsFpmSum += std::fabs(f.FFpm);
            e.FGlobalSum += f.FGlobal;
        }
        const int k = int(i);
        // better stores k when there is no record yet (a negative index) or when this flight's key
        // strictly beats the current best, so ties keep the earliest flight.
        auto better = [&](int& best, auto key, bool smaller) {
            if (best < 0 ||
                (smaller ? key(f) < key(flights[std::size_t(best)]) : key(f) > key(flights[std::size_t(best)])))
                best = k;
        };
        // The best landing is the smallest absolute rate; the other three records are the largest
        // distance, global score and duration.
        better(
            s.FBestLanding, [](const TLogbookFlight& x) { return std::fabs(x.FFpm); }, true);
        better(
            s.FLongestFlight, [](const TLogbookFlight& x) { return x.FNm; }, false);
        better(
            s.FBestScore, [](const TLogbookFlight& x) { return x.FGlobal; }, false);
        better(
            s.FLongestDuration, [](const TLogbookFlight& x) { return x.FSeconds; }, false);
        const std::string month = MonthKey(f.FDate);
        if (!month.empty()) {
            // std::map keeps the "yyyy-mm" keys in text order, which is also calendar order, so
            // the months come out oldest first.
            TMonthActivity& m = months[month];
            m.FMonth = month;
            ++m.FFlights;
            m.FSeconds += f.FSeconds;
            m.FNm += f.FNm;
        }
    }
    if (!flights.empty()) {
        // These averages divide by the number of flights passed in, and only when there is at
        // least one.
        s.FAvgFpm = sumFpm / double(flights.size());
        s.FAvgGlobal = sumGlobal / double(flights.size());
    }
    s.FAirports = std::move(airports).Sorted();
    s.FCountries = std::move(countries).Sorted();
    // The fleet is ordered by total seconds, longest flown first, and equal totals keep their
    // order of first appearance.
    std::stable_sort(fleet.begin(), fleet.end(),
                     [](const TFleetEntry& a, const TFleetEntry& b) { return a.FSeconds > b.FSeconds; });
    s.FFleet = std::move(fleet);
    for (auto& [key, m] : months)
        s.FMonths.push_back(m);
    // Only the latest 12 months that have activity remain; months without flights have no entry,
    // so the kept months may span more than a year.
    if (s.FMonths.size() > 12)
        s.FMonths.erase(s.FMonths.begin(), s.FMonths.end() - 12);
    s.FTrendGlobal = Trend(flights, [](const TLogbookFlight& f) { return f.FGlobal; });
    s.FTrendFpm = Trend(flights, [](const TLogbookFlight& f) { return std::fabs(f.FFpm); });
    s.FTrendNm = Trend(flights, [](const TLogbookFlight& f) { return f.FNm; });
    s.FTrendAppFinal = Trend(flights, [](const TLogbookFlight& f) { return f.FAppFinal; });
    return s;
}

namespace {

// Page styles for the KPI row, the grids of the middle row, the fleet cards and the figure boxes.
// Breakpoints reduce the number of columns on narrower screens.
const char kStatsCss[] = R"CSS(
.kpis{display:grid;grid-template-columns:repeat(8,minmax(0,1fr));gap:12px}
.mid{display:grid;grid-template-columns:1.6fr 1fr;gap:16px}
.top-list{list-style:none;margin:0;padding:0;display:grid;gap:6px}
.top-list li{display:grid;grid-template-columns:28px 1fr auto;gap:10px;align-items:center;padding:7px 10px;border-radius:8px;background:rgba(8,36,52,.7)}
.top-list .rank{width:24px;height:24px;border-radius:7px;background:rgba(88,223,255,.15);color:#58dfff;font-weight:800;text-align:center;line-height:24px;font-size:12px}
.top-list .nm{font-weight:700;overflow-wrap:anywhere}.top-list .nm small{display:block;font-weight:400;color:#8fb3c8;font-size:11px}
.top-list .ct{font-size:18px;font-weight:800;color:#58dfff}
.fleet{display:grid;grid-template-columns:repeat(2,minmax(0,1fr));gap:12px}
.plane{border:1px solid #145b80;border-radius:11px;padding:12px;background:rgba(3,20,31,.8);min-width:0}
.plane .nm{font-weight:800;margin-bottom:8px;overflow-wrap:anywhere}
.six{display:grid;grid-template-columns:repeat(6,minmax(0,1fr));gap:6px}
.four{display:grid;grid-template-columns:repeat(4,minmax(0,1fr));gap:12px}
.fig{background:rgba(3,20,31,.8);border:1px solid #124a68;border-radius:9px;padding:7px 9px;min-width:0}
.fig .v{font-size:16px;font-weight:800;margin-top:2px;white-space:nowrap;overflow:hidden;text-overflow:ellipsis}
.fig.big .v{font-size:24px;color:#58dfff}
@media (max-width:1150px){.kpis{grid-template-columns:repeat(4,minmax(0,1fr))}.six{grid-template-columns:repeat(3,minmax(0,1fr))}}
@media (max-width:1050px){.mid,.fleet{grid-template-columns:1fr}.four{grid-template-columns:repeat(2,minmax(0,1fr))}}
@media (max-width:650px){.kpis,.four{grid-template-columns:repeat(2,minmax(0,1fr))}}
)CSS";

// Draws each chart from the stats-data block. The y axis runs from 0 up to ch.fixed when it is
// given, otherwise up to the largest finite value but at least 1, with five labelled grid lines.
// Points are spread evenly across the width, and a single point is centred. Values that fin
// rejects are skipped while the line joins the points on either side. When no series has a usable
// value, the canvas is left cleared.
const char kStatsScript[] = R"JS(
(function(){
var D=data('stats-data');
function draw(id,ch){
  var cv=document.getElementById(id),c=cv.getContext('2d'),W=cv.width,H=cv.height;c.clearRect(0,0,W,H);
  var any=false,mx=0;ch.series.forEach(function(s){s.v.forEach(function(x){if(fin(x)){any=true;if(x>mx)mx=x;}});});
  if(!any)return;
  var top=ch.fixed||Math.max(1,mx),L=38,R=12,T=12,B=30,w=W-L-R,h=H-T-B;
  c.font=font(cv,11);
  for(var j=0;j<=4;j++){var y=T+h*j/4;c.strokeStyle='rgba(88,223,255,.13)';c.lineWidth=1;c.beginPath();c.moveTo(L,y);c.lineTo(W-R,y);c.stroke();
    c.fillStyle='#8fb3c8';c.textAlign='right';c.textBaseline='middle';c.fillText(String(Math.round(top*(1-j/4))),L-6,y);}
  ch.series.forEach(function(s){var n=s.v.length;function X(k){return L+(n>1?w*k/(n-1):w/2);}function Y(v){return T+h-v/top*h;}
    c.strokeStyle=s.c;c.fillStyle=s.c;c.lineWidth=2.2;c.beginPath();var st=false;
    s.v.forEach(function(v,k){if(!fin(v))return;if(st)c.lineTo(X(k),Y(v));else{c.moveTo(X(k),Y(v));st=true;}});c.stroke();
    s.v.forEach(function(v,k){if(!fin(v))return;c.beginPath();c.arc(X(k),Y(v),2.8,0,Math.PI*2);c.fill();});});
  var n=ch.labels.length;c.fillStyle='#a9c9db';
  ch.labels.forEach(function(l,k){var x=L+(n>1?w*k/(n-1):w/2);c.save();c.translate(x,T+h+8);c.rotate(-0.38);c.textAlign='right';c.textBaseline='top';c.fillText(String(l).substring(5),0,0);c.restore();});
}
draw('chart-months',D.months);draw('chart-landing',D.landing);draw('chart-score',D.score);
})();
)JS";

// "-" before a mean touchdown rate, but no "-0" when there is none.
std::string NegatedRounded(double value)
{
    // This relies on JsRoundText returning exactly "0" for a value that rounds to zero.
    const std::string r = JsRoundText(value);
    return r == "0" ? r : "-" + r;
}

void Kpi(std::string& html, const char* label, const std::string& value, const char* unit = "")
{
    // Only value is HTML-escaped; label and unit are inserted as they are, and every call here
    // passes them as literals.
    html += std::string("<div class=\"kpi\"><div class=\"label\">") + label + "</div><div class=\"value\">" +
            HtmlEscape(value) + (*unit ? std::string("<span class=\"unit\">") + unit + "</span>" : std::string()) +
            "</div></div>";
}

void Fig(std::string& html, const char* label, const std::string& value, const std::string& note = {},
         const char* cls = "fig", const char* colour = nullptr)
{
    // value and note are escaped, while cls and colour go into attributes as given. The note div
    // is left out when note is empty, and the style attribute when colour is null.
    html += std::string("<div class=\"") + cls + "\"><div class=\"label\">" + label + "</div><div class=\"v\"" +
            (colour ? std::string(" style=\"color:") + colour + "\"" : std::string()) + ">" + HtmlEscape(value) +
            "</div>" + (note.empty() ? std::string() : "<div class=\"note\">" + HtmlEscape(note) + "</div>") + "</div>";
}

void TopList(std::string& html, const std::vector<TCountEntry>& entries)
{
    if (entries.empty()) {
        html += "<div class=\"empty\">Aucune donnée.</div>";
        return;
    }
    html += "<ol class=\"top-list\">";
    // At most the first seven entries are listed, ranked from 1.
    for (std::size_t i = 0; i < entries.size() && i < 7; ++i)
        html += "<li><span class=\"rank\">" + std::to_string(i + 1) + "</span><span class=\"nm\">" +
                HtmlEscape(entries[i].FName) + "<small>" + std::to_string(entries[i].FCount) +
                " passage(s)</small></span><span class=\"ct\">" + std::to_string(entries[i].FCount) + "</span></li>";
    html += "</ol>";
}

void CardHead(std::string& html, const char* title, const char* note)
{
    html +=
        std::string("<div class=\"card-head\"><h2>") + title + "</h2><span class=\"note\">" + note + "</span></div>";
}

void TrendBox(std::string& html, const char* label, const TRecentTrend& t, bool higherBetter, const char* unit)
{
    if (!t.FEnough) {
        Fig(html, label, "Pas assez de recul", {}, "fig", "#58dfff");
        return;
    }
    const double d = t.Delta();
    // A delta of exactly 0 counts as good. Otherwise higherBetter decides which sign is good, so a
    // falling touchdown rate is good; good shows green and anything else amber.
    const bool good = d == 0 || (higherBetter ? d > 0 : d < 0);
    // A "+" is prefixed here only to non-negative deltas.
    Fig(html, label, (d >= 0 ? "+" : "") + JsFixed(d, 1) + unit + " vs historique", {}, "fig",
        good ? "#54e59a" : "#ffc857");
}

} // namespace

std::string BuildPilotStatsPage(const std::string& logbookText)
{
    std::string text = logbookText;
    // Every backtick is removed from the logbook text before it is read, so no field read from it
    // contains one.
    std::erase(text, '`');
    // kEveryDataLine keeps lines of any field count, and missing columns read as 0 or empty, so
    // older lines count in every total.
    const std::vector<TLogbookFlight> flights = ReadLogbookText(text, kEveryDataLine);
    const TPilotStats s = ComputePilotStats(flights);

    std::string html;
    html.reserve(16384);
    AppendDocumentStart(html, {"MSFS Vantrel - Statistiques pilote avancées", false, false, kStatsCss});
    AppendReportHeader(html, "📈", "STATISTIQUES PILOTE AVANCÉES", "V2.42 · PILOT ANALYTICS");
    html += "<main>\n<section class=\"kpis\" id=\"kpis\">";
    Kpi(html, "VOLS", std::to_string(s.FFlights));
    Kpi(html, "TEMPS TOTAL", StatsDurationText(s.FTotalSec));
    Kpi(html, "DISTANCE", JsRoundText(s.FTotalNm), "NM");
    Kpi(html, "AÉROPORTS", std::to_string(s.FAirports.size()));
    Kpi(html, "PAYS", std::to_string(s.FCountries.size()));
    Kpi(html, "APPAREILS", std::to_string(s.FFleet.size()));
    Kpi(html, "FPM MOYEN", NegatedRounded(s.FAvgFpm), "FPM");
    Kpi(html, "SCORE MOYEN", JsRoundText(s.FAvgGlobal), "/100");
    html += "</section>\n<div class=\"mid\"><section class=\"card\">";
    CardHead(html, "ACTIVITÉ DES 12 DERNIERS MOIS", "vols / heures / distance");
    html +=
        "<canvas id=\"chart-months\" width=\"1000\" height=\"210\"></canvas><div class=\"legend\"><span><i "
        "style=\"background:#58dfff\"></i>Vols</span><span><i style=\"background:#54e59a\"></i>Heures</span><span><i "
        "style=\"background:#ffc857\"></i>Distance / 100 NM</span></div></section><section class=\"card\" "
        "id=\"top-airports\">";
    CardHead(html, "TOP AÉROPORTS", "départs + arrivées");
    TopList(html, s.FAirports);
    html += "</section></div>\n<div class=\"grid3\"><section class=\"card\">";
    CardHead(html, "QUALITÉ DES ATTERRISSAGES", "12 derniers vols");
    html += "<canvas id=\"chart-landing\" width=\"650\" height=\"180\"></canvas><div class=\"legend\"><span><i "
            "style=\"background:#ffc857\"></i>|FPM|</span></div></section><section class=\"card\">";
    CardHead(html, "SCORE GLOBAL", "12 derniers vols");
    html += "<canvas id=\"chart-score\" width=\"650\" height=\"180\"></canvas><div class=\"legend\"><span><i "
            "style=\"background:#58dfff\"></i>Score /100</span></div></section><section class=\"card\" "
            "id=\"top-countries\">";
    CardHead(html, "TOP PAYS", "activité enregistrée");
    TopList(html, s.FCountries);
    html += "</section></div>\n<section class=\"card\" id=\"fleet\">";
    CardHead(html, "FLOTTE PERSONNELLE DÉTAILLÉE", "heures / NM / performance");
    if (s.FFleet.empty()) {
        html += "<div class=\"empty\">Aucune donnée flotte.</div>";
    } else {
        html += "<div class=\"fleet\">";
        // At most ten aircraft are shown, in the fleet order of most time flown.
        for (std::size_t i = 0; i < s.FFleet.size() && i < 10; ++i) {
            const TFleetEntry& e = s.FFleet[i];
            // Dividing by at least 1 keeps these averages finite for any entry.
            const double flightsDiv = std::max(1, e.FFlights);
            html += "<div class=\"plane\"><div class=\"nm\">" + HtmlEscape("✈ " + e.FAircraft) +
                    "</div><div class=\"six\">";
            Fig(html, "VOLS", std::to_string(e.FFlights));
            Fig(html, "HEURES", StatsDurationText(e.FSeconds));
            Fig(html, "DISTANCE", JsRoundText(e.FNm) + " NM");
            Fig(html, "FPM MOY.", NegatedRounded(e.FAbsFpmSum / flightsDiv));
            Fig(html, "SCORE MOY.", JsRoundText(e.FGlobalSum / flightsDiv) + "/100");
            // The hour divisor is floored at 0.1, so an aircraft with 60 NM and no recorded time
            // shows 600 NM/h instead of dividing by zero.
            Fig(html, "NM / H", JsRoundText(e.FNm / std::max(0.1, e.FSeconds / 3600)));
            html += "</div></div>";
        }
        html += "</div>";
    }
    html += "</section>\n<section class=\"card\" id=\"transport\">";
    CardHead(html, "STATISTIQUES DE TRANSPORT", "passagers / fret / productivité");
    html += "<div class=\"four\">";
    Fig(html, "PASSAGERS TRANSPORTÉS", FrenchGroupedInt(s.FTotalPax), "cumul des vols enregistrés", "fig big");
    Fig(html, "FRET TRANSPORTÉ", JsFixed(s.FTotalFreightKg / 1000, 1) + " t",
        FrenchGroupedInt(s.FTotalFreightKg) + " kg", "fig big");
    Fig(html, "PASSAGER-NM", FrenchGroupedInt(s.FPaxNm), "passagers × distance", "fig big");
    Fig(html, "TONNE-NM FRET", FrenchGroupedInt(s.FFreightTonneNm), "tonnes de fret × NM", "fig big");
    html += "</div></section>\n<section class=\"card\" id=\"records\">";
    CardHead(html, "RECORDS PILOTE", "historique complet");
    html += "<div class=\"four\">";
    // Shows "--" when the record index is negative, meaning no flight set it; otherwise it shows
    // that flight's figure with its route as the note.
    const auto record = [&](const char* label, int index, auto value) {
        if (index < 0) {
            Fig(html, label, "--", {}, "fig big");
            return;
        }
        const TLogbookFlight& f = flights[std::size_t(index)];
        Fig(html, label, value(f), f.FDep + " → " + f.FArr, "fig big");
    };
    // The best landing is chosen by absolute rate but shown with the sign it has in the logbook.
    record("MEILLEUR POSÉ", s.FBestLanding, [](const TLogbookFlight& f) { return JsRoundText(f.FFpm) + " FPM"; });
    record("PLUS LONG VOL", s.FLongestFlight, [](const TLogbookFlight& f) { return JsRoundText(f.FNm) + " NM"; });
    record("MEILLEUR SCORE", s.FBestScore, [](const TLogbookFlight& f) { return JsRoundText(f.FGlobal) + "/100"; });
    record("PLUS LONGUE DURÉE", s.FLongestDuration,
           [](const TLogbookFlight& f) { return StatsDurationText(f.FSeconds); });
    html += "</div></section>\n<section class=\"card\" id=\"trend\">";
    CardHead(html, "TENDANCE RÉCENTE", "6 derniers vols vs historique");
    html += "<div class=\"four\">";
    TrendBox(html, "SCORE GLOBAL", s.FTrendGlobal, true, " pt");
    TrendBox(html, "FPM MOYEN", s.FTrendFpm, false, " FPM");
    TrendBox(html, "DISTANCE MOYENNE", s.FTrendNm, true, " NM");
    TrendBox(html, "APPROCHE FINALE", s.FTrendAppFinal, true, " pt");
    html += "</div></section>\n</main>\n";
    AppendReportFooter(html, "MSFS Vantrel V2.44.7 · statistiques calculées localement depuis flight_history.csv");

    // The month series are scaled to match the legend: hours come from seconds, and distance is in
    // hundreds of NM.
    TJson monthLabels = TJson::array(), mFlights = TJson::array(), mHours = TJson::array(), mDist = TJson::array();
    for (const TMonthActivity& m : s.FMonths) {
        monthLabels.push_back(m.FMonth);
        mFlights.push_back(m.FFlights);
        mHours.push_back(m.FSeconds / 3600);
        mDist.push_back(m.FNm / 100);
    }
    TJson lastLabels = TJson::array(), lastFpm = TJson::array(), lastGlobal = TJson::array();
    // The landing and score charts take the last 12 flights, labelled from 1 starting at the
    // oldest of them; with fewer flights, all of them are used.
    for (std::size_t i = flights.size() > 12 ? flights.size() - 12 : 0, k = 1; i < flights.size(); ++i, ++k) {
        lastLabels.push_back(std::to_string(k));
        lastFpm.push_back(std::fabs(flights[i].FFpm));
        lastGlobal.push_back(flights[i].FGlobal);
    }
    // "fixed" pins the score chart's axis at 100, while the other charts scale to their own data.
    TJson d = {
        {"months",
         {{"labels", monthLabels},
          {"series", TJson::array({{{"c", "#58dfff"}, {"v", mFlights}},
                                   {{"c", "#54e59a"}, {"v", mHours}},
                                   {{"c", "#ffc857"}, {"v", mDist}}})}}},
        {"landing", {{"labels", lastLabels}, {"series", TJson::array({{{"c", "#ffc857"}, {"v", lastFpm}}})}}},
        {"score",
         {{"labels", lastLabels}, {"fixed", 100}, {"series", TJson::array({{{"c", "#58dfff"}, {"v", lastGlobal}}})}}}};
    // The data block and the helper script come before the stats script, because that script calls
    // data, fin and font at once and does not define them itself.
    AppendDataBlock(html, "stats-data", d);
    AppendScript(html, ReportScriptHelpers());
    AppendScript(html, kStatsScript);
    html += "</body>\n</html>\n";
    return html;
}

void GeneratePilotStats(const std::string& outputPath, const std::string& logbookText)
{
    WriteReportPage(outputPath, BuildPilotStatsPage(logbookText));
}

} // namespace vantrel
