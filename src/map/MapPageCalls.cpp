/*
 * Turns each map-page update into the text of one script call and hands it to the IMapPage,
 * dropping it when the page is not Ready. Most calls are built with TScriptCall or
 * TScriptCallWriter, which encode keys, numbers and strings. Fixed calls are literal text, while
 * the flight plan, the top banner and the traffic batch are written by hand here. The per-sample
 * calls write into a buffer the caller keeps between samples, and the descent calls can also reuse
 * number text kept in a TDescentCallNumbers. The members defined here that format a call test
 * readiness first, so no text is built for a page that will not run it.
 */
#include "map/MapPageCalls.h"

#include "map/MapLoad.h"
#include "util/ScriptCall.h"

#include <string>

namespace vantrel {

namespace {

// The plan's summary in a double-quoted script string: backslashes doubled, quotes escaped, line ends
// as blanks. Tabs stay as they are, unlike the other calls' strings: the page has always taken it so.
void AppendSummary(std::string& out, std::string_view s)
{
    // Each of CR and LF is replaced separately, so a CR LF line end becomes two blanks; other
    // control characters and non-ASCII bytes pass through unchanged.
    for (const char c : s) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '"')
            out += "\\\"";
        else if (c == '\r' || c == '\n')
            out += ' ';
        else
            out += c;
    }
}

// With a blank after the comma, as the page has always been sent the empty plans.
std::string EmptyFlightPlanCall(std::string_view summary)
{
    // The summary sits inside a double-quoted string, so AppendSummary's escaping keeps a quote in
    // an error message from ending the argument early.
    std::string call = "setFlightPlan([], \"";
    AppendSummary(call, summary);
    call += "\");";
    return call;
}

constexpr std::string_view kFreeFlightPlanSummary = "VOL LIBRE - aucun plan de vol actif";

} // namespace

std::string TakeoffAnalysisCallText(const TTakeoffAnalysisPanel& p)
{
    // Scores and times go through Int, and distances, speeds and angles through Num; the key order
    // here is the order in the call's text.
    TScriptCall c("showTakeoffAnalysis");
    c.BeginObject();
    c.Key("score").Int(p.Score);
    c.Key("taxiScore").Int(p.TaxiScore);
    c.Key("rotationScore").Int(p.RotationScore);
    c.Key("bankScore").Int(p.BankScore);
    c.Key("climbScore").Int(p.ClimbScore);
    c.Key("taxiQuality").Str(p.TaxiQuality);
    c.Key("rotationQuality").Str(p.RotationQuality);
    c.Key("climbQuality").Str(p.ClimbQuality);
    c.Key("taxiTime").Int(p.TaxiTime);
    c.Key("taxiDistance").Num(p.TaxiDistance);
    c.Key("taxiMax").Num(p.TaxiMax);
    c.Key("rollTime").Int(p.RollTime);
    c.Key("rollDistance").Num(p.RollDistance);
    c.Key("rotationIas").Num(p.RotationIas);
    c.Key("rotationGs").Num(p.RotationGs);
    c.Key("pitch").Num(p.Pitch);
    c.Key("bank").Num(p.Bank);
    c.Key("flaps").Num(p.Flaps);
    c.Key("crosswind").Num(p.Crosswind);
    c.Key("initialVs").Num(p.InitialVs);
    c.Key("maxPitch").Num(p.MaxPitch);
    c.Key("maxBank").Num(p.MaxBank);
    c.EndObject();
    return c.Text();
}

std::string LandingAnalysisCallText(const TLandingAnalysisPanel& p)
{
    TScriptCall c("showLandingAnalysis");
    c.BeginObject();
    c.Key("runway").Str(p.Runway);
    c.Key("fpm").Num(p.Fpm);
    c.Key("global").Int(p.Global);
    c.Key("g").Num(p.G);
    c.Key("gs").Num(p.Gs);
    c.Key("pitch").Num(p.Pitch);
    c.Key("bank").Num(p.Bank);
    c.Key("crosswind").Num(p.Crosswind);
    c.Key("headingError").Num(p.HeadingError);
    c.Key("tdz").Num(p.Tdz);
    c.Key("smooth").Int(p.Smooth);
    c.Key("gscore").Int(p.GScore);
    c.Key("align").Int(p.Align);
    c.Key("zone").Int(p.Zone);
    c.Key("approach").Int(p.Approach);
    c.EndObject();
    return c.Text();
}

std::string TouchdownMarkerCallText(const TTouchdownMarker& m)
{
    TScriptCall c("setTouchdownMarker");
    c.BeginObject();
    c.Key("lat").Num(m.Lat);
    c.Key("lon").Num(m.Lon);
    c.Key("fpm").Num(m.Fpm);
    c.Key("g").Num(m.G);
    c.Key("gs").Num(m.Gs);
    c.Key("runway").Str(m.Runway);
    c.Key("score").Int(m.Score);
    c.EndObject();
    return c.Text();
}

std::string PostFlightDebriefCallText(const TPostFlightDebrief& d)
{
    TScriptCall c("setPostFlightDebrief");
    // BeginObject, Key and the value writers return the call, so this chain writes the same text
    // as separate statements would.
    c.BeginObject()
        .Key("departure")
        .Str(d.Departure)
        .Key("arrival")
        .Str(d.Arrival)
        .Key("flight")
        .Str(d.Flight)
        .Key("aircraft")
        .Str(d.Aircraft)
        .Key("duration")
        .Str(d.Duration)
        .Key("distance")
        .Num(d.Distance)
        .Key("fuelKg")
        .Num(d.FuelKg)
        .Key("fuelKgPerNm")
        .Num(d.FuelKgPerNm)
        .Key("fuelCostEur")
        .Num(d.FuelCostEur)
        .Key("flightCertified")
        .Bool(d.FlightCertified)
        .Key("simRateViolations")
        .Int(d.SimRateViolations)
        .Key("positionViolations")
        .Int(d.PositionViolations)
        .Key("runway")
        .Str(d.Runway)
        .Key("fpm")
        .Num(d.Fpm)
        .Key("g")
        .Num(d.G)
        .Key("global")
        .Int(d.Global)
        .Key("approach1000")
        .Int(d.Approach1000)
        .Key("approach500")
        .Int(d.Approach500)
        .Key("approachFinal")
        .Int(d.ApproachFinal)
        .Key("headingError")
        .Num(d.HeadingError)
        .Key("crosswind")
        .Num(d.Crosswind)
        .Key("passengers")
        .Int(d.Passengers)
        .Key("freightKg")
        .Num(d.FreightKg)
        .Key("payloadKg")
        .Num(d.PayloadKg)
        .Key("tdz")
        .Num(d.Tdz)
        .EndObject();
    return c.Text();
}

namespace {

// Numbers of one descent call, each from its kept text when there is one.
class TKeptNumbers {
public:
    // Holds the writer by reference and the kept numbers by pointer, so it must not outlive
    // either; with a null pointer every figure is formatted fresh.
    TKeptNumbers(TScriptCallWriter& w, TDescentCallNumbers* kept) : FWriter(w), FKept(kept) {}
    // slot is a member pointer into TDescentCallNumbers, so one helper serves every descent
    // figure: with kept numbers present, it hands the writer that figure's own stored text.
    void Num(std::string_view key, double value, TNumberText TDescentCallNumbers::*slot)
    {
        if (FKept)
            FWriter.Num(key, value, FKept->*slot);
        else
            FWriter.Num(key, value);
    }

private:
    TScriptCallWriter& FWriter;
    TDescentCallNumbers* FKept;
};

} // namespace

void WriteFlightAssistantCall(std::string& out, const TFlightAssistantPanel& p)
{
    // A new writer is used for each call; the storage reused between samples is out, not the
    // writer.
    TScriptCallWriter w;
    w.BeginObjectCall(out, "setFlightAssistant");
    w.Bool("show", p.Show);
    w.Str("level", p.Level);
    w.Str("phase", p.Phase);
    w.Str("title", p.Title);
    w.Str("detail", p.Detail);
    w.Str("agl", p.Agl);
    w.Str("ias", p.Ias);
    w.Str("vs", p.Vs);
    w.End();
}

void WriteTopOfDescentCall(std::string& out, const TDescentPanels& p, TDescentCallNumbers* kept)
{
    TScriptCallWriter w;
    // Both descent calls share one kept object, and each figure maps to one slot whatever its key,
    // so a figure written for setTopOfDescent is found again by setVerticalNavigation in the same
    // sample.
    TKeptNumbers n(w, kept);
    using K = TDescentCallNumbers;
    w.BeginObjectCall(out, "setTopOfDescent");
    w.Bool("show", p.ShowTod);
    n.Num("distanceToTod", p.DistanceToTod, &K::DistanceToTod);
    n.Num("remaining", p.Remaining, &K::Remaining);
    n.Num("descentDistance", p.DescentDistance, &K::DescentDistance);
    n.Num("etaMinutes", p.EtaMinutes, &K::EtaMinutes);
    n.Num("recommendedVs", p.RecommendedVs, &K::RecommendedVs);
    n.Num("targetAlt", p.TargetAlt, &K::TargetAlt);
    n.Num("cruiseAlt", p.CruiseAlt, &K::CruiseAlt);
    n.Num("currentAlt", p.CurrentAlt, &K::CurrentAlt);
    // todNow and pastTod are booleans and never touch the kept numbers.
    w.Bool("todNow", p.TodNow);
    w.Bool("pastTod", p.PastTod);
    w.End();
}

void WriteVerticalNavigationCall(std::string& out, const TDescentPanels& p, TDescentCallNumbers* kept)
{
    TScriptCallWriter w;
    TKeptNumbers n(w, kept);
    using K = TDescentCallNumbers;
    w.BeginObjectCall(out, "setVerticalNavigation");
    w.Bool("show", p.ShowVnav);
    w.Bool("active", p.VnavActive);
    n.Num("remaining", p.Remaining, &K::Remaining);
    // The key differs from distanceToTod in the other call, but the value and its kept slot are
    // the same.
    n.Num("todDistance", p.DistanceToTod, &K::DistanceToTod);
    n.Num("descentDistance", p.DescentDistance, &K::DescentDistance);
    n.Num("currentAlt", p.CurrentAlt, &K::CurrentAlt);
    n.Num("targetAlt", p.TargetAlt, &K::TargetAlt);
    n.Num("cruiseAlt", p.CruiseAlt, &K::CruiseAlt);
    n.Num("desiredAlt", p.DesiredAlt, &K::DesiredAlt);
    n.Num("deviation", p.Deviation, &K::Deviation);
    n.Num("currentVs", p.CurrentVs, &K::CurrentVs);
    n.Num("recommendedVs", p.RecommendedVs, &K::RecommendedVs);
    n.Num("groundSpeed", p.GroundSpeed, &K::GroundSpeed);
    n.Num("destElevation", p.DestElevation, &K::DestElevation);
    w.End();
}

void WriteLiveFlightDashboardCall(std::string& out, const TLiveFlightDashboard& d)
{
    TScriptCallWriter w;
    w.BeginObjectCall(out, "setLiveFlightDashboard");
    w.Str("phase", d.Phase);
    // The title is a fixed literal, not a dashboard field.
    w.Str("title", "LIVE FLIGHT DASHBOARD");
    w.Str("left", d.Left);
    w.Str("center", d.Center);
    w.Str("right", d.Right);
    w.Str("footer", d.Footer);
    w.Str("transport", d.Transport);
    w.Bool("stable", d.Stable);
    w.End();
}

void WriteFlightTopBannerCall(std::string& out, const TFlightTopBanner& b)
{
    // The buffer is cleared first because the banner is built only by appending. Each member is
    // written as key:string with a comma after it, except eta, which is passed last = true. Keys
    // are written bare, without quotes.
    out.clear();
    out += "setFlightTopBanner({";
    const auto member = [&out](const char* key, std::string_view value, bool last = false) {
        out += key;
        out += ':';
        AppendScriptString(out, value);
        if (!last)
            out += ',';
    };
    member("depCountryCode", b.DepCountryCode);
    member("depIcao", b.DepIcao);
    member("depCity", b.DepCity);
    member("depName", b.DepName);
    member("destCountryCode", b.DestCountryCode);
    member("destIcao", b.DestIcao);
    member("destCity", b.DestCity);
    member("destName", b.DestName);
    member("flight", b.Flight);
    member("aircraft", b.Aircraft);
    // distance, ete and eta are sent as strings the caller has already formatted, not as numbers.
    member("distance", b.Distance);
    member("ete", b.Ete);
    member("eta", b.Eta, true);
    out += "});";
}

void WriteTrafficBatchCall(std::string& out, std::string_view json)
{
    // assign rather than append replaces the previous batch still held in the kept buffer.
    out.assign("applyTrafficBatch('");
    // Runs without a character to escape go in at once.
    std::size_t from = 0;
    // Only backslash, single quote, LF and CR are escaped, because a bare single quote would end
    // the literal. For example, {"n":"x'y"} becomes applyTrafficBatch('{"n":"x\'y"}'); a line end
    // becomes \n or \r, and double quotes go in unchanged.
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (c != '\\' && c != '\'' && c != '\n' && c != '\r')
            continue;
        // The unescaped run since the last special character is copied in one append, then the
        // escaped character follows.
        out.append(json.data() + from, i - from);
        out.push_back('\\');
        out.push_back(c == '\n' ? 'n' : (c == '\r' ? 'r' : c));
        from = i + 1;
    }
    // The tail after the last escaped character, or the whole JSON if none was found.
    out.append(json.data() + from, json.size() - from);
    out += "');";
}

void TMapPageCalls::Send(std::string_view call)
{
    if (FPage.Ready())
        FPage.RunScript(call);
}

// Readiness is tested before the write, so when the page is not ready callBuffer keeps its
// previous text untouched.
void TMapPageCalls::SetFlightAssistant(const TFlightAssistantPanel& p, std::string& callBuffer)
{
    if (!FPage.Ready())
        return;
    WriteFlightAssistantCall(callBuffer, p);
    FPage.RunScript(callBuffer);
}

void TMapPageCalls::SetLiveFlightDashboard(const TLiveFlightDashboard& d, std::string& callBuffer)
{
    if (!FPage.Ready())
        return;
    WriteLiveFlightDashboardCall(callBuffer, d);
    FPage.RunScript(callBuffer);
}

// The caller prepares the banner text, so this only forwards it; nothing is formatted here.
void TMapPageCalls::SetFlightTopBanner(const std::string& bannerCall)
{
    Send(bannerCall);
}

// The preferences call is built only when the page can take it.
void TMapPageCalls::ApplyPreferences(const TPagePreferences& p)
{
    if (FPage.Ready())
        FPage.RunScript(BuildApplyPreferencesCall(p));
}

void TMapPageCalls::ConfigureGoogleMaps(const TPagePreferences& p)
{
    if (FPage.Ready())
        FPage.RunScript(BuildConfigureGoogleMapsCall(p));
}

void TMapPageCalls::PublishPreferences()
{
    Send(kPublishPreferencesCall);
}

void TMapPageCalls::SetEfbRoute(TEfbRouteCallCache& cache, std::string_view routeJson)
{
    // Routes come back from the caches and the flight record as well: only the document parsed and
    // written again by the core ever reaches the page.
    if (FPage.Ready())
        FPage.RunScript(cache.CallFor(routeJson));
}

void TMapPageCalls::ClearEfbRoute()
{
    Send("setEfbRoute(null);");
}

void TMapPageCalls::SetFlightPlanVisible(bool visible)
{
    // Both values map to fixed literals, so no text is formatted.
    Send(visible ? "setFlightPlanVisible(true);" : "setFlightPlanVisible(false);");
}

void TMapPageCalls::SetFlightTopBannerVisible(bool visible)
{
    Send(visible ? "setFlightTopBannerVisible(true);" : "setFlightTopBannerVisible(false);");
}

void TMapPageCalls::SetFlightPlan(std::string_view pointsJson, std::string_view summary)
{
    if (!FPage.Ready())
        return;
    // pointsJson goes in unescaped as the first argument, so it must already be a valid script
    // expression; only the summary is escaped. There is no blank after this comma.
    std::string call = "setFlightPlan(";
    call += pointsJson;
    call += ",\"";
    AppendSummary(call, summary);
    call += "\");";
    FPage.RunScript(call);
}

void TMapPageCalls::ShowFreeFlightPlan()
{
    if (FPage.Ready())
        FPage.RunScript(EmptyFlightPlanCall(kFreeFlightPlanSummary));
}

void TMapPageCalls::ShowFlightPlanError(std::string_view message)
{
    if (!FPage.Ready())
        return;
    // For example, a message "file not found" gives setFlightPlan([], "Erreur : file not found");
    std::string summary = "Erreur : ";
    summary += message;
    FPage.RunScript(EmptyFlightPlanCall(summary));
}

void TMapPageCalls::SetDirectRoute(std::string_view depId, std::string_view destId, double depLat, double depLon,
                                   double destLat, double destLon)
{
    if (!FPage.Ready())
        return;
    // Identifiers come from files and the simulator: the same string encoding as every other text.
    TScriptCall call("setDirectRoute");
    call.BeginObject();
    call.Key("depId").Str(depId);
    call.Key("destId").Str(destId);
    call.Key("depLat").Num(depLat);
    call.Key("depLon").Num(depLon);
    call.Key("destLat").Num(destLat);
    call.Key("destLon").Num(destLon);
    call.EndObject();
    FPage.RunScript(call.Text());
}

void TMapPageCalls::ClearDirectRoute()
{
    Send("setDirectRoute(null);");
}

void TMapPageCalls::SetAircraftRouteStatus(std::string_view dep, std::string_view dest)
{
    // dep and dest are two positional string arguments, not members of an object.
    if (FPage.Ready())
        FPage.RunScript(TScriptCall("setAircraftRouteStatus").Str(dep).Str(dest).Text());
}

void TMapPageCalls::ResetTransientFlightPanels()
{
    Send("resetTransientFlightPanels();");
}

void TMapPageCalls::SetNoFreightPreflightWarning(bool shown)
{
    Send(shown ? "setNoFreightPreflightWarning(true);" : "setNoFreightPreflightWarning(false);");
}

void TMapPageCalls::ShowTakeoffAnalysis(const TTakeoffAnalysisPanel& p)
{
    if (FPage.Ready())
        FPage.RunScript(TakeoffAnalysisCallText(p));
}

void TMapPageCalls::ShowLandingAnalysis(const TLandingAnalysisPanel& p)
{
    if (FPage.Ready())
        FPage.RunScript(LandingAnalysisCallText(p));
}

void TMapPageCalls::SetTouchdownMarker(const TTouchdownMarker& m)
{
    if (FPage.Ready())
        FPage.RunScript(TouchdownMarkerCallText(m));
}

void TMapPageCalls::SetPostFlightDebrief(const TPostFlightDebrief& d)
{
    if (FPage.Ready())
        FPage.RunScript(PostFlightDebriefCallText(d));
}

void TMapPageCalls::ApplyTrafficBatch(std::string_view batchJson, std::string& callBuffer)
{
    if (!FPage.Ready())
        return;
    WriteTrafficBatchCall(callBuffer, batchJson);
    FPage.RunScript(callBuffer);
}

void TMapPageCalls::FocusTraffic(uint32_t objectId)
{
    // The identifier is written as an integer argument.
    if (FPage.Ready())
        FPage.RunScript(TScriptCall("focusTraffic").Int(objectId).Text());
}

void TMapPageCalls::ToggleLiveFlightDashboard()
{
    Send(kToggleLiveFlightDashboardCall);
}

void TMapPageCalls::ToggleAeroLayersPanel()
{
    Send(kToggleAeroLayersPanelCall);
}

void TMapPageCalls::TogglePersonalizationPanel()
{
    Send(kTogglePersonalizationPanelCall);
}

void TMapPageCalls::InvalidateMapSize()
{
    // The literal defers the map's invalidateSize by 80 ms and does nothing while the page has no
    // map with that method.
    Send(kInvalidateMapSizeCall);
}

} // namespace vantrel
