/*
 * Builds a self-contained HTML page comparing two flights of the logbook text, with a trend chart
 * of the last twelve. The C++ side reads the logbook, writes static markup with empty containers
 * (two selects, two cards, rows, analysis, a canvas) and embeds the flights and the trend as a
 * JSON data block. The embedded script then fills the selects and redraws both cards, the
 * comparison rows and the analysis from that block whenever a selection changes, and draws the
 * trend once. LandingQuality and ComputeComparisonTrend compute the trend values here, so the
 * script plots them without scoring anything itself.
 */
#include "reports/FlightCompareGenerator.h"

#include "reports/ReportFrame.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

// Linear from 100 at |fpm| 80 down to 0 at 700, over a 620 ft/min span, and the sign of the rate
// is ignored. Example: -390 gives 390 - 80 = 310, then 310 * 100 / 620 = 50, so 50. A rate of -50
// gives 100, because the max keeps the penalty at zero. A rate of -900 would give about -32 and is
// clamped to 0.
double LandingQuality(double fpm)
{
    return std::clamp(100 - std::max(0.0, std::fabs(fpm) - 80) * 100 / 620, 0.0, 100.0);
}

std::vector<TTrendPoint> ComputeComparisonTrend(const std::vector<TLogbookFlight>& flights)
{
    std::vector<TTrendPoint> trend;
    // Start index of the last twelve flights, which stay in vector order. With 20 flights it is 8,
    // so points 8 to 19 follow. With 12 or fewer, every flight is taken. The test before the
    // subtraction keeps it from wrapping on short lists.
    const std::size_t from = flights.size() > 12 ? flights.size() - 12 : 0;
    for (std::size_t i = from; i < flights.size(); ++i) {
        const TLogbookFlight& f = flights[i];
        // The global score is clamped to 0-100 because the script's trend axis maps exactly that
        // range. The label holds only the two airports, so repeated routes give repeated labels.
        trend.push_back({f.FDep + "-" + f.FArr, std::clamp(f.FGlobal, 0.0, 100.0), LandingQuality(f.FFpm)});
    }
    return trend;
}

namespace {

// Page-specific styles passed to AppendDocumentStart. The classes here (.pick, .fcard, .crow,
// .bars, .abox, .letter) are the ones the script builds, with cyan for flight A and amber for
// flight B throughout.
const char kCompareCss[] = R"CSS(
.pick{display:grid;grid-template-columns:1fr auto 1fr;gap:14px;align-items:end}
.pick label{display:block;margin-bottom:6px}
select{width:100%;font:inherit;font-size:13px;color:#eaf7ff;background:#06202f;border:1px solid #1b6f98;border-radius:9px;padding:9px 10px}
.vs{font-size:20px;font-weight:800;color:#58dfff;padding-bottom:6px}
.fcard .route{font-size:24px;font-weight:800;margin:6px 0 2px;overflow-wrap:anywhere}
.fcard .sub{font-size:12px;color:#a9c9db;overflow-wrap:anywhere}
.fcard .score{display:flex;align-items:baseline;gap:8px;margin:12px 0}
.fcard .score .big{font-size:40px;font-weight:800;line-height:1}
.fcard .score .verdict{font-size:11px;font-weight:800;letter-spacing:.12em;border:1px solid currentColor;border-radius:999px;padding:3px 9px}
.figs{display:grid;grid-template-columns:repeat(4,minmax(0,1fr));gap:8px}
.fig{background:rgba(3,20,31,.8);border:1px solid #124a68;border-radius:9px;padding:7px 9px;min-width:0}
.fig .v{font-size:15px;font-weight:700;margin-top:2px;white-space:nowrap;overflow:hidden;text-overflow:ellipsis}
.letter{display:inline-block;width:24px;height:24px;border-radius:7px;text-align:center;line-height:24px;font-weight:800;color:#031018;margin-right:8px}
.letter.A{background:#58dfff}.letter.B{background:#ffc857}
.crow{display:grid;grid-template-columns:170px 1fr 150px;gap:12px;align-items:center;padding:8px 0;border-bottom:1px solid rgba(20,91,128,.45)}
.crow:last-child{border-bottom:0}
.crow .name{font-size:12px;font-weight:700;letter-spacing:.08em;color:#8fb3c8;text-transform:uppercase}
.bars div{height:8px;border-radius:5px;margin:3px 0}
.bars .a{background:#58dfff}.bars .b{background:#ffc857}
.crow .vals{font-size:13px;font-weight:700;text-align:right;font-variant-numeric:tabular-nums}
.crow .vals .a{color:#58dfff}.crow .vals .b{color:#ffc857}
.win{color:#54e59a;margin-left:4px}
.analysis{display:grid;grid-template-columns:repeat(3,minmax(0,1fr));gap:12px}
.abox{border:1px solid #145b80;border-radius:11px;padding:12px;background:rgba(3,20,31,.8)}
.abox .t{font-size:17px;font-weight:800;margin-top:4px}
@media (max-width:1050px){.figs{grid-template-columns:repeat(2,minmax(0,1fr))}.analysis{grid-template-columns:1fr}}
@media (max-width:650px){.pick{grid-template-columns:1fr}.crow{grid-template-columns:1fr}.crow .vals{text-align:left}}
)CSS";

// Runs once on load against the 'compare-data' block; it calls data, el and font without defining
// them. Option values are indices into D.flights, and the lists show the highest index first. By
// default A is the last flight and B the one before it, or the same flight when there is only one.
// In rows, b picks the winner mark: 1 means the higher value wins, -1 the lower, 0 none. For
// example, touchdowns of 300 and 450 FPM mark A. Bar widths are value/max as a percentage, held
// between 1 and 100.
const char kCompareScript[] = R"JS(
(function(){
var D=data('compare-data'),F=D.flights,n=F.length;
var selA=document.getElementById('sel-a'),selB=document.getElementById('sel-b');
function pad(v){return (v<10?'0':'')+v;}
function colour(s){return s>=90?'#54e59a':s>=75?'#58dfff':s>=60?'#ffc857':'#ff6b6b';}
function verdict(s){return s>=90?'EXCELLENT':s>=80?'TRÈS BON':s>=70?'BON':s>=60?'MOYEN':'À AMÉLIORER';}
function dur(f){if(f.time)return f.time;var s=f.seconds;return Math.floor(s/3600)+'h'+pad(Math.floor(s%3600/60));}
function label(i){var f=F[i];return f.date+' · '+(f.flight?f.flight+' · ':'')+f.dep+' → '+f.arr+' · '+f.aircraft;}
function opt(i){var o=el('option','',label(i));o.value=String(i);return o;}
// A long logbook gives thousands of options: the page opens with the two flights shown, the full lists
// come once it is drawn, or at once when the pilot reaches for a list.
var filled=false;
function fill(){if(filled)return;filled=true;
  var a=selA.value,b=selB.value,fa=document.createDocumentFragment();
  for(var i=n-1;i>=0;i--)fa.appendChild(opt(i));
  var fb=fa.cloneNode(true);selA.replaceChildren(fa);selB.replaceChildren(fb);selA.value=a;selB.value=b;}
if(n){selA.appendChild(opt(n-1));selB.appendChild(opt(Math.max(0,n-2)));
  ['focus','mousedown','keydown','touchstart'].forEach(function(e){selA.addEventListener(e,fill);selB.addEventListener(e,fill);});
  requestAnimationFrame(function(){setTimeout(fill,0);});}
function fig(box,label,value){var d=el('div','fig');d.appendChild(el('div','label',label));d.appendChild(el('div','v',value));box.appendChild(d);}
function card(id,letter,f){
  var c=document.getElementById(id);c.replaceChildren();
  var h=el('div','card-head'),h2=el('h2');h2.appendChild(el('span','letter '+letter,letter));h2.appendChild(document.createTextNode('VOL '+letter));
  h.appendChild(h2);h.appendChild(el('span','note',f.date));c.appendChild(h);
  c.appendChild(el('div','route',f.dep+' → '+f.arr));
  c.appendChild(el('div','sub',(f.flight||'Sans numéro')+' · '+f.aircraft+' · piste '+f.runway));
  var sc=el('div','score');sc.appendChild(el('span','label','SCORE GLOBAL'));
  var big=el('span','big',Math.round(f.global));big.style.color=colour(f.global);sc.appendChild(big);
  sc.appendChild(el('span','note','/100'));var v=el('span','verdict',verdict(f.global));v.style.color=colour(f.global);sc.appendChild(v);c.appendChild(sc);
  var g=el('div','figs');
  fig(g,'DURÉE',dur(f));fig(g,'DISTANCE',Math.round(f.nm)+' NM');fig(g,'TOUCHER',Math.round(f.fpm)+' FPM');fig(g,'G',f.g.toFixed(2)+' G');
  fig(g,'APP 1000',Math.round(f.app1000)+'/100');fig(g,'APP 500',Math.round(f.app500)+'/100');fig(g,'APP FINAL',Math.round(f.appFinal)+'/100');fig(g,'CARBURANT',Math.round(f.fuel)+' lbs');
  c.appendChild(g);
}
function rows(a,b){
  var box=document.getElementById('rows');box.replaceChildren();
  var big=function(x,y){return Math.max(1,x,y);};
  [{l:'Score global',v:function(f){return f.global;},m:function(){return 100;},s:function(f){return Math.round(f.global)+'/100';},b:1},
   {l:'Approche finale',v:function(f){return f.appFinal;},m:function(){return 100;},s:function(f){return Math.round(f.appFinal)+'/100';},b:1},
   {l:'Toucher',v:function(f){return Math.abs(f.fpm);},m:function(){return 700;},s:function(f){return '-'+Math.round(Math.abs(f.fpm))+' FPM';},b:-1},
   {l:'G au toucher',v:function(f){return Math.abs(f.g-1);},m:function(){return 0.8;},s:function(f){return f.g.toFixed(2)+' G';},b:-1},
   {l:'Distance',v:function(f){return f.nm;},m:big,s:function(f){return Math.round(f.nm)+' NM';},b:0},
   {l:'Carburant utilisé',v:function(f){return f.fuel;},m:big,s:function(f){return Math.round(f.fuel)+' lbs';},b:-1},
   {l:'Vent travers',v:function(f){return Math.abs(f.xwind);},m:function(){return 35;},s:function(f){return Math.round(Math.abs(f.xwind))+' kt';},b:0}
  ].forEach(function(r){
    var va=r.v(a),vb=r.v(b),mx=r.m(va,vb),row=el('div','crow');row.appendChild(el('div','name',r.l));
    var bars=el('div','bars');[['a',va],['b',vb]].forEach(function(p){var d=el('div',p[0]);d.style.width=Math.max(1,Math.min(100,p[1]/mx*100))+'%';bars.appendChild(d);});
    row.appendChild(bars);var vals=el('div','vals');
    [['a',a,va,vb],['b',b,vb,va]].forEach(function(p,k){var s=el('div',p[0],r.s(p[1]));
      if(r.b&&(r.b>0?p[2]>p[3]:p[2]<p[3]))s.appendChild(el('span','win','▲'));vals.appendChild(s);});
    row.appendChild(vals);box.appendChild(row);});
}
function analysis(a,b){
  var box=document.getElementById('analysis');box.replaceChildren();
  function add(t,txt,good){var d=el('div','abox');d.appendChild(el('div','label',t));var x=el('div','t',txt);x.style.color=good?'#54e59a':'#ffc857';d.appendChild(x);box.appendChild(d);}
  var d=a.global-b.global,N=Math.abs(d).toFixed(0);
  add('SCORE GLOBAL',d===0?'Identique':d>0?'A gagne '+N+' point(s)':'B gagne '+N+' point(s)',d>=0);
  d=Math.abs(a.fpm)-Math.abs(b.fpm);N=Math.abs(d).toFixed(0);
  add('TOUCHER',Math.abs(d)<1?'Identique':d<0?'A est plus doux de '+N+' FPM':'B est plus doux de '+N+' FPM',d<=0);
  d=a.appFinal-b.appFinal;N=Math.abs(d).toFixed(0);
  add('APPROCHE',Math.abs(d)<1?'Niveau similaire':d>0?'A est meilleur de '+N+' point(s)':'B est meilleur de '+N+' point(s)',d>=0);
}
function update(){if(!n)return;var a=F[parseInt(selA.value,10)],b=F[parseInt(selB.value,10)];card('card-a','A',a);card('card-b','B',b);rows(a,b);analysis(a,b);}
selA.addEventListener('change',update);selB.addEventListener('change',update);update();
(function(){var cv=document.getElementById('trend'),c=cv.getContext('2d'),W=cv.width,H=cv.height,T=D.trend,L=45,R=15,TP=16,B=28,w=W-L-R,h=H-TP-B;
  c.font=font(cv,12);
  [100,75,50,25,0].forEach(function(v){var y=TP+h-(v/100)*h;c.strokeStyle='rgba(88,223,255,.13)';c.lineWidth=1;c.beginPath();c.moveTo(L,y);c.lineTo(W-R,y);c.stroke();
    c.fillStyle='#8fb3c8';c.textAlign='right';c.textBaseline='middle';c.fillText(String(v),L-8,y);});
  if(!T.length)return;
  function X(k){return L+(T.length>1?w*k/(T.length-1):w/2);}
  function Y(v){return TP+h-v/100*h;}
  [['g','#58dfff',2.3],['q','#ffc857',2]].forEach(function(s){c.strokeStyle=s[1];c.fillStyle=s[1];c.lineWidth=s[2];c.beginPath();
    T.forEach(function(p,k){var x=X(k),y=Y(p[s[0]]);if(k)c.lineTo(x,y);else c.moveTo(x,y);});c.stroke();
    T.forEach(function(p,k){c.beginPath();c.arc(X(k),Y(p[s[0]]),3,0,Math.PI*2);c.fill();});});
  c.fillStyle='#a9c9db';c.font=font(cv,11);
  T.forEach(function(p,k){c.save();c.translate(X(k),TP+h+8);c.rotate(-0.4);c.textAlign='right';c.textBaseline='top';c.fillText(p.label,0,0);c.restore();});
})();
})();
)JS";

} // namespace

std::string BuildFlightComparisonPage(const std::string& logbookText)
{
    // Every backtick is removed from the logbook text before it is read, so none reaches the
    // flight fields embedded in the page.
    std::string text = logbookText;
    std::erase(text, '`');
    // The script's option indices and the trend's last twelve both index this same vector, so they
    // agree on which flight is which.
    const std::vector<TLogbookFlight> flights = ReadLogbookText(text, kEveryDataLine);

    std::string html;
    // Size hint only: the fixed markup plus about 400 bytes of JSON per flight, to limit
    // reallocations.
    html.reserve(8192 + flights.size() * 400);
    AppendDocumentStart(html, {"MSFS Vantrel - Comparaison des vols", false, false, kCompareCss});
    AppendReportHeader(html, "⚖", "COMPARAISON DES PERFORMANCES", "V2.31 · FLIGHT PERFORMANCE");
    // The selects are left empty here and the script adds their options. The count is the number
    // of flights read, so lines the reader rejects are not counted.
    html +=
        "<main>\n<section class=\"card\"><div class=\"card-head\"><h2>SÉLECTION DES VOLS</h2><span class=\"note\" "
        "id=\"count\">" +
        std::to_string(flights.size()) +
        " vol(s) disponible(s)</span></div><div class=\"pick\"><div><label class=\"label\" for=\"sel-a\">VOL A</label>"
        "<select id=\"sel-a\"></select></div><div class=\"vs\">VS</div><div><label class=\"label\" for=\"sel-b\">"
        "VOL B</label><select id=\"sel-b\"></select></div></div></section>\n";
    // Empty containers: the script's card, rows and analysis functions replace the children of
    // card-a, card-b, rows and analysis on every change.
    html += "<div class=\"grid2\"><section class=\"card fcard\" id=\"card-a\"></section><section class=\"card fcard\" "
            "id=\"card-b\"></section></div>\n";
    html += "<section class=\"card\"><div class=\"card-head\"><h2>COMPARAISON DIRECTE</h2><span class=\"note\">barre "
            "cyan = "
            "A · barre jaune = B</span></div><div id=\"rows\"></div></section>\n";
    // The canvas's 1400 x 210 attribute size is the drawing space in which the script lays out the
    // trend chart's margins.
    html +=
        "<section class=\"card\"><div class=\"card-head\"><h2>ÉVOLUTION DES 12 DERNIERS VOLS</h2><span "
        "class=\"note\">score global / qualité du toucher</span></div><canvas id=\"trend\" width=\"1400\" "
        "height=\"210\"></canvas><div class=\"legend\"><span><i style=\"background:#58dfff\"></i>Score global "
        "/100</span><span><i style=\"background:#ffc857\"></i>Qualité toucher normalisée /100</span></div></section>\n";
    html +=
        "<section class=\"card\"><div class=\"card-head\"><h2>ANALYSE AUTOMATIQUE</h2><span class=\"note\">"
        "comparaison A par rapport à B</span></div><div class=\"analysis\" id=\"analysis\"></div></section>\n</main>\n";
    AppendReportFooter(html, "MSFS Vantrel V2.44.7 · comparaison calculée localement depuis flight_history.csv");

    // One object per flight with short keys. Each key must match the property the script reads
    // (f.dep, f.appFinal and so on); a renamed key would show as undefined in the page.
    TJson list = TJson::array();
    for (const TLogbookFlight& f : flights)
        list.push_back({{"date", f.FDate},
                        {"flight", f.FFlight},
                        {"dep", f.FDep},
                        {"arr", f.FArr},
                        {"time", f.FTime},
                        {"seconds", f.FSeconds},
                        {"nm", f.FNm},
                        {"fpm", f.FFpm},
                        {"g", f.FG},
                        {"runway", f.FRunway},
                        {"global", f.FGlobal},
                        {"fuel", f.FFuel},
                        {"aircraft", f.FAircraft},
                        {"xwind", f.FXwind},
                        {"app1000", f.FApp1000},
                        {"app500", f.FApp500},
                        {"appFinal", f.FAppFinal}});
    // Computed from the same vector as the flight list. Each point's g and q are the two series
    // the script plots on a 0-100 axis; a single point is drawn at mid-width.
    TJson trend = TJson::array();
    for (const TTrendPoint& p : ComputeComparisonTrend(flights))
        trend.push_back({{"label", p.FLabel}, {"g", p.FGlobal}, {"q", p.FQuality}});
    // The data block goes before both scripts, which read it on load through data('compare-data').
    AppendDataBlock(html, "compare-data", TJson{{"flights", std::move(list)}, {"trend", std::move(trend)}});
    AppendScript(html, ReportScriptHelpers());
    AppendScript(html, kCompareScript);
    html += "</body>\n</html>\n";
    return html;
}

void GenerateFlightComparison(const std::string& outputPath, const std::string& logbookText)
{
    // The whole page is built in memory before WriteReportPage is called, so a build that throws
    // writes nothing.
    WriteReportPage(outputPath, BuildFlightComparisonPage(logbookText));
}

} // namespace vantrel
