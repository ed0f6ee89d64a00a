/*
 * Builds the pilot world map page from the flights folder. CollectWorldMapData reads each flight
 * summary and its telemetry file and passes both to AddWorldMapFlight. That function adds the
 * distance and countries, places the departure and arrival airports at the first and last valid
 * telemetry points, and keeps a thinned route. BuildPilotWorldMapPage then writes the totals, a
 * JSON data block and the map script, which draws with Leaflet or, failing that, on a plain
 * canvas. GeneratePilotWorldMap chains the two and writes the file.
 */
#include "reports/PilotWorldMap.h"

#include "platform/Environment.h"
#include "platform/PathText.h"
#include "platform/TextFile.h"
#include "records/TelemetryFormat.h"
#include "reports/ReportFrame.h"
#include "reports/SummaryReader.h"
#include "util/Strings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace vantrel {

// Keeps a route to about 350 steps: 7001 lines give a step of 20, and anything under 700 lines
// gives 1, so every line is read.
int RouteThinningStep(int lineCount)
{
    return std::max(1, lineCount / 350);
}

// One visit gives a radius of 6, each further visit adds 1, and seven visits or more stay at 12.
int WorldAirportRadius(int count)
{
    return std::min(12, count + 5);
}

namespace {

// 999 lies outside both coordinate ranges, so a point that is never filled in is never valid.
struct TLinePoint {
    bool FValid = false;
    double FLat = 999, FLon = 999;
};

// Non-finite readings become 999 so they fail the range test, while a point at exactly 0,0 counts
// as valid.
TLinePoint ReadLinePoint(std::string_view line)
{
    TLinePoint p;
    // A line without a longitude field leaves both unreadable.
    const double lat = ReadNumberField(TelemetryField(line, ETelemetryColumn::Lat));
    const double lon = ReadNumberField(TelemetryField(line, ETelemetryColumn::Lon));
    p.FLat = std::isfinite(lat) ? lat : 999;
    p.FLon = std::isfinite(lon) ? lon : 999;
    p.FValid = std::fabs(p.FLat) <= 90 && std::fabs(p.FLon) <= 180;
    return p;
}

// Airports without an identifier are skipped. The visit count grows with each call, but position
// and country are overwritten, so the last flight read decides where the marker sits. A flight
// that departs from and lands at the same identifier counts twice.
void RecordAirport(TWorldMapData& data, const std::string& ident, const TLinePoint& at, const std::string& country)
{
    if (ident.empty())
        return;
    TWorldAirport& a = data.FAirports[ident];
    ++a.FCount;
    a.FLat = at.FLat;
    a.FLon = at.FLon;
    a.FCountry = country;
}

} // namespace

// The distance and countries are counted even when the telemetry has no usable point, so the
// DISTANCE and PAYS totals can include flights that draw nothing. Countries are trimmed before the
// set deduplicates them, while the airport keeps the untrimmed text.
void AddWorldMapFlight(TWorldMapData& data, const std::string& dep, const std::string& depCountry,
                       const std::string& arr, const std::string& arrCountry, const std::string& flight,
                       const std::string& aircraft, double distanceNm, std::string_view telemetryText)
{
    data.FDistanceNm += distanceNm;
    for (const std::string& c : {depCountry, arrCountry})
        if (const std::string t = Trim(c); !t.empty())
            data.FCountries.insert(t);

    // A UTF-8 byte-order mark would otherwise stay attached to the first line.
    if (telemetryText.size() >= 3 && telemetryText.substr(0, 3) == "\xEF\xBB\xBF")
        telemetryText.remove_prefix(3);
    // Line boundaries first; only the lines the route keeps are read as numbers (a long flight has
    // thousands of lines and keeps a few hundred).
    std::vector<std::string_view> lines;
    lines.reserve(telemetryText.size() / 100 + 2);
    for (std::size_t pos = 0; pos < telemetryText.size();) {
        const void* nl = std::memchr(telemetryText.data() + pos, '\n', telemetryText.size() - pos);
        const std::size_t end =
            nl ? std::size_t(static_cast<const char*>(nl) - telemetryText.data()) : telemetryText.size();
        std::string_view line = telemetryText.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        // After a final newline pos equals the size and the loop ends, so no empty last line is
        // added.
        pos = end + 1;
    }
    if (lines.size() < 2)
        return;
    int first = -1, last = -1;
    TLinePoint firstPoint, lastPoint;
    // The forward scan stops at the first valid point.
    for (std::size_t i = 1; i < lines.size() && first < 0; ++i)
        if (const TLinePoint p = ReadLinePoint(lines[i]); p.FValid) {
            first = int(i);
            firstPoint = p;
        }
    if (first < 0)
        return;
    // The backward scan stops at first at the latest, since that line is valid, so last is always
    // found and the unsigned index never passes below first.
    for (std::size_t i = lines.size() - 1; i >= std::size_t(first) && last < 0; --i)
        if (const TLinePoint p = ReadLinePoint(lines[i]); p.FValid) {
            last = int(i);
            lastPoint = p;
        }
    // Airports are placed at the first and last valid telemetry points, not at any position taken
    // from the summary.
    RecordAirport(data, dep, firstPoint, depCountry);
    RecordAirport(data, arr, lastPoint, arrCountry);

    const int step = RouteThinningStep(last - first + 1);
    TWorldRoute route{dep, arr, flight, aircraft, distanceNm, {}};
    route.FPoints.reserve(std::size_t((last - first) / step + 2));
    route.FPoints.emplace_back(firstPoint.FLat, firstPoint.FLon);
    // Interior lines that fail to read are dropped rather than replaced, so their neighbours are
    // joined by one straight segment.
    for (int i = first + step; i < last; i += step)
        if (const TLinePoint p = ReadLinePoint(lines[std::size_t(i)]); p.FValid)
            route.FPoints.emplace_back(p.FLat, p.FLon);
    // With a single valid point, first equals last and the route would hold one point, which the
    // next test discards; the airports are still recorded.
    if (last != first)
        route.FPoints.emplace_back(lastPoint.FLat, lastPoint.FLon);
    if (route.FPoints.size() > 1)
        data.FRoutes.push_back(std::move(route));
}

// Reads only the folder's top level. std::filesystem does not specify directory order, so route
// order can vary between runs. An iteration error ends the scan quietly and keeps what was
// collected so far.
TWorldMapData CollectWorldMapData(const std::string& flightsFolder)
{
    namespace fs = std::filesystem;
    TWorldMapData data;
    std::error_code ec;
    for (fs::directory_iterator it(PathFromUtf8(flightsFolder), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = Utf8FromPath(it->path().filename());
        // Skips any file whose extension is not .json and any name ending in .active.json, both
        // compared with SameTextAscii.
        if (!SameTextAscii(Utf8FromPath(it->path().extension()), ".json") ||
            (name.size() >= 12 && SameTextAscii(std::string_view(name).substr(name.size() - 12), ".active.json")))
            continue;
        std::string text;
        // Non-regular entries, unreadable files, summaries that fail to parse or name no telemetry
        // file, and missing telemetry files are all skipped without error.
        if (!it->is_regular_file(ec) || !ReadFileBytes(Utf8FromPath(it->path()), text, EReadLinks::Refuse))
            continue;
        const auto summary = ReadFlightSummaryText(text);
        if (!summary || summary->FTelemetryFile.empty())
            continue;
        // The telemetry file name is taken relative to the flights folder.
        const std::string telemetryPath = PathJoin(flightsFolder, summary->FTelemetryFile);
        std::string telemetry;
        if (!FileExists(telemetryPath) || !ReadFileBytes(telemetryPath, telemetry, EReadLinks::Refuse))
            continue;
        AddWorldMapFlight(data, summary->FDepartureIcao, summary->FDepartureCountry, summary->FArrivalIcao,
                          summary->FArrivalCountry, summary->FFlightNumber, summary->FAircraft, summary->FDistanceNm,
                          telemetry);
    }
    return data;
}

namespace {

// Appended after the base sheet; keeps the map filling the window behind the fixed overlays.
const char kWorldCss[] = R"CSS(
html,body{height:100%;overflow:hidden}
body{background:#06111b}
#map{position:fixed;inset:0;background:#06111b}
#map canvas.fallback{width:100%;height:100%;background:transparent;border-radius:0}
body.dark-mode .leaflet-tile-pane{filter:brightness(1.08) contrast(.98) saturate(.92)}
.leaflet-container{background:#06111b;font-family:"Segoe UI",Arial,sans-serif}
.overlay{position:fixed;z-index:1000;background:rgba(4,24,36,.93);border:1px solid #145b80;border-radius:13px;box-shadow:0 10px 30px rgba(0,0,0,.45)}
.panel{top:16px;left:16px;padding:14px 16px;width:330px;max-width:calc(100vw - 32px)}
.panel .t{font-size:16px;font-weight:800;letter-spacing:.08em}
.panel .s{font-size:11px;color:#8fb3c8;margin:2px 0 12px}
.nums{display:grid;grid-template-columns:1fr 1fr;gap:8px}
.num{background:rgba(3,20,31,.85);border:1px solid #124a68;border-radius:9px;padding:7px 9px}
.num .v{font-size:20px;font-weight:800;color:#58dfff;margin-top:2px;white-space:nowrap}
#map-status{margin-top:10px;font-size:11px;font-weight:700;color:#ffc857;letter-spacing:.08em}
.key{right:16px;bottom:26px;padding:10px 14px;font-size:12px;display:grid;gap:6px}
.key i{display:inline-block;vertical-align:middle;margin-right:8px}
.key .ap{width:11px;height:11px;border-radius:50%;border:2px solid #58dfff;background:#071c28}
.key .rt{width:26px;border-top:2px dashed #54e59a}
.leaflet-popup-content-wrapper,.leaflet-popup-tip{background:#062030;color:#eaf7ff;border:1px solid #145b80}
)CSS";

// Reads the world-data block written by BuildPilotWorldMapPage, so its keys must match: routes
// carry dep, dest, flight, aircraft, nm and pts, and airports carry id, lat, lon, country, count
// and r. If Leaflet fails to load or build throws, fallback draws on a canvas at twice the box
// size. It scales longitude by the cosine of the mid latitude and pads the extent by at least 2
// degrees.
const char kWorldScript[] = R"JS(
(function(){
var D=data('world-data'),box=document.getElementById('map');
function popup(lines){var d=el('div');lines.forEach(function(l,k){if(k)d.appendChild(el('br'));d.appendChild(k?document.createTextNode(l):el('b','',l));});return d;}
function routePopup(r){return popup([r.dep+' → '+r.dest,r.flight||'Vol',r.aircraft,Math.round(r.nm)+' NM']);}
function airportPopup(a){return popup([a.id,a.country,a.count+' passage'+(a.count>=2?'s':'')]);}
function build(){
  var map=L.map(box,{zoomControl:false,preferCanvas:true,worldCopyJump:true}).setView([30,0],2);
  L.control.zoom({position:'topright'}).addTo(map);
  L.tileLayer(TILE_URL,{maxZoom:19,maxNativeZoom:17,attribution:'Map data &copy; OpenStreetMap contributors, SRTM | Map style &copy; OpenTopoMap'}).addTo(map);
  document.body.classList.add('dark-mode');
  L.control.scale({position:'bottomleft',metric:true,imperial:true,maxWidth:150}).addTo(map);
  var bounds=[];
  D.routes.forEach(function(r){L.polyline(r.pts,{color:'#54e59a',weight:2,opacity:0.5,dashArray:'5,6'}).bindPopup(routePopup(r)).addTo(map);
    r.pts.forEach(function(p){bounds.push(p);});});
  D.airports.forEach(function(a){L.circleMarker([a.lat,a.lon],{radius:a.r,color:'#58dfff',weight:2,fillColor:'#071c28',fillOpacity:0.94}).bindPopup(airportPopup(a)).addTo(map);
    bounds.push([a.lat,a.lon]);});
  if(bounds.length)map.fitBounds(bounds,{padding:[80,80],maxZoom:6});
}
function fallback(){
  document.getElementById('map-status').textContent='Carte indisponible · routes tracées hors ligne';
  var cv=el('canvas','fallback');box.appendChild(cv);var W=cv.width=(box.clientWidth||1200)*2,H=cv.height=(box.clientHeight||800)*2,c=cv.getContext('2d');
  var a=Infinity,b=-Infinity,p=Infinity,q=-Infinity;
  function take(pt){a=Math.min(a,pt[0]);b=Math.max(b,pt[0]);p=Math.min(p,pt[1]);q=Math.max(q,pt[1]);}
  D.routes.forEach(function(r){r.pts.forEach(take);});D.airports.forEach(function(x){take([x.lat,x.lon]);});
  if(a>b){a=-60;b=80;p=-180;q=180;}
  var pad=Math.max(2,(b-a)*0.15,(q-p)*0.1);a-=pad;b+=pad;p-=pad;q+=pad;
  var k=Math.cos(Math.max(-80,Math.min(80,(a+b)/2))*Math.PI/180),sc=Math.min(W/((q-p)*k),H/(b-a)),ox=(W-(q-p)*k*sc)/2,oy=(H-(b-a)*sc)/2;
  function P(pt){return [ox+(pt[1]-p)*k*sc,H-oy-(pt[0]-a)*sc];}
  c.strokeStyle='rgba(88,223,255,.08)';c.lineWidth=2;
  for(var g=-180;g<=180;g+=10){var x=P([0,g])[0];c.beginPath();c.moveTo(x,0);c.lineTo(x,H);c.stroke();}
  for(g=-80;g<=80;g+=10){var y=P([g,0])[1];c.beginPath();c.moveTo(0,y);c.lineTo(W,y);c.stroke();}
  c.strokeStyle='rgba(84,229,154,.75)';c.lineWidth=4;c.setLineDash([10,12]);
  D.routes.forEach(function(r){c.beginPath();r.pts.forEach(function(pt,j){var xy=P(pt);if(j)c.lineTo(xy[0],xy[1]);else c.moveTo(xy[0],xy[1]);});c.stroke();});
  c.setLineDash([]);c.font='bold 22px "Segoe UI",Arial,sans-serif';
  D.airports.forEach(function(x){var xy=P([x.lat,x.lon]);c.beginPath();c.arc(xy[0],xy[1],x.r*2,0,Math.PI*2);c.fillStyle='#071c28';c.fill();c.strokeStyle='#58dfff';c.lineWidth=4;c.stroke();
    c.fillStyle='#eaf7ff';c.fillText(x.id,xy[0]+x.r*2+6,xy[1]+7);});
}
loadLeaflet(function(){try{build();}catch(e){fallback();}},fallback);
})();
)JS";

// Every page line passes through here and ends in CR LF.
void Line(std::string& html, std::string_view text)
{
    html += text;
    html += "\r\n";
}

} // namespace

// Builds the page as one string: shared head, overlay panel with the four totals, legend, JSON
// data block and scripts, with "</html>" last and no line ending after it.
std::string BuildPilotWorldMapPage(const TWorldMapData& data)
{
    std::string head;
    AppendDocumentStart(head, {"MSFS Vantrel - Carte mondiale pilote", false, true, kWorldCss});
    std::string html;
    // The reserve figures are estimates; exceeding them only costs a reallocation.
    html.reserve(head.size() + 4096 + data.FRoutes.size() * 8000);
    // One line per element, CR LF between lines.
    for (const std::string_view line : SplitLines(head))
        Line(html, line);
    Line(html, "<div id=\"map\"></div>");
    Line(html,
         "<div class=\"overlay panel\"><div class=\"t\">🌍 CARTE MONDIALE PILOTE</div><div class=\"s\">MSFS Vantrel · "
         "historique personnel</div><div class=\"nums\">");
    // Only the value is escaped; id and label are literals and are inserted as they are.
    const auto num = [&](const char* id, const char* label, const std::string& value) {
        Line(html, std::string("<div class=\"num\"><div class=\"label\">") + label + "</div><div class=\"v\" id=\"" +
                       id + "\">" + HtmlEscape(value) + "</div></div>");
    };
    // Counts drawn routes, not summaries read, so flights that produced no route are left out.
    num("n-flights", "VOLS CARTOGRAPHIÉS", std::to_string(data.FRoutes.size()));
    num("n-airports", "AÉROPORTS VISITÉS", std::to_string(data.FAirports.size()));
    num("n-countries", "PAYS", std::to_string(data.FCountries.size()));
    num("n-distance", "DISTANCE", JsRoundText(data.FDistanceNm) + " NM");
    Line(html, "</div><div id=\"map-status\"></div></div>");
    Line(html,
         "<div class=\"overlay key\"><div><i class=\"ap\"></i>Aéroport visité</div><div><i class=\"rt\"></i>Route "
         "réellement volée</div></div>");

    // Written by hand: a few hundred thousand coordinates, in their shortest exact form.
    std::string block = "<script type=\"application/json\" id=\"world-data\">{\"routes\":[";
    block.reserve(data.FRoutes.size() * 9000 + 4096);
    // to_chars without a precision writes the shortest text that reads back as the same double.
    // Points come only from valid lines, so they are always finite.
    const auto number = [&block](double v) {
        char buf[32];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        block.append(buf, r.ptr);
    };
    for (std::size_t i = 0; i < data.FRoutes.size(); ++i) {
        const TWorldRoute& r = data.FRoutes[i];
        // Strings and the distance go through ScriptSafeJson, so quotes are escaped and no
        // "</script>" can end the block early.
        block += i ? ",{\"dep\":" : "{\"dep\":";
        block += ScriptSafeJson(r.FDep);
        block += ",\"dest\":";
        block += ScriptSafeJson(r.FDest);
        block += ",\"flight\":";
        block += ScriptSafeJson(r.FFlight);
        block += ",\"aircraft\":";
        block += ScriptSafeJson(r.FAircraft);
        block += ",\"nm\":";
        block += ScriptSafeJson(r.FNm);
        block += ",\"pts\":[";
        for (std::size_t k = 0; k < r.FPoints.size(); ++k) {
            block += k ? ",[" : "[";
            number(r.FPoints[k].first);
            block += ',';
            number(r.FPoints[k].second);
            block += ']';
        }
        block += "]}";
    }
    block += "],\"airports\":";
    // Airports are written in the map's identifier order, each with a radius computed here that
    // both the markers and the fallback drawing use.
    TJson airports = TJson::array();
    for (const auto& [ident, a] : data.FAirports)
        airports.push_back({{"id", ident},
                            {"lat", a.FLat},
                            {"lon", a.FLon},
                            {"country", a.FCountry},
                            {"count", a.FCount},
                            {"r", WorldAirportRadius(a.FCount)}});
    block += ScriptSafeJson(airports);
    block += "}</script>\n";
    // The block's own trailing "\n" is cut so that Line ends it with CR LF like the rest.
    Line(html, std::string_view(block).substr(0, block.size() - 1));
    std::string script;
    // Helpers come first because the world script calls data, el and loadLeaflet and reads
    // TILE_URL.
    AppendScript(script, ReportScriptHelpers());
    AppendScript(script, kWorldScript);
    for (const std::string_view line : SplitLines(script))
        Line(html, line);
    Line(html, "</body>");
    html += "</html>";
    return html;
}

bool GeneratePilotWorldMap(const std::string& flightsFolder, const std::string& outputPath)
{
    if (!DirectoryExists(flightsFolder))
        return false;
    const std::string html = BuildPilotWorldMapPage(CollectWorldMapData(flightsFolder));
    // A bare file name has an empty parent, so nothing is created and the page goes to the current
    // directory.
    const std::string folder = Utf8FromPath(PathFromUtf8(outputPath).parent_path());
    if (!folder.empty())
        ForceDirectories(folder);
    WriteReportPage(outputPath, html);
    return true;
}

} // namespace vantrel
