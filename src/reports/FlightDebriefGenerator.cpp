/*
 * Builds a self-contained HTML debriefing page for one flight: a map of the flown track coloured
 * by phase, score figures from the caller's input, and a telemetry replay with live figures, event
 * buttons and three charts. ComputeDebriefModel turns the parsed samples into elapsed times, key
 * events and single-colour runs of the track. BuildFlightDebriefPage writes static markup with
 * empty containers and embeds the model and the per-sample columns as the 'debrief-data' JSON
 * block. The embedded script drives the rest from that block through one sample index, which the
 * slider, player, events, chart cursors and map marker all follow.
 */
#include "reports/FlightDebriefGenerator.h"

#include "reports/ReportFrame.h"
#include "util/NumberFormat.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

// Colour of a track segment that ends at a sample of this phase. The strings live in a static
// table, so a phase maps to the same pointer on every call. A phase not listed, including an empty
// one, falls back to white, like PARKING.
const char* DebriefPhaseColour(const std::string& phase)
{
    static const struct {
        const char* FPhase;
        const char* FColour;
    } kColours[] = {{"PARKING", "#ffffff"},       {"TAXI", "#ffc857"},    {"TAKEOFF_ROLL", "#ff9f1c"},
                    {"INITIAL_CLIMB", "#ff4d4d"}, {"CLIMB", "#ff3030"},   {"CRUISE", "#54e59a"},
                    {"DESCENT", "#ff00ff"},       {"APPROACH", "#58dfff"}};
    for (const auto& c : kColours)
        if (phase == c.FPhase)
            return c.FColour;
    return "#ffffff";
}

// Index of the sample whose AGL is nearest to targetFt, used to place the 1000 FT and 500 FT
// events. Non-finite and negative AGL values are skipped. On a tie the earlier sample wins, since
// only a strictly smaller difference replaces it. The match must lie within 180 ft: for 1000 ft, a
// nearest AGL of 1150 returns its index, while 1200 returns -1. A flight with no usable AGL also
// returns -1, because bestDiff stays infinite.
int DebriefHeightCheckIndex(const std::vector<TTelemetrySample>& samples, double targetFt)
{
    int best = -1;
    double bestDiff = INFINITY;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double agl = std::isfinite(samples[i].FAglFt) ? samples[i].FAglFt : -1;
        if (agl < 0)
            continue;
        const double d = std::fabs(agl - targetFt);
        if (d < bestDiff) {
            bestDiff = d;
            best = int(i);
        }
    }
    return bestDiff <= 180 ? best : -1;
}

TDebriefModel ComputeDebriefModel(const std::vector<TTelemetrySample>& samples)
{
    TDebriefModel m;
    const std::size_t n = samples.size();
    m.FElapsedSec.resize(n);
    // Each sample's time from ReadLocalTimeSeconds is taken relative to the first sample's. If
    // either of the two cannot be read, the sample gets its own index instead, one unit per
    // sample. A time earlier than the first is held at 0. Example: readings of 36000 and 36150
    // give 150.
    const auto t0 = n ? ReadLocalTimeSeconds(samples[0].FTime) : std::nullopt;
    for (std::size_t i = 0; i < n; ++i) {
        const auto t = ReadLocalTimeSeconds(samples[i].FTime);
        m.FElapsedSec[i] = (t0 && t) ? double(std::max<int64_t>(0, *t - *t0)) : double(i);
    }
    m.FTotalSec = n ? m.FElapsedSec.back() : 0;

    if (const int i = DebriefHeightCheckIndex(samples, 1000); i >= 0)
        m.FEvents.push_back({"1000 FT", i});
    if (const int i = DebriefHeightCheckIndex(samples, 500); i >= 0)
        m.FEvents.push_back({"500 FT", i});
    // Only the first sample whose phase is exactly "APPROACH" becomes an event.
    for (std::size_t i = 0; i < n; ++i)
        if (samples[i].FPhase == "APPROACH") {
            m.FEvents.push_back({"APPROCHE", int(i)});
            break;
        }
    // TOUCHER is always placed on the last sample, whatever its phase or height.
    if (n)
        m.FEvents.push_back({"TOUCHER", int(n - 1)});
    // Sorted by sample index so the page lists events in flight order. stable_sort keeps the
    // insertion order (1000 FT, 500 FT, APPROCHE, TOUCHER) among events on the same sample.
    std::stable_sort(m.FEvents.begin(), m.FEvents.end(),
                     [](const TDebriefEvent& a, const TDebriefEvent& b) { return a.FSample < b.FSample; });

    // Consecutive segments of one colour become one line: far fewer map objects on long flights.
    for (std::size_t i = 1; i < n; ++i) {
        // Each pair of neighbouring samples that both have a position gives one segment, coloured
        // by the later sample's phase. A pair where either sample lacks a position is skipped,
        // which leaves a gap in the track.
        const TTelemetrySample &a = samples[i - 1], &b = samples[i];
        if (!a.HasPosition() || !b.HasPosition())
            continue;
        const char* colour = DebriefPhaseColour(b.FPhase);
        // A segment joins the last run only if that run has the same colour, ends exactly at this
        // segment's start, and the previous segment was drawn (sample i-2 has a position). The
        // last test keeps a run from bridging a gap whose two sides share a point. Example:
        // samples 0-3, all CLIMB with positions, give one run of four points. If sample 2 has no
        // position, 0-1 forms a run, 1-2 and 2-3 are skipped, and 3-4 starts a new run.
        const bool continues = !m.FTrack.empty() && m.FTrack.back().FColour == colour &&
                               m.FTrack.back().FPoints.back() == std::make_pair(a.FLat, a.FLon) && i >= 2 &&
                               samples[i - 2].HasPosition();
        if (!continues)
            m.FTrack.push_back({colour, {{a.FLat, a.FLon}}});
        m.FTrack.back().FPoints.emplace_back(b.FLat, b.FLon);
    }
    return m;
}

namespace {

// Page-specific styles. #map holds either the Leaflet map or the fallback canvas, and .live,
// #events and #slider style the replay controls the script drives.
const char kDebriefCss[] = R"CSS(
.toprow{display:grid;grid-template-columns:2.1fr .9fr;gap:16px}
#map{height:430px;border-radius:10px;border:1px solid #145b80;background:#06111b;position:relative;overflow:hidden}
#map canvas.fallback{width:100%;height:100%;background:transparent;border-radius:0}
#map-status{font-size:11px;font-weight:700;letter-spacing:.1em;color:#58dfff}
#map-status.off{color:#ffc857}
.leaflet-container{background:#06111b;font-family:"Segoe UI",Arial,sans-serif}
.leaflet-tile-pane{filter:brightness(.82) contrast(1.05) saturate(.85)}
.scorebig{display:flex;align-items:baseline;gap:6px;margin:6px 0 4px}
.scorebig .big{font-size:46px;font-weight:800;color:#58dfff;line-height:1}
.scorebig .of{font-size:16px;color:#8fb3c8;font-weight:700}
.verdict{display:inline-block;padding:4px 10px;border-radius:999px;font-size:11px;font-weight:800;letter-spacing:.12em;border:1px solid currentColor}
.figs{display:grid;grid-template-columns:1fr 1fr;gap:8px;margin:12px 0}
.fig{background:rgba(3,20,31,.8);border:1px solid #124a68;border-radius:9px;padding:7px 9px;min-width:0}
.fig .v{font-size:16px;font-weight:700;margin-top:2px;overflow-wrap:anywhere}
.bar{display:grid;grid-template-columns:70px 1fr 44px;gap:8px;align-items:center;margin-top:7px;font-size:11px;font-weight:700;color:#8fb3c8}
.bar .track{height:8px;border-radius:5px;background:rgba(88,223,255,.12);overflow:hidden}
.bar .fill{height:100%;border-radius:5px;background:linear-gradient(90deg,#1e9bd0,#58dfff)}
.bar .val{text-align:right;color:#eaf7ff}
.player .controls{display:flex;flex-wrap:wrap;gap:8px;align-items:center}
button{font:inherit;font-size:12px;font-weight:700;letter-spacing:.06em;color:#eaf7ff;background:rgba(8,40,58,.95);border:1px solid #1b6f98;border-radius:9px;padding:7px 12px;cursor:pointer}
button:hover{border-color:#58dfff}
button.sel{background:#58dfff;color:#031018;border-color:#58dfff}
#clock{margin-left:auto;font-size:15px;font-weight:700;color:#58dfff;font-variant-numeric:tabular-nums}
#slider{width:100%;margin:12px 0 10px;accent-color:#58dfff}
.live{display:grid;grid-template-columns:repeat(7,minmax(0,1fr));gap:8px}
.live .v{font-size:17px;font-weight:700;color:#eaf7ff;font-variant-numeric:tabular-nums;white-space:nowrap}
#events{display:flex;flex-wrap:wrap;gap:8px}
#events b{color:#58dfff;margin-right:2px}
.charts{display:grid;grid-template-columns:1fr;gap:16px}
@media (max-width:1050px){.toprow{grid-template-columns:1fr}.live{grid-template-columns:repeat(4,minmax(0,1fr))}}
@media (max-width:650px){#map{height:330px}.live{grid-template-columns:repeat(2,minmax(0,1fr))}}
)CSS";

// Runs once on load against 'debrief-data'. S holds parallel per-sample columns, all as long as
// S.t. show(i) clamps idx to 0..n-1 and refreshes the figures, every chart's cursor and the map
// marker. Playing advances speed samples every 250 ms and stops at the end. The -10 s and +10 s
// buttons move by round(10 / seconds per sample), with seconds per sample held at 0.25 or more:
// 600 s over 301 samples is 2 s per sample, so 5 samples. If Leaflet fails to load or buildMap
// throws, fallback draws the runs on a canvas, with longitude scaled by the cosine of the mid
// latitude.
const char kDebriefScript[] = R"JS(
(function(){
var D=data('debrief-data'),S=D.s,n=S.t.length,idx=0,speed=1,timer=null,marker=null;
function pad(v){return (v<10?'0':'')+v;}
function clock(s){s=Math.round(s);var h=Math.floor(s/3600),m=Math.floor(s%3600/60),x=s%60;return (h?pad(h)+':':'')+pad(m)+':'+pad(x);}
var total=n?S.t[n-1]:0,slider=document.getElementById('slider');
slider.max=String(Math.max(0,n-1));
function val(id,t){document.getElementById(id).textContent=t;}
function r0(v,u){return fin(v)?Math.round(v)+u:'--';}
function show(i){
  if(!n)return;idx=Math.max(0,Math.min(n-1,i));
  val('v-phase',S.ph[idx]||'--');val('v-alt',r0(S.alt[idx],' ft'));val('v-agl',r0(S.agl[idx],' ft'));
  val('v-gs',r0(S.gs[idx],' kt'));val('v-ias',r0(S.ias[idx],' kt'));val('v-vs',r0(S.vs[idx],' FPM'));
  val('v-g',(fin(S.g[idx])?S.g[idx]:1).toFixed(2));
  val('clock',clock(S.t[idx])+' / '+clock(total));slider.value=String(idx);
  charts.forEach(drawChart);
  if(marker&&fin(S.lat[idx])&&fin(S.lon[idx]))marker.setLatLng([S.lat[idx],S.lon[idx]]);
}
function stop(){if(timer){clearInterval(timer);timer=null;}val('play','▶ LECTURE');}
document.getElementById('play').addEventListener('click',function(){
  if(timer){stop();return;}
  if(idx>=n-1)show(0);
  val('play','❚❚ PAUSE');
  timer=setInterval(function(){if(idx>=n-1){stop();return;}show(Math.min(n-1,idx+speed));if(idx>=n-1)stop();},250);
});
function jump(sec){var step=Math.round(10/Math.max(0.25,total/Math.max(1,n-1)));show(idx+(sec<0?-step:step));}
document.getElementById('back').addEventListener('click',function(){jump(-10);});
document.getElementById('fwd').addEventListener('click',function(){jump(10);});
slider.addEventListener('input',function(){show(parseInt(slider.value,10)||0);});
Array.prototype.forEach.call(document.querySelectorAll('button[data-speed]'),function(b){
  b.addEventListener('click',function(){speed=parseInt(b.getAttribute('data-speed'),10)||1;
    Array.prototype.forEach.call(document.querySelectorAll('button[data-speed]'),function(o){o.classList.toggle('sel',o===b);});});
});
var ev=document.getElementById('events');
if(!D.events.length)ev.appendChild(el('div','empty','Aucun événement détecté.'));
D.events.forEach(function(e){var b=el('button');b.appendChild(el('b','',e.name));b.appendChild(document.createTextNode(' · '+clock(S.t[e.i])));
  b.addEventListener('click',function(){show(e.i);});ev.appendChild(b);});
var charts=[
 {id:'c-alt',s:[{v:S.alt,c:'#58dfff'},{v:S.agl,c:'#ffd800'}]},
 {id:'c-spd',s:[{v:S.gs,c:'#54e59a'},{v:S.ias,c:'#58dfff'}]},
 {id:'c-vs',s:[{v:S.vs,c:'#ff9f1c'}],zero:true,g:S.g}];
charts.forEach(function(ch){var mn=Infinity,mx=-Infinity,any=false;
  ch.s.forEach(function(s){s.v.forEach(function(x){if(fin(x)){any=true;if(x<mn)mn=x;if(x>mx)mx=x;}});});
  if(any&&ch.zero){mn=Math.min(mn,0);mx=Math.max(mx,0);}
  if(any&&mn===mx){mn-=1;mx+=1;}ch.any=any;ch.mn=mn;ch.mx=mx;
  if(ch.g){var gm=Infinity,gx=-Infinity;ch.g.forEach(function(x){if(fin(x)){if(x<gm)gm=x;if(x>gx)gx=x;}});
    if(gm<=gx){if(gm===gx){gm-=0.5;gx+=0.5;}ch.gmn=gm;ch.gmx=gx;}}});
function line(c,v,X,Y,colour,width){c.strokeStyle=colour;c.lineWidth=width;c.beginPath();var started=false;
  for(var k=0;k<v.length;k++){if(!fin(v[k]))continue;var x=X(k),y=Y(v[k]);if(started)c.lineTo(x,y);else{c.moveTo(x,y);started=true;}}
  c.stroke();}
function drawChart(ch){
  var cv=document.getElementById(ch.id),c=cv.getContext('2d'),W=cv.width,H=cv.height;c.clearRect(0,0,W,H);
  var L=38,R=10,T=10,B=18,w=W-L-R,h=H-T-B;
  if(!ch.any&&ch.gmn===undefined)return;
  c.strokeStyle='rgba(88,223,255,.13)';c.lineWidth=1;
  for(var j=0;j<4;j++){var y=T+h*j/3;c.beginPath();c.moveTo(L,y);c.lineTo(W-R,y);c.stroke();}
  function X(k){return L+(n>1?w*k/(n-1):0);}
  if(ch.any){var mn=ch.mn,mx=ch.mx;
    c.font=font(cv,11);c.fillStyle='#8fb3c8';c.textAlign='left';c.textBaseline='top';c.fillText(String(Math.round(mx)),2,T);
    c.textBaseline='bottom';c.fillText(String(Math.round(mn)),2,T+h);
    ch.s.forEach(function(s){line(c,s.v,X,function(v){return T+h-(v-mn)/(mx-mn)*h;},s.c,2);});}
  if(ch.gmn!==undefined){var gm=ch.gmn,gx=ch.gmx;
    line(c,ch.g,X,function(v){return T+h-(v-gm)/(gx-gm)*h;},'rgba(227,108,255,.85)',1.2);
    c.font=font(cv,11);c.fillStyle='#e36cff';c.textAlign='right';c.textBaseline='top';c.fillText(gx.toFixed(2)+' G',W-R,T);
    c.textBaseline='bottom';c.fillText(gm.toFixed(2)+' G',W-R,T+h);}
  var xc=X(idx);c.save();c.strokeStyle='#ffffff';c.lineWidth=1.2;c.setLineDash([5,4]);c.beginPath();c.moveTo(xc,T);c.lineTo(xc,T+h);c.stroke();c.restore();
}
var status=document.getElementById('map-status'),mapBox=document.getElementById('map');
function fallback(){
  status.textContent='Carte indisponible · replay toujours actif';status.className='off';
  if(!D.track.length)return;
  var cv=el('canvas','fallback');mapBox.appendChild(cv);var W=cv.width=mapBox.clientWidth*2||1200,H=cv.height=mapBox.clientHeight*2||860,c=cv.getContext('2d');
  var a=Infinity,b=-Infinity,p=Infinity,q=-Infinity;D.track.forEach(function(r){r.p.forEach(function(pt){a=Math.min(a,pt[0]);b=Math.max(b,pt[0]);p=Math.min(p,pt[1]);q=Math.max(q,pt[1]);});});
  var k=Math.cos((a+b)/2*Math.PI/180),sx=(q-p)*k||1e-6,sy=(b-a)||1e-6,sc=Math.min(W*0.84/sx,H*0.84/sy),ox=(W-sx*sc)/2,oy=(H-sy*sc)/2;
  function P(pt){return [ox+(pt[1]-p)*k*sc,H-oy-(pt[0]-a)*sc];}
  D.track.forEach(function(r){c.strokeStyle=r.c;c.lineWidth=5;c.beginPath();r.p.forEach(function(pt,j){var xy=P(pt);if(j)c.lineTo(xy[0],xy[1]);else c.moveTo(xy[0],xy[1]);});c.stroke();});
}
function buildMap(){
  var map=L.map(mapBox,{zoomControl:true});
  L.tileLayer(TILE_URL,{maxZoom:19,maxNativeZoom:17,attribution:'Map data © OpenStreetMap contributors, SRTM | Map style © OpenTopoMap'}).addTo(map);
  var pts=[];for(var i=0;i<n;i++)if(fin(S.lat[i])&&fin(S.lon[i]))pts.push([S.lat[i],S.lon[i]]);
  if(!pts.length){map.setView([30,0],2);return;}
  D.track.forEach(function(r){L.polyline(r.p,{color:r.c,weight:3,opacity:0.9}).addTo(map);});
  L.circleMarker(pts[0],{radius:5,color:'#54e59a',fillColor:'#54e59a',fillOpacity:1}).bindTooltip('DÉPART').addTo(map);
  L.circleMarker(pts[pts.length-1],{radius:5,color:'#58dfff',fillColor:'#58dfff',fillOpacity:1}).bindTooltip('ARRIVÉE').addTo(map);
  marker=L.circleMarker(pts[0],{radius:7,color:'#ffffff',weight:2,fillColor:'#58dfff',fillOpacity:1}).addTo(map);
  map.fitBounds(L.latLngBounds(pts).pad(0.08));
  if(fin(S.lat[idx])&&fin(S.lon[idx]))marker.setLatLng([S.lat[idx],S.lon[idx]]);
}
show(0);
loadLeaflet(function(){try{buildMap();}catch(e){fallback();}},fallback);
})();
)JS";

// label, valueHtml and id are written into the markup as given, so callers pass HtmlEscape'd text
// for free input. The live figures use an id so that show() can write into them.
void Fig(std::string& html, const char* label, const std::string& valueHtml, const char* id = nullptr)
{
    html += "<div class=\"fig\"><div class=\"label\">";
    html += label;
    html += "</div><div class=\"v\"";
    if (id) {
        html += " id=\"";
        html += id;
        html += "\"";
    }
    html += ">";
    html += valueHtml;
    html += "</div></div>";
}

// The fill width is the score clamped to 0-100, and a non-finite score is drawn as 0%. The number
// beside the bar is the unclamped score as JsRoundText renders it. Example: a score of 112 fills
// the whole bar.
void Bar(std::string& html, const char* label, double score)
{
    const double pct = std::isfinite(score) ? std::clamp(score, 0.0, 100.0) : 0;
    html += "<div class=\"bar\"><span>";
    html += label;
    html += "</span><div class=\"track\"><div class=\"fill\" style=\"width:" + FormatGeneral(pct) +
            "%\"></div></div><span class=\"val\">" + JsRoundText(score) + "</span></div>";
}

// One JSON array per telemetry column, in sample order, so index i matches S.t[i] in the script.
// Non-finite values, which JSON cannot hold, become null; the script checks each value with fin
// before drawing or printing it.
TJson Column(const std::vector<TTelemetrySample>& s, double TTelemetrySample::*col)
{
    TJson a = TJson::array();
    for (const auto& r : s)
        a.push_back(std::isfinite(r.*col) ? TJson(r.*col) : TJson(nullptr));
    return a;
}

// Same thresholds and colours (90, 75, 60) as colour() in the comparison page's script.
const char* VerdictColour(double score)
{
    return score >= 90 ? "#54e59a" : score >= 75 ? "#58dfff" : score >= 60 ? "#ffc857" : "#ff6b6b";
}

} // namespace

std::string BuildFlightDebriefPage(const TFlightDebriefInput& input)
{
    // Backticks are removed from the telemetry text before parsing, so none reaches the embedded
    // columns.
    std::string telemetry = input.FTelemetryText;
    std::erase(telemetry, '`');
    const std::vector<TTelemetrySample> samples = ReadTelemetryText(telemetry);
    const TDebriefModel m = ComputeDebriefModel(samples);

    std::string html;
    // Size hint: the fixed markup plus about 160 bytes of JSON per sample.
    html.reserve(8192 + samples.size() * 160);
    AppendDocumentStart(html, {"MSFS Vantrel - Debriefing visuel", false, true, kDebriefCss});
    // The caller's title is escaped here. Below, free text (duration, runway) is escaped, and
    // numbers go through the formatting helpers.
    AppendReportHeader(html, "✈", HtmlEscape(input.FTitle), "DEBRIEFING VISUEL · V2.44.6");
    html +=
        "<main>\n<div class=\"toprow\"><section class=\"card\"><div class=\"card-head\"><h2>TRACE RÉELLE DU VOL</h2>"
        "<span id=\"map-status\">Cartographie</span></div><div id=\"map\"></div></section>";
    html += "<section class=\"card\"><div class=\"card-head\"><h2>SYNTHÈSE DU VOL</h2><span "
            "class=\"note\">FINAL</span></div>"
            "<div class=\"label\">SCORE GLOBAL</div><div class=\"scorebig\"><span class=\"big\" id=\"global\">" +
            HtmlEscape(FormatGeneral(input.FGlobalScore)) + "</span><span class=\"of\">/100</span></div>";
    // Both the colour and the verdict text come from the global score alone.
    html += std::string("<span class=\"verdict\" id=\"verdict\" style=\"color:") + VerdictColour(input.FGlobalScore) +
            "\">" + ScoreVerdict(input.FGlobalScore) + "</span><div class=\"figs\">";
    Fig(html, "DURÉE", HtmlEscape(input.FDuration));
    Fig(html, "DISTANCE", JsRoundText(input.FDistanceNm) + " NM");
    Fig(html, "PISTE", HtmlEscape(input.FRunway));
    Fig(html, "TOUCHDOWN", JsRoundText(input.FTouchdownFpm) + " FPM");
    Fig(html, "G AU TOUCHER", JsFixed(input.FTouchdownG, 2) + " G");
    // The count is the number of samples ReadTelemetryText kept, the same n the replay steps
    // through.
    Fig(html, "ÉCHANTILLONS", std::to_string(samples.size()), "samples");
    html += "</div>";
    Bar(html, "1000 FT", input.FApproach1000);
    Bar(html, "500 FT", input.FApproach500);
    Bar(html, "APPROCHE", input.FApproachFinal);
    html += "</section></div>\n";

    // The slider starts with max 0, and the script sets it to n-1 on load. The button ids and
    // data-speed values are read by the script's handlers, so a rename here needs the same change
    // there.
    html += "<section class=\"card player\"><div class=\"controls\"><button id=\"play\">▶ LECTURE</button>"
            "<button id=\"back\">−10 s</button><button id=\"fwd\">+10 s</button>"
            "<button data-speed=\"1\" class=\"sel\">×1</button><button data-speed=\"2\">×2</button>"
            "<button data-speed=\"4\">×4</button><span id=\"clock\">00:00 / 00:00</span></div>"
            "<input type=\"range\" id=\"slider\" min=\"0\" max=\"0\" step=\"1\" value=\"0\"><div class=\"live\">";
    // The seven live figures start at '--'. Their ids are the ones show() writes each sample's
    // phase, altitudes, speeds, vertical speed and load factor into.
    for (const auto& [id, label] : {std::pair{"v-phase", "PHASE"},
                                    {"v-alt", "ALT MSL"},
                                    {"v-agl", "AGL"},
                                    {"v-gs", "GS"},
                                    {"v-ias", "IAS"},
                                    {"v-vs", "VS"},
                                    {"v-g", "G"}})
        Fig(html, label, "--", id);
    html += "</div></section>\n<section class=\"card\"><div class=\"card-head\"><h2>ÉVÉNEMENTS DU VOL</h2>"
            "<span class=\"note\">cliquez pour positionner le replay</span></div><div id=\"events\"></div></section>\n";
    html += "<div class=\"charts\">";
    // Each canvas id must match an id in the script's chart list. Each canvas is drawn at 900 x
    // 155 attribute pixels.
    for (const auto& [id, title, unit, legend] :
         {std::tuple{"c-alt", "ALTITUDE / AGL", "ft", "Altitude MSL · AGL · curseur synchronisé"},
          {"c-spd", "GS / IAS", "kt", "Ground Speed · Indicated Airspeed"},
          {"c-vs", "VS / G", "FPM / G", "Vitesse verticale · facteur de charge"}}) {
        html += std::string("<section class=\"card\"><div class=\"card-head\"><h2>") + title +
                "</h2><span class=\"note\">" + unit + "</span></div><canvas id=\"" + id +
                "\" width=\"900\" height=\"155\"></canvas><div class=\"legend\">" + legend + "</div></section>";
    }
    html += "</div>\n</main>\n";
    AppendReportFooter(html, "MSFS Vantrel V2.44.6 · débriefing généré depuis la télémétrie locale");

    // Phases are strings, so they are copied as they are rather than going through Column.
    TJson phases = TJson::array();
    for (const auto& s : samples)
        phases.push_back(s.FPhase);
    TJson events = TJson::array();
    // An event's i is a sample index into the columns below. The script uses it both for the time
    // shown on the button and as the seek target.
    for (const auto& e : m.FEvents)
        events.push_back({{"name", e.FName}, {"i", e.FSample}});
    TJson track = TJson::array();
    // Each run becomes {c: colour, p: [[lat, lon], ...]}. The map draws one polyline per run, and
    // the fallback canvas draws the same runs.
    for (const auto& run : m.FTrack) {
        TJson pts = TJson::array();
        for (const auto& [lat, lon] : run.FPoints)
            pts.push_back(TJson::array({lat, lon}));
        track.push_back({{"c", run.FColour}, {"p", std::move(pts)}});
    }
    // Every column has one entry per sample. t holds the elapsed values from ComputeDebriefModel
    // rather than the raw times.
    TJson d = {{"s",
                {{"t", m.FElapsedSec},
                 {"ph", std::move(phases)},
                 {"lat", Column(samples, &TTelemetrySample::FLat)},
                 {"lon", Column(samples, &TTelemetrySample::FLon)},
                 {"alt", Column(samples, &TTelemetrySample::FAltFt)},
                 {"agl", Column(samples, &TTelemetrySample::FAglFt)},
                 {"gs", Column(samples, &TTelemetrySample::FGsKt)},
                 {"ias", Column(samples, &TTelemetrySample::FIasKt)},
                 {"vs", Column(samples, &TTelemetrySample::FVsFpm)},
                 {"g", Column(samples, &TTelemetrySample::FG)}}},
               {"events", std::move(events)},
               {"track", std::move(track)}};
    // Order matters: data block first, then the helper script, then the page script, which calls
    // data, el, fin, font and loadLeaflet without defining them.
    AppendDataBlock(html, "debrief-data", d);
    AppendScript(html, ReportScriptHelpers());
    AppendScript(html, kDebriefScript);
    html += "</body>\n</html>\n";
    return html;
}

void GenerateFlightDebrief(const std::string& outputPath, const TFlightDebriefInput& input)
{
    WriteReportPage(outputPath, BuildFlightDebriefPage(input));
}

} // namespace vantrel
