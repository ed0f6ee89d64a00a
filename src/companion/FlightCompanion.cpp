/*
 * Implements the orchestrator around one shared airport database and one current sample. The
 * constructor builds the stages, connects two route callbacks and loads the airport file.
 * PumpTimerTick runs the timer steps in a fixed order, HandleAircraftData runs the per-sample
 * chain, and the session and map events pass to the stages that handle them. AttachAccount
 * replaces the remote flight lifecycle and points the tracking stage's service at it. Shutdown
 * saves state once and closes the simulator link last, and the destructor closes the link again.
 */
#include "companion/FlightCompanion.h"

#include "platform/Environment.h"
#include "platform/TextFile.h"
#include "records/FlightFiles.h"

#include <exception>
#include <utility>

namespace vantrel {

namespace {

// Used only when no airport file is given: it is joined to the executable's folder.
constexpr const char* kAirportsFileName = "airports_world.dat";
// Prefix of the message shown when loading fails; the exception's text is appended to it.
constexpr const char* kAirportsLoadError = "Erreur base aéroports locale :\r\n";

} // namespace

// Members are built in declaration order, so FAirportDB already exists, still empty, when the
// stages take a reference to it; it is filled later in the body. FTracking is declared before
// FRoutes, FRouteBanner and FGuidance, so it is built before they receive it.
TFlightCompanion::TFlightCompanion(IShellView& view, IClock& clock, IMapBrowser& map, TCompanionOptions options)
    : FView(view), FClock(clock), FMap(map), FPrefs(view),
      FTracking(view, clock, map, FAirportDB, options.BackgroundFileWrites),
      FRoutes(view, clock, map, FAirportDB, FTracking), FRouteBanner(clock, map, FAirportDB, FTracking),
      FGuidance(map, FAirportDB, FTracking), FTraffic(map), FMapFeed(map, FAirportDB),
      FLink(view, clock, std::move(options.SimLibraryName))
{
    // Any route change drops the descent advisor's state, so nothing worked out for the previous
    // route is kept.
    FRoutes.OnRouteChanged = [this] { FGuidance.ClearDescentState(); };
    RemoveLeftoverTemporaryFiles();
    LoadAirportDatabase(options.AirportsFile);
    // FRemote is tested each time the callback runs, so an account attached later is reached
    // without wiring the callback again.
    FRoutes.OnRouteStoredInFlight = [this](const TAircraftSample& sample) {
        if (FRemote)
            FRemote->RouteStoredInFlight(sample);
    };
}

void TFlightCompanion::AttachAccount(TVantrelAccount* account, bool validated)
{
    // The service pointer is cleared before the lifecycle is destroyed, so tracking never holds a
    // pointer to a freed object. A null account leaves both cleared.
    FTracking.SetFlightService(nullptr);
    FRemote.reset();
    if (!account)
        return;
    // The lifecycle is built and its validation flag set before tracking is given it.
    FRemote = std::make_unique<TRemoteFlightLifecycle>(*account, FTracking, FView, FResults, FClock);
    FRemote->SetAccountValidated(validated);
    FTracking.SetFlightService(FRemote.get());
}

void TFlightCompanion::AccountChanged()
{
    // The validation flag is read again from the account's current authentication.
    if (FRemote)
        FRemote->SetAccountValidated(FRemote->Account().IsAuthenticated());
    // With no sample received yet there is nothing to report.
    if (!FHasData)
        return;
    // The service decides whether it can report; without an account both calls do nothing.
    IFlightService& service = FTracking.Service();
    service.SendConnectionPing(FLastData);
    // A remote flight is started only while the flight is active and a non-blank EFB route is
    // stored.
    if (IsFlightActive(FTracking.State().Activity) && !IsBlankText(Route().FLastEfbRouteJson))
        service.StartRemoteFlight(FLastData);
}

TFlightCompanion::~TFlightCompanion()
{
    // The window may already be half gone: an event raised while the session closes must not reach it.
    FLink.Close();
}

void TFlightCompanion::LoadAirportDatabase(const std::optional<std::string>& file)
{
    // An explicit file wins even when it is an empty string. That empty path, or a file that does
    // not exist, returns silently and leaves the database empty.
    const std::string path = file ? *file : PathJoin(ExecutableFolder(), kAirportsFileName);
    if (path.empty() || !FileExists(path))
        return;
    try {
        // Clear below drops whatever part of the file was loaded before the exception.
        FAirportDB.LoadFromFile(path);
    } catch (const std::exception& e) {
        // Start-up goes on with an empty database: no runway and no country names at landing.
        FAirportDB.Clear();
        FView.ShowMessage(std::string(kAirportsLoadError) + e.what());
    }
}

// ---------------------------------------------------------------------------------------------
// The pump tick and the sample chain

void TFlightCompanion::PumpTimerTick()
{
    // Page messages are applied before the simulator messages are pumped.
    HandleMapMessages(FMapFeed.PollPageMessages());
    // Every queued simulator message raises its event now, so the whole sample chain runs here. An
    // error raised by a handler leaves the rest of this tick undone.
    FLink.Pump();
    // Drained after the pump, so results posted by the handlers' workers can be applied in the
    // same tick.
    FResults.Drain();
    // Each step reads the clock itself, so two steps of one tick can see different times.
    FTracking.ApplyFileWrites(FClock.TickMs());
    FService.SendReports(FTracking.Service(), IsConnected(), LastDataOrNull(), FClock.TickMs());
    FTracking.RunPauseCountdown(LastSample(), IsConnected());
    FService.SendLivePosition(FTracking.Service(), IsConnected(), LastDataOrNull(), FClock.TickMs());
    FLink.RequestTraffic();
    FTraffic.PurgeRemovedTrafficRows(FClock.TickMs());
    UpdateClock();
    // Read after all the steps above, so the accent and the route refresh use the latest time.
    const uint64_t now = FClock.TickMs();
    FPrefs.RefreshAccent(now);
    FRoutes.RefreshEfbRouteOnMap(LastSample(), now);
}

void TFlightCompanion::HandleAircraftData(const TAircraftSample& data)
{
    // Stored before any stage runs: every stage, and LastSample(), reads FLastData. Nothing here
    // sets FHasData back to false.
    FLastData = data;
    FHasData = true;
    const uint64_t now = FClock.TickMs();

    FRoutes.RestoreActiveRouteCache(FLastData);
    FTracking.BufferPendingTrackPoint(FLastData);
    FTracking.UpdateFlightKey(FLastData, now);
    FTracking.AppendTrackPoint(FLastData, now);
    FTracking.RunFlightActivity(FLastData, now);
    FTracking.ClassifyTransport(FLastData);
    // The distance along the route is measured once for the guidance and the banner.
    const TRouteRemaining remaining =
        FGuidance.NeedsRouteDistance() ? FRouteBanner.RemainingRouteDistanceNm(FLastData) : TRouteRemaining{};
    FGuidance.Update(FLastData, remaining);
    FTracking.ExpireLandingCard(now);
    FRouteBanner.UpdateRouteBanner(FLastData, remaining);
    FTraffic.UpdateOwnTrafficRow(FLastData);
    UpdateBanners(FLastData);
    // The route status follows only when the map feed reports that it updated the aircraft.
    if (FMapFeed.UpdateAircraft(FLastData, now))
        FRoutes.UpdateAircraftRouteStatus(FLastData);
}

// ---------------------------------------------------------------------------------------------
// Session events

void TFlightCompanion::HandleSimConnection(bool connected, const std::string& msg)
{
    const uint64_t now = FClock.TickMs();
    // Cleared on connection and on loss alike.
    FGuidance.ClearDescentState();
    if (connected) {
        // On connection, tracking is not told.
        FLink.SessionOpened(msg);
        FRoutes.SessionOpened(now);
        FService.SessionOpened(now);
        return;
    }
    // On loss, tracking goes first and the link last.
    FTracking.SessionLost(now);
    FRoutes.SessionLost();
    FService.SessionClosed();
    FLink.SessionClosed(msg);
}

void TFlightCompanion::HandleTrafficData(uint32_t objectID, uint32_t entryNumber, uint32_t outOf,
                                         const TTrafficSample& data)
{
    // LastSample() lets each handler tell whether any sample has arrived.
    FTraffic.HandleTrafficData(objectID, entryNumber, outOf, data, LastSample(), FClock.TickMs());
}

void TFlightCompanion::HandlePauseState(uint32_t pauseFlags, bool paused)
{
    FTracking.HandlePauseState(pauseFlags, paused, LastSample());
}

void TFlightCompanion::HandleCrashState(uint32_t crashFlags, bool reset)
{
    FTracking.HandleCrashState(crashFlags, reset, LastSample());
}

void TFlightCompanion::HandleFlightIntegrity(const std::string& reason, float value)
{
    FTracking.HandleFlightIntegrity(reason, value, LastSample());
}

void TFlightCompanion::HandleFlightPlanPath(const std::string& fileName)
{
    FRoutes.HandleFlightPlanPath(fileName, LastSample(), FClock.TickMs());
}

void TFlightCompanion::HandleEfbRouteJson(const std::string& json)
{
    FRoutes.HandleEfbRouteJson(json, LastSample());
}

// ---------------------------------------------------------------------------------------------
// Map page

void TFlightCompanion::MapLoaded()
{
    // Page state is reset before the replay resends everything.
    FRouteBanner.PageReloaded();
    FTracking.PageReloaded();
    // A snapshot of what the replay needs. FMapFeed.Replay chooses the hooks to run from it.
    TMapLoadInputs in;
    in.Preferences = FPrefs.PagePreferences();
    in.SimConnected = IsConnected();
    in.AutoConnectEnabled = FLink.AutoConnectEnabled();
    in.LastData = LastDataOrNull();
    in.HasFlightPlanPath = !Route().FLastFlightPlanPath.empty();
    in.HasEfbRoute = !Route().FLastEfbRouteJson.empty();
    TMapLoadHooks hooks;
    hooks.SetStatus = [this](std::string_view text) { FView.SetStatus(text); };
    hooks.RestoreSavedRoute = [this] { FRoutes.RestoreActiveRouteCache(FLastData); };
    hooks.ShowFlightPlan = [this] {
        const std::string path = Route().FLastFlightPlanPath;
        FRoutes.ShowFlightPlanFile(path);
    };
    hooks.ReplayEfbRoute = [this] {
        // A copy: the handler stores the route it is given.
        const std::string route = Route().FLastEfbRouteJson;
        HandleEfbRouteJson(route);
    };
    hooks.SendTrack = [this] { FTracking.SendAircraftTrack(); };
    FMapFeed.Replay(in, hooks);
}

void TFlightCompanion::HandleMapMessages(const TMapMessageResult& result)
{
    // Each part of the result is applied on its own, when present.
    if (result.Preferences)
        FPrefs.ApplyPageChoice(*result.Preferences);
    if (result.AtcListVisible)
        FMapFeed.ApplyTrafficList(*result.AtcListVisible);
}

// ---------------------------------------------------------------------------------------------
// Shutdown

void TFlightCompanion::Shutdown()
{
    // A second call does nothing.
    if (FShutDown)
        return;
    FShutDown = true;
    // Nothing from other threads is applied to a closing window.
    FResults.Shutdown();
    FPrefs.SaveAtClose();
    FRoutes.SaveRouteCaches(LastDataOrNull());
    // The window's tooltip popup and its three timers.
    FView.StopControls();
    // The flight files are written after the window's timers are stopped.
    FTracking.SaveFlightFiles();
    // The simulator session closes last: the state was saved above.
    FLink.Close();
}

} // namespace vantrel
