#include "companion/FlightCompanion.h"

#include "companion/ActiveFlightMapping.h"
#include "flight/FinalizeLanding.h"
#include "flight/FlightActivity.h"
#include "flight/Readiness.h"
#include "flight/TakeoffMetrics.h"
#include "flight/TelemetryLiveReport.h"
#include "flight/TelemetryRecorder.h"
#include "flight/TransportClassification.h"
#include "map/MapCalls.h"
#include "map/MapLoad.h"
#include "platform/Environment.h"
#include "records/FlightFiles.h"
#include "reports/FlightReportGenerator.h"
#include "util/Errors.h"
#include "util/NumberFormat.h"
#include "util/Strings.h"
#include "platform/TextFile.h"

#include <exception>
#include <utility>

namespace vantrel {

namespace {

constexpr const char* kStatusSearching = "Recherche de MSFS 2024...";
constexpr const char* kStatusWaiting = "En attente de MSFS 2024...";
constexpr const char* kStatusConnected = "Connecté à MSFS 2024";
constexpr const char* kStatusConnecting = "Connexion à MSFS 2024...";
constexpr const char* kStatusManualDisconnect = "Déconnecté manuellement";
constexpr const char* kHintConnect = "Connecter à MSFS 2024";
constexpr const char* kHintDisconnect = "Déconnecter de MSFS 2024";
constexpr const char* kWasmSubscribed = "WASM : ABONNÉ";
constexpr const char* kWasmOffline = "WASM : HORS LIGNE";
constexpr const char* kWasmCommBus = "WASM : RX COMM BUS";

constexpr uint64_t kFlightPlanIntervalMs = 5000;
constexpr uint64_t kTrafficIntervalMs = 2000;
constexpr uint64_t kAccentIntervalMs = 1000;
constexpr uint64_t kSessionGraceMs = 15000;
constexpr uint32_t kTrafficRadiusMeters = 185200; // 100 NM
constexpr uint64_t kLivePositionIntervalMs = 15000;
constexpr uint64_t kEfbWebRefreshIntervalMs = 2000;
constexpr const char* kAirportsFileName = "airports_world.dat";
constexpr const char* kAirportsLoadError = "Erreur base aéroports locale :\r\n";

bool HasNonBlank(const char* text, std::size_t capacity)
{
    for (std::size_t i = 0; i < capacity && text[i]; ++i)
        if (static_cast<unsigned char>(text[i]) > 0x20)
            return true;
    return false;
}

} // namespace

TFlightCompanion::TFlightCompanion(IShellView& view, IClock& clock, IMapBrowser& map, TCompanionOptions options)
    : FView(view), FClock(clock), FMap(map), FSimLibraryName(std::move(options.SimLibraryName))
{
    // Shell state starts at the member initialisers; the per-flight state starts reset.
    ResetFlightState(FState);
    FState.Activity.FFlightFinishInProgress = false;
    LoadSettings(FSettings);
    LoadAirportDatabase(options.AirportsFile);
}

void TFlightCompanion::LoadAirportDatabase(const std::optional<std::string>& file)
{
    const std::string path = file ? *file : PathJoin(ExecutableFolder(), kAirportsFileName);
    if (path.empty() || !FileExists(path))
        return;
    try {
        FAirportDB.LoadFromFile(path);
    } catch (const std::exception& e) {
        // Start-up goes on with an empty database: no runway and no country names at landing.
        FAirportDB.Clear();
        FView.ShowMessage(std::string(kAirportsLoadError) + e.what());
    }
}

TFlightCompanion::~TFlightCompanion()
{
    if (FSim) {
        // The window may already be half gone: an event raised while the session closes must not
        // reach it.
        FSim->OnConnection = nullptr;
        FSim->OnDebugMessage = nullptr;
        FSim.reset();
    }
}

void TFlightCompanion::ApplyAccent()
{
    FView.ApplyAccent(AccentColour(FSettings.FPrefAccent));
}

void TFlightCompanion::StartSimulatorLink()
{
    if (!FSim) {
        FSim = std::make_unique<TSimConnectManager>(FClock, FSimLibraryName);
        WireSimHandlers();
    }
    FView.SetStatus(kStatusSearching);
}

void TFlightCompanion::WireSimHandlers()
{
    TSimConnectManager& sim = *FSim;
    sim.OnConnection = [this](bool connected, const std::string& msg) { HandleSimConnection(connected, msg); };
    sim.OnAircraftData = [this](const TAircraftSample& data) { HandleAircraftData(data); };
    sim.OnDebugMessage = [this](const std::string& msg) { HandleSimDebugMessage(msg); };
    sim.OnTrafficData = [this](uint32_t id, uint32_t entry, uint32_t outOf, const TTrafficData& data) {
        HandleTrafficData(id, entry, outOf, data);
    };
    sim.OnPauseState = [this](uint32_t flags, bool paused) { HandlePauseState(flags, paused); };
    sim.OnCrashState = [this](uint32_t flags, bool reset) { HandleCrashState(flags, reset); };
    sim.OnFlightIntegrity = [this](const std::string& reason, float value) { HandleFlightIntegrity(reason, value); };
    sim.OnFlightPlanPath = [this](const std::string& fileName) { HandleFlightPlanPath(fileName); };
    sim.OnEfbRouteJson = [this](const std::string& json) { HandleEfbRouteJson(json); };
}

// ---------------------------------------------------------------------------------------------
// Timers and the connect button

void TFlightCompanion::PumpTimerTick()
{
    // 1. Map page messages, read from the page's address once the page is ready.
    if (FMap.Exists() && FMap.Ready())
        HandleMapMessages(PollMapMessages(FMapState.FLastWebUiCommand, FMap.CurrentUrl()));

    // 2. Simulator: every queued message raises its event now, so the whole per-sample chain runs
    // here. An error raised by a handler leaves the rest of this tick undone.
    if (FSim) {
        FSim->Pump();
        const uint64_t now = FClock.TickMs();
        if (FSim->Connected() && Elapsed(now, FLastFlightPlanRequestTick, kFlightPlanIntervalMs)) {
            FLastFlightPlanRequestTick = now;
            FSim->RequestFlightPlan();
        }
    }

    // 3. Start-of-session reports, once per connection, 15 s after it, with a sample.
    if (IsConnected() && FTelemetryPending && FHasData && FClock.TickMs() >= FTelemetryDueTick) {
        FTelemetryPending = false;
        FService->SendConnectionReports(FLastData);
    }

    // 4. In-flight pause countdown.
    {
        const bool abortedBefore = FState.Integrity.FPauseAbortTriggered;
        RunPauseCountdown(FState, LastSample(), IsConnected(), *this);
        if (!abortedBefore && FState.Integrity.FPauseAbortTriggered)
            ++FCounters.Cancellations;
    }

    // 5. Live position every 15 s while signed in (web service 6.4).
    if (IsConnected() && FHasData && FService->ReportingPossible() &&
        HasNonBlank(FLastData.Title().data(), FLastData.Title().size())) {
        const uint64_t now = FClock.TickMs();
        if (Elapsed(now, FLastLivePositionTick, kLivePositionIntervalMs)) {
            FLastLivePositionTick = now;
            FService->SendLivePosition(FLastData);
        }
    }

    // 6. Traffic around the aircraft.
    if (IsConnected() && FTrafficVisible) {
        const uint64_t now = FClock.TickMs();
        if (Elapsed(now, FLastTrafficRequestTick, kTrafficIntervalMs)) {
            FLastTrafficRequestTick = now;
            FSim->RequestNearbyTraffic(kTrafficRadiusMeters);
        }
    }

    // 7. Expiry of the traffic panel's rows: done by the traffic panel.

    // 8. Clock banner.
    UpdateClock();

    // 9. Accent colour, so that outlines created since the last pass take it too.
    const uint64_t t = FClock.TickMs();
    if (Elapsed(t, FLastAccentRefreshTick, kAccentIntervalMs)) {
        FLastAccentRefreshTick = t;
        ApplyAccent();
    }

    // 10. The EFB route goes to the map again every 2 s while airborne.
    if (FMap.Ready() && FHasData && !FLastData.OnGround && !IsBlankText(FRoute.FLastEfbRouteJson) &&
        Elapsed(t, FLastEfbWebRefreshTick, kEfbWebRefreshIntervalMs)) {
        FLastEfbWebRefreshTick = t;
        SendEfbRoute(FRoute.FLastEfbRouteJson);
    }
}

void TFlightCompanion::AutoConnectTimerTick()
{
    if (!FAutoConnectEnabled || !FSim || FSim->Connected())
        return;
    bool connected = false;
    try {
        connected = FSim->Connect();
    } catch (const std::exception&) {
        // A missing library or a failed set-up only means "not yet": the next tick tries again.
        connected = false;
    }
    if (connected) {
        FView.SetStatus(kStatusConnected);
        FView.SetConnectHint(kHintDisconnect);
    } else {
        ShowWaiting();
    }
}

void TFlightCompanion::ConnectButtonClick()
{
    if (!FSim)
        return;
    try {
        if (FSim->Connected()) {
            FAutoConnectEnabled = false;
            FSim->Disconnect();
            FView.SetStatus(kStatusManualDisconnect);
            FView.SetConnectHint(kHintConnect);
        } else {
            FAutoConnectEnabled = true;
            FView.SetStatus(kStatusConnecting);
            if (!FSim->Connect())
                FView.SetStatus(kStatusWaiting);
        }
    } catch (const std::exception& e) {
        FView.SetStatus(e.what());
        FView.ShowMessage(e.what());
    }
}

void TFlightCompanion::ShowWaiting()
{
    FView.SetStatus(kStatusWaiting);
    FView.SetConnectHint(kHintConnect);
}

// ---------------------------------------------------------------------------------------------
// Handlers

void TFlightCompanion::HandleSimConnection(bool connected, const std::string& msg)
{
    const uint64_t now = FClock.TickMs();
    if (connected) {
        FView.SetStatus(msg);
        FView.SetConnectHint(kHintDisconnect);
        FView.SetWasmStatus(kWasmSubscribed, colours::kWasmSubscribed);
        FLastFlightPlanRequestTick = 0;
        if (FSim)
            FSim->RequestFlightPlan();
        FEfbResumeGraceUntilTick = now + kSessionGraceMs;
        FTelemetryDueTick = now + kSessionGraceMs;
        FTelemetryPending = true;
        return;
    }
    // The flight survives the lost session: its record and its track are on disk first.
    SaveActiveFlightState();
    SaveTrackFile(FTrack, now);
    FTelemetryPending = false;
    FTelemetryDueTick = 0;
    FRoute.FLastEfbRouteJson.clear();
    FRoute.FCurrentEfbDeparture.clear();
    FRoute.FCurrentEfbDestination.clear();
    // Hook: the descent advisor's cruise level and 500 NM arming are cleared here (assistant 3.6).
    if (FMap.Ready())
        FMap.RunScript("setEfbRoute(null);");
    FView.SetConnectHint(kHintConnect);
    FView.SetWasmStatus(kWasmOffline, colours::kWasmOffline);
    FView.SetStatus(FAutoConnectEnabled ? std::string_view(kStatusWaiting) : std::string_view(msg));
}

void TFlightCompanion::HandleSimDebugMessage(const std::string& msg)
{
    if (StartsWith(msg, "COMM BUS RX"))
        FView.SetWasmStatus(kWasmCommBus, colours::kWasmCommBus);
    FView.SetStatus(msg);
}

void TFlightCompanion::HandleAircraftData(const TAircraftSample& data)
{
    // 1. The sample becomes the current one.
    FLastData = data;
    FHasData = true;
    const uint64_t now = FClock.TickMs();

    // 2. Route from its cache while no route is held.
    RestoreActiveRouteCache();
    // 3. Pending track point while no flight key is known.
    BufferPendingTrackPoint(FTrack, FLastData);
    // 4. Flight key derivation and switch.
    FKeyTracker.UpdateFlightKey(FLastData, FRoute, FTrack, now, *this);
    // 5. Track point and periodic track save.
    AppendTrackPoint(FTrack, FLastData, now);

    // 6-7. Readiness, then the takeoff measurement and the flight activity state machine.
    RunFlightTracking(FLastData, now);

    // 8. Passengers and freight.
    ClassifyTransport(FState.Transport, FLastData);
    // 9. Freight pre-flight warning on the map.
    UpdateNoFreightWarning(FMap, FLastData, FState.Transport,
                           TNoFreightWarningInputs{FState.Activity.FAircraftReady, FState.Activity.FFlightActive},
                           FState.Takeoff.FFreightWarningTakeoffOccurred);
    // 10-12. Hooks: assistant texts and alerts, top of descent, dashboard (assistant and dashboard 3.6).
    // 13. Landing card expiry.
    ExpireLandingCard(FState.Touchdown, FLandingCard, now);
    // 14. Hook: route banner (3.8).
    // 15. Hook: own row of the traffic panel (2.4).

    // 16. Telemetry banner.
    UpdateBanners(FLastData);

    // 17. The map gets at most one aircraft update per 200 ms, whatever the sample rate.
    if (!TakeMapUpdateSlot(FMapState, now))
        return;
    UpdateMapAircraft(FMap, FLastData);
    UpdateNearbyAirports(FMap, FMapState, &FAirportDB, FLastData, false);
    // Hook: UpdateAircraftRouteStatus (route display 4.3).
}

void TFlightCompanion::RestoreActiveRouteCache()
{
    if (!IsBlankText(FRoute.FLastEfbRouteJson) || !RestoreRouteFromCache())
        return;
    if (FMap.Ready()) {
        SendEfbRoute(FRoute.FLastEfbRouteJson);
        // Hook: the restored flight plan file is shown on the map here (route display 4.3).
    }
    FView.SetStatus(RouteRestoredStatusText(FRoute));
}

void TFlightCompanion::RunFlightTracking(const TAircraftSample& data, uint64_t now)
{
    if (CheckAircraftReady(FState.Activity, data, now))
        FView.SetStatus(kStatusAircraftReady);
    if (!FState.Activity.FAircraftReady)
        return;
    TTakeoffInputs in;
    in.FWasOnGround = FState.Activity.FWasOnGround;
    in.FFlightActive = FState.Activity.FFlightActive;
    in.NowTick = now;
    in.LocalNow = FClock.LocalNow();
    if (UpdateTakeoffMetrics(FState.Takeoff, data, in, &FMap).SaveActiveFlightState)
        SaveActiveFlightState();
    const bool wasActive = FState.Activity.FFlightActive;
    UpdateFlightActivity(FState, data, *this);
    if (!wasActive && FState.Activity.FFlightActive)
        ++FCounters.FlightsStarted;
}

bool TFlightCompanion::RestoreRouteFromCache()
{
    // This runs on every sample while no route is held: the two paths are built once, not per sample.
    if (FRouteCachePath.empty()) {
        try {
            FRouteCachePath = ActiveRouteCachePath();
            FRouteProceduresCachePath = RouteProceduresCachePath();
        } catch (const std::exception&) {
            FRouteCachePath.clear();
            return false; // no data folder: nothing to restore
        }
    }
    return RestoreActiveRouteCacheFrom(FRouteCachePath, FRouteProceduresCachePath, FRoute, FLastData);
}

TLastSample TFlightCompanion::LastSample() const { return TLastSample{FHasData, &FLastData}; }

// ---------------------------------------------------------------------------------------------
// What the flight tracking asks of the program

void TFlightCompanion::SetCaption(std::string_view caption)
{
    if (FCaption == caption)
        return;
    FCaption.assign(caption);
    FView.SetCaption(caption);
}

void TFlightCompanion::LoadActiveFlightState(const std::string& key)
{
    FFlightMetricKey = key;
    ResetFlightState(FState);
    FFlightMetricKey = key;
    TActiveFlightRecord record;
    if (LoadActiveFlightRecord(key, record, FRoute, FState.Telemetry.FFlightTelemetry) == EActiveRecordRead::Loaded)
        ApplyActiveFlightRecord(FState, record);
}

void TFlightCompanion::SaveActiveFlightState()
{
    if (!ShouldSaveActiveFlightState(FFlightMetricKey, FState.Activity.FFlightActive))
        return;
    FillActiveFlightRecord(FRecordBuffer, FState, FRoute, FFlightMetricKey);
    vantrel::SaveActiveFlightState(FRecordBuffer, FClock.TickMs(), FState.Activity.FLastFlightStateSaveTick);
}

void TFlightCompanion::DeleteActiveStateFile(const std::string& key)
{
    try {
        DeleteFileIfPresent(ActiveStatePath(key));
    } catch (const std::exception&) {
        // A folder that cannot be reached holds no file to delete.
    }
}

void TFlightCompanion::DeleteLiveFiles(const std::string& key) { vantrel::DeleteLiveFiles(key); }

void TFlightCompanion::DiscardTrack() { DiscardTrackForPauseAbort(FTrack); }

void TFlightCompanion::RecordTelemetryLine(const TAircraftSample& sample)
{
    if (!vantrel::RecordTelemetryLine(FState.Telemetry, FClock.TickMs(), FClock, FState.Activity.FFlightPhase, sample))
        return;
    TLiveReportContext ctx;
    ctx.FFlightActive = FState.Activity.FFlightActive;
    ctx.FFlightMetricKey = FFlightMetricKey;
    ctx.FCurrentEfbDeparture = FRoute.FCurrentEfbDeparture;
    ctx.FCurrentEfbDestination = FRoute.FCurrentEfbDestination;
    if (!FFlightMetricKey.empty()) {
        ctx.ActiveTelemetryPath = ActiveTelemetryPath(FFlightMetricKey);
        ctx.LiveReportPath = LiveReportPath(FFlightMetricKey);
    }
    RefreshLiveReport(FState.Telemetry, ctx, sample,
                      [](const std::string& path, const std::string& title, const std::string& text, bool live) {
                          GenerateFlightReport(path, title, text, live);
                      });
}

void TFlightCompanion::FinalizeLanding(const TAircraftSample& sample, double rateFpm)
{
    TFinalizeLandingContext ctx;
    ctx.FlightMetricKey = FFlightMetricKey;
    ctx.FCurrentEfbDeparture = FRoute.FCurrentEfbDeparture;
    ctx.FCurrentEfbDestination = FRoute.FCurrentEfbDestination;
    ctx.AirportDB = &FAirportDB;
    ctx.Map = &FMap;
    ctx.LandingCard = FLandingCard;
    ctx.Now = FClock.LocalNow();
    ctx.NowTick = FClock.TickMs();
    ctx.FinishRemoteFlight = [this](const TAircraftSample& s, const TRemoteFinishArgs& args) {
        FService->FinishRemoteFlight(s, args);
    };
    vantrel::FinalizeLanding(FState, sample, rateFpm, ctx);
    ++FCounters.FlightsFinished;
}

void TFlightCompanion::LogLandingFinalizeError(std::string_view kind, std::string_view message)
{
    try {
        const std::string path = LandingFinalizeErrorLogPath();
        std::string line = FileExists(path) ? std::string() : std::string("\xEF\xBB\xBF");
        line += FormatLocalDateTime(FClock.LocalNow());
        line += " | ";
        line += kind;
        line += ": ";
        line += message;
        line += "\r\n";
        AppendToFile(path, line);
    } catch (const std::exception&) {
        // The status line already shows the error.
    }
}

void TFlightCompanion::SendEfbRoute(const std::string& routeJson)
{
    if (!FMap.Ready())
        return;
    std::string call = "setEfbRoute(";
    call += routeJson;
    call += ");";
    FMap.RunScript(call);
}

void TFlightCompanion::SendAircraftTrack()
{
    if (FMap.Ready())
        FMap.RunScript(BuildAircraftTrackCall(FTrack.FTrackPoints));
}

void TFlightCompanion::HandleTrafficData(uint32_t, uint32_t, uint32_t, const TTrafficData&)
{
    // Hook: the traffic panel takes its rows from here.
}

void TFlightCompanion::HandlePauseState(uint32_t pauseFlags, bool paused)
{
    vantrel::HandlePauseState(FState, pauseFlags, paused, LastSample(), *this);
}

void TFlightCompanion::HandleCrashState(uint32_t crashFlags, bool reset)
{
    const bool before = FState.Integrity.FCrashFinishTriggered;
    vantrel::HandleCrashState(FState, crashFlags, reset, LastSample(), *this);
    if (!before && FState.Integrity.FCrashFinishTriggered)
        ++FCounters.Crashes;
}

void TFlightCompanion::HandleFlightIntegrity(const std::string& reason, float value)
{
    vantrel::HandleFlightIntegrity(FState, reason, value, LastSample(), *this);
}

void TFlightCompanion::HandleFlightPlanPath(const std::string&)
{
    // Hook: the route display reads the simulator's flight plan file from here (route display 4.3).
}

void TFlightCompanion::HandleEfbRouteJson(const std::string&)
{
    // Hook: the route display takes the EFB route document from here (route display 4.3), then the
    // service flight is opened or updated (web service 6.5).
}

// ---------------------------------------------------------------------------------------------
// Map page

void TFlightCompanion::MapLoaded()
{
    TMapLoadInputs in;
    in.Preferences = {FSettings.FPrefAccent, FSettings.FPrefMapIntensity, FSettings.FPrefUiScale,
                      FSettings.FPrefDashboard, FSettings.FPrefAero, FSettings.FPrefAtc,
                      FSettings.FGoogleMapsApiKey, FSettings.FMapMode};
    in.SimConnected = IsConnected();
    in.AutoConnectEnabled = FAutoConnectEnabled;
    in.LastData = FHasData ? &FLastData : nullptr;
    in.AirportDB = &FAirportDB;
    in.HasFlightPlanPath = !FRoute.FLastFlightPlanPath.empty();
    in.HasEfbRoute = !FRoute.FLastEfbRouteJson.empty();
    in.TrafficPanelExists = FView.TrafficPanelExists();
    in.TrafficPanelVisible = FTrafficPanelVisible;
    TMapLoadHooks hooks;
    hooks.SetStatus = [this](std::string_view text) { FView.SetStatus(text); };
    hooks.RestoreSavedRoute = [this] { RestoreActiveRouteCache(); };
    // Hook: the known flight plan file is drawn again here (route display 4.3).
    hooks.ShowFlightPlan = [] {};
    hooks.ReplayEfbRoute = [this] {
        // A copy: the handler stores the route it is given.
        const std::string route = FRoute.FLastEfbRouteJson;
        HandleEfbRouteJson(route);
    };
    hooks.SendTrack = [this] { SendAircraftTrack(); };
    vantrel::MapLoaded(FMap, FMapState, in, hooks);
}

void TFlightCompanion::MapUrlChanging(const std::string& url)
{
    HandleMapMessages(vantrel::MapUrlChanging(FMapState.FLastWebUiCommand, url));
}

void TFlightCompanion::HandleMapMessages(const TMapMessageResult& result)
{
    if (result.Preferences) {
        TSettings& s = FSettings;
        ApplyPreferencesUpdate(*result.Preferences, s.FPrefAccent, s.FPrefMapIntensity, s.FPrefUiScale,
                               s.FPrefDashboard, s.FPrefAero, s.FPrefAtc);
        ApplyAccent();
        // The page already shows its choice; a write failure only loses it at the next start.
        SaveSettings(FSettings);
    }
    if (result.AtcListVisible) {
        ShowTrafficPanel(*result.AtcListVisible);
        SendAeroLayerState(FMap, "atclist", *result.AtcListVisible);
    }
}

void TFlightCompanion::ShowTrafficPanel(bool visible)
{
    FTrafficPanelVisible = visible;
    FView.ShowTrafficPanel(visible);
}

// ---------------------------------------------------------------------------------------------
// Banners

void TFlightCompanion::UpdateBanners(const TAircraftSample& data)
{
    const TLandingFigures landing{FState.Touchdown.FLastLandingFpm, FState.Touchdown.FLastLandingScore,
                                  FState.Touchdown.FLastGlobalScore};
    FView.SetTelemetryBanner(FormatTelemetryBanner(FBannerText, data, landing));
}

void TFlightCompanion::UpdateClock()
{
    FView.SetClockBanner(
        FormatClockBanner(FClockText, FHasData, FLastData.ZuluTimeSeconds, FLastData.LocalTimeSeconds));
}

// ---------------------------------------------------------------------------------------------
// Shutdown

void TFlightCompanion::Shutdown()
{
    if (FShutDown)
        return;
    FShutDown = true;

    // 1. Preferences: a normal close leaves the default personalisation and the window's placement;
    // a close in second-screen mode keeps everything as it is.
    if (FView.SecondScreenActive()) {
        FSettings.FPrefSecondScreen = true;
    } else {
        FSettings.FPrefSecondScreen = false;
        ResetPersonalisation(FSettings);
        FSettings.FPrefWindowMaximized = FView.WindowMaximized();
        TWindowGeometry g;
        if (!FSettings.FPrefWindowMaximized && FView.WindowGeometry(g)) {
            FSettings.FPrefWindowLeft = int(RoundHalfEven(g.Left));
            FSettings.FPrefWindowTop = int(RoundHalfEven(g.Top));
            FSettings.FPrefWindowWidth = int(RoundHalfEven(g.Width));
            FSettings.FPrefWindowHeight = int(RoundHalfEven(g.Height));
        }
    }

    // 2. Settings file. A write failure cannot be reported any more: the window is closing.
    SaveSettings(FSettings);

    // 3. Route caches. The window is closing: a write failure cannot be shown any more.
    try {
        SaveActiveRouteCache(FRoute, FTrack.FTrackFlightKey, FHasData ? &FLastData : nullptr, FClock.LocalNow());
    } catch (const std::exception&) {
    }
    try {
        SaveRouteProceduresCache(FRoute, FTrack.FTrackFlightKey, FClock.LocalNow());
    } catch (const std::exception&) {
    }

    // 4-5. Tooltip popup and the three timers.
    FView.StopControls();

    // 6. Active-flight record and track file, so that the flight resumes at the next start.
    try {
        SaveActiveFlightState();
    } catch (const std::exception&) {
    }
    try {
        SaveTrackFile(FTrack, FClock.TickMs());
    } catch (const std::exception&) {
    }

    // 7. The simulator session closes last. Its handlers are detached first: the state was saved
    // above, and the closing event must not reach a window that is going away.
    if (FSim) {
        FSim->OnConnection = nullptr;
        FSim->OnDebugMessage = nullptr;
        FSim.reset();
    }
}

} // namespace vantrel
