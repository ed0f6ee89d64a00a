/*
 * Holds the current route (FRoute) and moves it between the EFB channel, the route caches, the
 * simulator's flight plan file and the map page. Each EFB message goes through HandleEfbRouteJson,
 * which writes a diagnostic and then branches to the bridge announce, HandleNoRoute or
 * HandleRouteDocument. A parsed document is completed, written again compactly and passed to
 * StoreRoute, which merges cached procedures, saves the caches, calls the callbacks and draws it.
 * While no route is held, RestoreActiveRouteCache tries the cache on each sample and remembers the
 * aircraft it failed for. The constructor registers this object as the tracking's route owner, and
 * the destructor clears that registration.
 */
#include "companion/RouteDisplay.h"

#include "map/EfbRoute.h"
#include "map/EfbRouteDiagnostic.h"
#include "map/EfbRouteText.h"
#include "records/FlightFiles.h"
#include "records/RouteCache.h"
#include "util/Elapsed.h"
#include "util/Errors.h"
#include "util/Strings.h"

#include <algorithm>
#include <cctype>

namespace vantrel {

namespace {

// Minimum spacing in milliseconds between two airborne redraws of the EFB route.
constexpr uint64_t kEfbWebRefreshIntervalMs = 2000;

// Case-insensitive ASCII substring search over the whole text.
bool ContainsTextAscii(std::string_view text, std::string_view word)
{
    const auto it = std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return it != text.end();
}

// Drops leading and trailing bytes up to 0x20, control characters included. The result views the
// caller's storage, so that string must outlive it.
std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= 0x20)
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= 0x20)
        s.remove_suffix(1);
    return s;
}

} // namespace

TRouteDisplay::TRouteDisplay(IShellView& view, IClock& clock, IMapPage& map, const TAirportDatabase& airports,
                             TFlightTracking& tracking)
    : FView(view), FClock(clock), FPage(map), FAirports(airports), FTracking(tracking)
{
    FTracking.SetRouteOwner(this, &FRoute);
}

TRouteDisplay::~TRouteDisplay()
{
    FTracking.SetRouteOwner(nullptr, nullptr);
}

void TRouteDisplay::ShowEfbRoute()
{
    // Routes come back from the caches and the flight record as well: only the document parsed and
    // written again by the core ever reaches the page.
    FPage.SetEfbRoute(FEfbRouteCall, FRoute.FLastEfbRouteJson);
}

void TRouteDisplay::SessionLost()
{
    // Only the EFB data is cleared; FLastFlightPlanPath is kept.
    FRoute.FLastEfbRouteJson.clear();
    FRoute.FCurrentEfbDeparture.clear();
    FRoute.FCurrentEfbDestination.clear();
    FPage.ClearEfbRoute();
}

void TRouteDisplay::RestoreActiveRouteCache(const TAircraftSample& sample)
{
    // A held route resets the failure mark, so once the route is dropped the cache is read again
    // at once.
    if (!IsBlankText(FRoute.FLastEfbRouteJson)) {
        FRouteLookupFailed = false;
        return;
    }
    // Without a route this runs on every sample: the cache is read once per aircraft, not per sample.
    if (FRouteLookupFailed && sample.FlightNumber() == FRouteLookupNumber &&
        sample.DepartureAirport() == FRouteLookupDeparture && sample.DestinationAirport() == FRouteLookupDestination)
        return;
    // The failed aircraft is remembered by flight number and both airports; any change of these
    // triggers a new lookup.
    if (!RestoreRouteFromCache(sample)) {
        FRouteLookupFailed = true;
        FRouteLookupNumber = sample.FlightNumber();
        FRouteLookupDeparture = sample.DepartureAirport();
        FRouteLookupDestination = sample.DestinationAirport();
        return;
    }
    ShowEfbRoute();
    FView.SetStatus(RouteRestoredStatusText(FRoute));
}

bool TRouteDisplay::RestoreRouteFromCache(const TAircraftSample& sample)
{
    // This runs on every sample while no route is held: the two paths are built once, not per sample.
    if (FRouteCachePath.empty()) {
        // The path builders can throw. The path is cleared then, so the next sample tries to build
        // both again.
        try {
            FRouteCachePath = ActiveRouteCachePath();
            FRouteProceduresCachePath = RouteProceduresCachePath();
        } catch (const std::exception&) {
            FRouteCachePath.clear();
            return false; // no data folder: nothing to restore
        }
    }
    return RestoreActiveRouteCacheFrom(FRouteCachePath, FRouteProceduresCachePath, FRoute, sample);
}

void TRouteDisplay::RefreshEfbRouteOnMap(TLastSample last, uint64_t now)
{
    // A tick of 0 means nothing was sent yet, so the first airborne tick draws at once. After a
    // send at 10 000 ms, a tick at 11 500 ms sends nothing.
    if (FPage.Ready() && last.HasData && !last.Data->OnGround && !IsBlankText(FRoute.FLastEfbRouteJson) &&
        (FLastEfbWebRefreshTick == 0 || Elapsed(now, FLastEfbWebRefreshTick, kEfbWebRefreshIntervalMs))) {
        FLastEfbWebRefreshTick = now;
        ShowEfbRoute();
    }
}

void TRouteDisplay::SaveRouteCaches(const TAircraftSample* last)
{
    // At close a cache that cannot be written costs only the route's restoring at the next start; the
    // window is going, so there is no one to tell, and the flight files are saved all the same.
    const std::string& key = FTracking.Track().FTrackFlightKey;
    try {
        // Both caches take the same key and clock time. Each has its own try, so one failing does
        // not skip the other.
        SaveActiveRouteCache(FRoute, key, last, FClock.LocalNow());
    } catch (const std::exception&) {
        // No route is restored at the next start; the procedures cache is still tried.
    }
    try {
        SaveRouteProceduresCache(FRoute, key, FClock.LocalNow());
    } catch (const std::exception&) {
        // The route restored at the next start comes without its procedures.
    }
}

void TRouteDisplay::HandleEfbRouteJson(const std::string& text, TLastSample last)
{
    const TRouteCacheState& route = FRoute;
    // The diagnostic is written before any branch, so every message is recorded, even invalid
    // JSON.
    TEfbRouteDiagnostic diagnostic;
    diagnostic.Now = FClock.LocalNow();
    diagnostic.Sample = last.HasData ? last.Data : nullptr;
    diagnostic.CurrentEfbDeparture = route.FCurrentEfbDeparture;
    diagnostic.CurrentEfbDestination = route.FCurrentEfbDestination;
    diagnostic.FlightPlanPath = route.FLastFlightPlanPath;
    diagnostic.RawText = text;
    WriteEfbRouteDiagnostic(diagnostic);

    // Any message at all proves the channel works, so the WASM status is set before the message is
    // classified.
    FView.SetWasmStatus("WASM : CONNECTÉ", colours::kWasmCommBus);
    // The markers are checked in order and anywhere in the text, ignoring case: "bridge-ok" first,
    // then "no-efb-route". Only other texts are parsed as a route.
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
    TRouteCacheState& route = FRoute;
    // Moving means airborne, or on the ground at 0.5 or more of ground speed.
    const bool moving = last.HasData && (!last.Data->OnGround || last.Data->GroundSpeed >= 0.5);
    if (!IsBlankText(route.FLastEfbRouteJson) && (IsFlightActive(FTracking.State().Activity) || moving)) {
        // A route is never dropped while taxiing or flying.
        if (FPage.Ready()) {
            ShowEfbRoute();
            FPage.SetFlightPlanVisible(true);
        }
        FView.SetStatus("EFB : route conservée pendant le roulage / vol");
        return;
    }
    // The plan path is cleared too, and the caches are deleted, so the dropped route is not
    // restored at the next start.
    route.FLastEfbRouteJson.clear();
    route.FCurrentEfbDeparture.clear();
    route.FCurrentEfbDestination.clear();
    route.FLastFlightPlanPath.clear();
    if (OnRouteChanged)
        OnRouteChanged();
    DeleteRouteCaches();
    // The route fields are cleared whether or not the page is ready; only the page calls wait for
    // it.
    if (FPage.Ready()) {
        FPage.ClearEfbRoute();
        FPage.SetFlightTopBannerVisible(false);
        FPage.ShowFreeFlightPlan();
        FPage.ClearDirectRoute();
    }
    FView.SetStatus("VOL LIBRE : aucun plan de vol actif");
}

void TRouteDisplay::HandleRouteDocument(const std::string& text, TLastSample last)
{
    // The text goes through ZeroBearingAndDistance before parsing; an empty result from
    // ParseRouteText means no document.
    auto doc = ParseRouteText(ZeroBearingAndDistance(text));
    if (!doc) {
        // Not JSON (or beyond the route limits): nothing of it may reach the page, and the route it was
        // meant to replace is gone too. The text stays in the diagnostic file.
        FRoute.FLastEfbRouteJson.clear();
        FPage.ClearEfbRoute();
        FView.SetStatus("Route EFB ignorée : texte JSON invalide ou trop volumineux");
        return;
    }
    // A valid JSON value that is not an object leaves the route, the page and the caches
    // untouched.
    if (!doc->is_object()) {
        FView.SetStatus("Route EFB ignorée : le document JSON n'est pas un objet (route précédente conservée)");
        return;
    }

    TRouteCacheState& route = FRoute;
    // Copies are taken because these fields are overwritten below and are then compared with the
    // new airports.
    const std::string oldDep = route.FCurrentEfbDeparture;
    const std::string oldDest = route.FCurrentEfbDestination;
    // The held document is parsed again so CompleteEfbRoute can use it. An unparsable or
    // non-object previous gives a null Previous.
    const auto previous = ParseRouteText(route.FLastEfbRouteJson);

    TEfbRouteContext ctx;
    ctx.CurrentDeparture = route.FCurrentEfbDeparture;
    ctx.CurrentDestination = route.FCurrentEfbDestination;
    ctx.Sample = last.HasData ? last.Data : nullptr;
    ctx.Airports = &FAirports;
    ctx.Previous = (previous && previous->is_object()) ? &*previous : nullptr;
    const TEfbRouteAirports airports = CompleteEfbRoute(*doc, ctx);

    // An airport the document could not supply keeps its old value rather than being blanked.
    if (!airports.Departure.empty())
        route.FCurrentEfbDeparture = airports.Departure;
    if (!airports.Destination.empty())
        route.FCurrentEfbDestination = airports.Destination;
    // The tracking hears of a change only when both airports are known and one differs, ignoring
    // ASCII case. For example, old LFPG/EGLL and new lfpg/EGLL is no change.
    if (!airports.Departure.empty() && !airports.Destination.empty() &&
        (!SameTextAscii(airports.Departure, oldDep) || !SameTextAscii(airports.Destination, oldDest)))
        FTracking.RouteChanged(FClock.TickMs());

    // The compact rewrite of the completed document is what is stored, so the page never gets the
    // raw text.
    StoreRoute(WriteCompactJson(*doc), last);
}

void TRouteDisplay::StoreRoute(std::string text, TLastSample last)
{
    // Cached procedures are merged into the text before it becomes the held route and before the
    // caches are saved from it.
    MergeCachedRouteProcedures(text);
    TRouteCacheState& route = FRoute;
    route.FLastEfbRouteJson = std::move(text);
    if (OnRouteChanged)
        OnRouteChanged();
    // The caches and flight metrics are saved before the page check, so a route received with no
    // page is still kept.
    SaveRouteCaches(last.HasData ? last.Data : nullptr);
    if (IsFlightActive(FTracking.State().Activity)) {
        FTracking.SaveActiveFlightMetrics();
        if (last.HasData && OnRouteStoredInFlight)
            OnRouteStoredInFlight(*last.Data);
    }
    if (!FPage.Ready())
        return;
    // Drawing can throw; the route is already stored and saved, so only the status line reports
    // the error.
    try {
        ShowEfbRoute();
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
    TRouteCacheState& route = FRoute;
    if (fileName.empty()) {
        // The simulator's first answers after a connection are empty: they must not erase a route
        // restored in flight.
        const bool routeKnown = !route.FLastFlightPlanPath.empty() || !IsBlankText(route.FLastEfbRouteJson);
        // The grace applies only to an airborne aircraft with a known route, up to and including
        // FEfbResumeGraceUntilTick. After SessionOpened at 100 000 ms, it lasts through 115 000
        // ms.
        if (last.HasData && !last.Data->OnGround && routeKnown && FEfbResumeGraceUntilTick >= now)
            return;
        route.FLastFlightPlanPath.clear();
        FPage.ShowFreeFlightPlan();
        return;
    }
    // The same path, ignoring ASCII case, is ignored, so the file is parsed once per new path.
    if (SameTextAscii(fileName, route.FLastFlightPlanPath))
        return;
    route.FLastFlightPlanPath = fileName;
    SaveRouteCaches(last.HasData ? last.Data : nullptr);
    if (IsFlightActive(FTracking.State().Activity))
        FTracking.SaveActiveFlightMetrics();
    ShowFlightPlanFile(fileName);
}

void TRouteDisplay::ShowFlightPlanFile(const std::string& path)
{
    if (!FPage.Ready())
        return;
    try {
        // ParseFile can throw. The error branch then shows the message on the page and clears any
        // direct route left from an earlier plan.
        const TFlightPlan plan = FPlanParser.ParseFile(path);
        FPage.SetFlightPlan(plan.PointsJson, plan.Summary);
        SendDirectRoute(plan.DepartureId, plan.DestinationId, plan.DepLat, plan.DepLon, plan.DestLat, plan.DestLon,
                        plan.DepKnown, plan.DestKnown);
    } catch (const std::exception& e) {
        // The label tells the program's own error type from any other std::exception.
        const std::string kind = dynamic_cast<const EVantrelError*>(&e) ? "EVantrelError" : "Exception";
        const std::string message = kind + " : " + e.what();
        FView.SetStatus("Plan de vol : " + message);
        FPage.ShowFlightPlanError(message);
        FPage.ClearDirectRoute();
    }
}

void TRouteDisplay::SendDirectRoute(const std::string& depId, const std::string& destId, double depLat, double depLon,
                                    double destLat, double destLon, bool depKnown, bool destKnown)
{
    if (!FPage.Ready())
        return;
    // A position the plan did not give is looked up by id; positions already known are kept as
    // passed.
    if (!depKnown && FAirports.Loaded())
        depKnown = FAirports.TryGetAirportPosition(depId, depLat, depLon);
    if (!destKnown && FAirports.Loaded())
        destKnown = FAirports.TryGetAirportPosition(destId, destLat, destLon);
    // A direct route needs both ends; with either missing, any earlier direct route is removed.
    if (!depKnown || !destKnown) {
        FPage.ClearDirectRoute();
        return;
    }
    FPage.SetDirectRoute(depId, destId, depLat, depLon, destLat, destLon);
}

void TRouteDisplay::UpdateAircraftRouteStatus(const TAircraftSample& sample)
{
    // Per map update: compares without allocating; builds texts only when the airports change.
    const std::string_view dep = TrimBlanks(sample.DepartureAirport());
    const std::string_view dest = TrimBlanks(sample.DestinationAirport());
    // The ASCII case-insensitive comparison runs on trimmed views, so an unchanged pair costs no
    // allocation.
    if (SameTextAscii(dep, FLastAircraftDeparture) && SameTextAscii(dest, FLastAircraftDestination))
        return;
    // The new pair is stored before the page check, so a change seen while the page is not ready
    // is not sent later.
    FLastAircraftDeparture.assign(dep);
    FLastAircraftDestination.assign(dest);
    if (!FPage.Ready())
        return;
    FPage.SetAircraftRouteStatus(dep, dest);
    double depLat = 0, depLon = 0, destLat = 0, destLon = 0;
    // The stored strings, not the views, are passed because SendDirectRoute takes std::string.
    // Both airports must be found in the loaded database.
    if (!dep.empty() && !dest.empty() && FAirports.Loaded() && FAirports.TryGetAirportPosition(dep, depLat, depLon) &&
        FAirports.TryGetAirportPosition(dest, destLat, destLon))
        SendDirectRoute(FLastAircraftDeparture, FLastAircraftDestination, depLat, depLon, destLat, destLon, true, true);
}

} // namespace vantrel
