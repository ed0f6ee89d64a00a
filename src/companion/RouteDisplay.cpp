#include "companion/RouteDisplay.h"

#include "map/EfbRoute.h"
#include "map/EfbRouteDiagnostic.h"
#include "map/EfbRouteText.h"
#include "records/RouteCache.h"
#include "util/Errors.h"
#include "util/ScriptCall.h"
#include "util/Strings.h"

#include <algorithm>
#include <cctype>

namespace vantrel {

namespace {

bool ContainsTextAscii(std::string_view text, std::string_view word)
{
    const auto it = std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return it != text.end();
}

// For a double-quoted script string: backslashes doubled, quotes escaped, line ends as blanks.
std::string EscapeSummary(std::string_view s)
{
    std::string out;
    out.reserve(s.size() + 8);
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
    return out;
}

std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= 0x20)
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= 0x20)
        s.remove_suffix(1);
    return s;
}

constexpr const char* kFreeFlightPlanCall = "setFlightPlan([], \"VOL LIBRE - aucun plan de vol actif\");";

} // namespace

TRouteDisplay::TRouteDisplay(IShellView& view, IClock& clock, IMapPage& map, const TAirportDatabase& airports,
                             TFlightTracking& tracking)
    : FView(view), FClock(clock), FMap(map), FAirports(airports), FTracking(tracking)
{}

void TRouteDisplay::HandleEfbRouteJson(const std::string& text, TLastSample last)
{
    const TRouteCacheState& route = FTracking.Route();
    TEfbRouteDiagnostic diagnostic;
    diagnostic.Now = FClock.LocalNow();
    diagnostic.Sample = last.HasData ? last.Data : nullptr;
    diagnostic.CurrentEfbDeparture = route.FCurrentEfbDeparture;
    diagnostic.CurrentEfbDestination = route.FCurrentEfbDestination;
    diagnostic.FlightPlanPath = route.FLastFlightPlanPath;
    diagnostic.RawText = text;
    WriteEfbRouteDiagnostic(diagnostic);

    FView.SetWasmStatus("WASM : CONNECTÉ", colours::kWasmCommBus);
    if (ContainsTextAscii(text, "bridge-ok")) {
        FView.SetStatus("CommBus OK : RUZUDEDerure");
        return;
    }
    if (ContainsTextAscii(text, "no-efb-route")) {
        HandleNoRoute(last);
        return;
    }
    HandleRouteDocument(text, last);
}

void TRouteDisplay::HandleNoRoute(TLastSample last)
{
    TRouteCacheState& route = FTracking.RouteState();
    const bool moving = last.HasData && (!last.Data->OnGround || last.Data->GroundSpeed >= 0.5);
    if (!IsBlankText(route.FLastEfbRouteJson) && (IsFlightActive(FTracking.State().Activity) || moving)) {
        // A route is never dropped while taxiing or flying.
        if (FMap.Ready()) {
            FTracking.ShowEfbRoute();
            FMap.RunScript("setFlightPlanVisible(true);");
        }
        FView.SetStatus("EFB : route conservée pendant le roulage / vol");
        return;
    }
    route.FLastEfbRouteJson.clear();
    route.FCurrentEfbDeparture.clear();
    route.FCurrentEfbDestination.clear();
    route.FLastFlightPlanPath.clear();
    if (OnRouteChanged)
        OnRouteChanged();
    DeleteRouteCaches();
    if (FMap.Ready()) {
        FMap.RunScript("setEfbRoute(null);");
        FMap.RunScript("setFlightTopBannerVisible(false);");
        FMap.RunScript(kFreeFlightPlanCall);
        FMap.RunScript("setDirectRoute(null);");
    }
    FView.SetStatus("VOL LIBRE : aucun plan de vol actif");
}

void TRouteDisplay::HandleRouteDocument(const std::string& text, TLastSample last)
{
    auto doc = ParseRouteText(ZeroBearingAndDistance(text));
    if (!doc) {
        // Not JSON (or beyond the route limits): nothing of it may reach the page, and the route it was
        // meant to replace is gone too. The text stays in the diagnostic file.
        FTracking.RouteState().FLastEfbRouteJson.clear();
        if (FMap.Ready())
            FMap.RunScript("setEfbRoute(null);");
        FView.SetStatus("Route EFB ignorée : texte JSON invalide ou trop volumineux");
        return;
    }
    if (!doc->is_object()) {
        FView.SetStatus("Route EFB ignorée : le document JSON n'est pas un objet (route précédente conservée)");
        return;
    }

    TRouteCacheState& route = FTracking.RouteState();
    const std::string oldDep = route.FCurrentEfbDeparture;
    const std::string oldDest = route.FCurrentEfbDestination;
    const auto previous = ParseRouteText(route.FLastEfbRouteJson);

    TEfbRouteContext ctx;
    ctx.CurrentDeparture = route.FCurrentEfbDeparture;
    ctx.CurrentDestination = route.FCurrentEfbDestination;
    ctx.Sample = last.HasData ? last.Data : nullptr;
    ctx.Airports = &FAirports;
    ctx.Previous = (previous && previous->is_object()) ? &*previous : nullptr;
    const TEfbRouteAirports airports = CompleteEfbRoute(*doc, ctx);

    if (!airports.Departure.empty())
        route.FCurrentEfbDeparture = airports.Departure;
    if (!airports.Destination.empty())
        route.FCurrentEfbDestination = airports.Destination;
    if (!airports.Departure.empty() && !airports.Destination.empty() &&
        (!SameTextAscii(airports.Departure, oldDep) || !SameTextAscii(airports.Destination, oldDest)))
        FTracking.RouteChanged(FClock.TickMs());

    StoreRoute(WriteCompactJson(*doc), last);
}

void TRouteDisplay::StoreRoute(std::string text, TLastSample last)
{
    MergeCachedRouteProcedures(text);
    TRouteCacheState& route = FTracking.RouteState();
    route.FLastEfbRouteJson = std::move(text);
    if (OnRouteChanged)
        OnRouteChanged();
    FTracking.SaveRouteCaches(last.HasData ? last.Data : nullptr);
    if (IsFlightActive(FTracking.State().Activity)) {
        FTracking.SaveActiveFlightMetrics();
        if (last.HasData && OnRouteStoredInFlight)
            OnRouteStoredInFlight(*last.Data);
    }
    if (!FMap.Ready())
        return;
    try {
        FTracking.ShowEfbRoute();
        FView.SetWasmStatus("WASM : ROUTE EFB OK", colours::kWasmCommBus);
        FView.SetStatus("Route EFB V2.8.3 reçue / coordonnées WASM tracées");
    } catch (const std::exception& e) {
        FView.SetStatus(std::string("Pont EFB : ") + e.what());
    }
}

// ---------------------------------------------------------------------------------------------
// Flight plan file

void TRouteDisplay::HandleFlightPlanPath(const std::string& fileName, TLastSample last, uint64_t now)
{
    TRouteCacheState& route = FTracking.RouteState();
    if (fileName.empty()) {
        // The simulator's first answers after a connection are empty: they must not erase a route
        // restored in flight.
        const bool routeKnown = !route.FLastFlightPlanPath.empty() || !IsBlankText(route.FLastEfbRouteJson);
        if (last.HasData && !last.Data->OnGround && routeKnown && FEfbResumeGraceUntilTick >= now)
            return;
        route.FLastFlightPlanPath.clear();
        if (FMap.Ready())
            FMap.RunScript(kFreeFlightPlanCall);
        return;
    }
    if (SameTextAscii(fileName, route.FLastFlightPlanPath))
        return;
    route.FLastFlightPlanPath = fileName;
    FTracking.SaveRouteCaches(last.HasData ? last.Data : nullptr);
    if (IsFlightActive(FTracking.State().Activity))
        FTracking.SaveActiveFlightMetrics();
    ShowFlightPlanFile(fileName);
}

void TRouteDisplay::ShowFlightPlanFile(const std::string& path)
{
    if (!FMap.Ready())
        return;
    try {
        const TFlightPlan plan = FPlanParser.ParseFile(path);
        FMap.RunScript("setFlightPlan(" + plan.PointsJson + ",\"" + EscapeSummary(plan.Summary) + "\");");
        SendDirectRoute(plan.DepartureId, plan.DestinationId, plan.DepLat, plan.DepLon, plan.DestLat, plan.DestLon,
                        plan.DepKnown, plan.DestKnown);
    } catch (const std::exception& e) {
        const std::string kind = dynamic_cast<const EVantrelError*>(&e) ? "EVantrelError" : "Exception";
        const std::string message = kind + " : " + e.what();
        FView.SetStatus("Plan de vol : " + message);
        FMap.RunScript("setFlightPlan([], \"" + EscapeSummary("Erreur : " + message) + "\");");
        FMap.RunScript("setDirectRoute(null);");
    }
}

void TRouteDisplay::SendDirectRoute(const std::string& depId, const std::string& destId, double depLat, double depLon,
                                    double destLat, double destLon, bool depKnown, bool destKnown)
{
    if (!FMap.Ready())
        return;
    if (!depKnown && FAirports.Loaded())
        depKnown = FAirports.TryGetAirportPosition(depId, depLat, depLon);
    if (!destKnown && FAirports.Loaded())
        destKnown = FAirports.TryGetAirportPosition(destId, destLat, destLon);
    if (!depKnown || !destKnown) {
        FMap.RunScript("setDirectRoute(null);");
        return;
    }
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
    FMap.RunScript(call.Text());
}

void TRouteDisplay::UpdateAircraftRouteStatus(const TAircraftSample& sample)
{
    // Per map update: compares without allocating; builds texts only when the airports change.
    const std::string_view dep = TrimBlanks(sample.DepartureAirport());
    const std::string_view dest = TrimBlanks(sample.DestinationAirport());
    if (SameTextAscii(dep, FLastAircraftDeparture) && SameTextAscii(dest, FLastAircraftDestination))
        return;
    FLastAircraftDeparture.assign(dep);
    FLastAircraftDestination.assign(dest);
    if (!FMap.Ready())
        return;
    FMap.RunScript(TScriptCall("setAircraftRouteStatus").Str(dep).Str(dest).Text());
    double depLat = 0, depLon = 0, destLat = 0, destLon = 0;
    if (!dep.empty() && !dest.empty() && FAirports.Loaded() && FAirports.TryGetAirportPosition(dep, depLat, depLon) &&
        FAirports.TryGetAirportPosition(dest, destLat, destLon))
        SendDirectRoute(FLastAircraftDeparture, FLastAircraftDestination, depLat, depLon, destLat, destLon, true, true);
}

} // namespace vantrel
