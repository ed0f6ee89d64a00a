#include "companion/FlightCompanion.h"

#include "util/Errors.h"
#include "util/NumberFormat.h"
#include "util/Strings.h"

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
constexpr uint64_t kMapUpdateIntervalMs = 200;
constexpr uint64_t kSessionGraceMs = 15000;
constexpr uint32_t kTrafficRadiusMeters = 185200; // 100 NM

} // namespace

TFlightCompanion::TFlightCompanion(IShellView& view, IClock& clock, std::string simLibraryName)
    : FView(view), FClock(clock), FSimLibraryName(std::move(simLibraryName))
{
    // Shell state starts at the member initialisers. The per-flight tracking state is reset here once
    // the flight tracking joins the companion.
    LoadSettings(FSettings);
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
    sim.OnAircraftData = [this](const TAircraftData& data) { HandleAircraftData(data); };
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
    // 1. Map page messages: read from the page's address once the map host exists.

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

    // 3. Start-of-session reports (FTelemetryPending / FTelemetryDueTick): sent by the service link.

    // 4. In-flight pause countdown (FPauseRiskSinceTick): run by the flight integrity watch.

    // 5. Live position every 15 s (FLastLivePositionTick): sent by the service link.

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

    // 10. Re-send of the EFB route to the map while airborne (FLastEfbWebRefreshTick): by the route display.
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
    // The active-flight record and the track file are saved here once flight records exist.
    FTelemetryPending = false;
    FTelemetryDueTick = 0;
    // The EFB route and the descent advisor's cruise level are cleared here once they exist, and the
    // map's route is removed when the map is ready.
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

void TFlightCompanion::HandleAircraftData(const TAircraftData& data)
{
    // 1. The sample becomes the current one.
    FLastData = data;
    FHasData = true;

    // 2. Restore of the route from its cache while no route is held (flight records).
    // 3. Pending track point while no flight key is known (track recording).
    // 4. Flight key derivation and switch (flight records).
    // 5. Track point and periodic track save (track recording).
    // 6. Aircraft readiness (flight phases).
    // 7. While ready: takeoff measurements, then the flight activity state machine.
    // 8. Passengers and freight (payload classification).
    // 9. Freight pre-flight warning on the map.
    // 10. Assistant texts and alerts.
    // 11. Top of descent and vertical navigation.
    // 12. Dashboard.
    // 13. Landing card expiry.
    // 14. Route banner.
    // 15. Own row of the traffic panel.

    // 16. Telemetry banner.
    UpdateBanners(FLastData);

    // 17. The map gets at most one aircraft update per 200 ms, whatever the sample rate.
    const uint64_t now = FClock.TickMs();
    if (!Elapsed(now, FLastMapUpdateTick, kMapUpdateIntervalMs))
        return;
    FLastMapUpdateTick = now;
    // Aircraft position, nearby airports (not forced) and route status go to the map here.
}

void TFlightCompanion::HandleTrafficData(uint32_t, uint32_t, uint32_t, const TTrafficData&)
{
    // Hook: the traffic panel takes its rows from here.
}

void TFlightCompanion::HandlePauseState(uint32_t pauseFlags, bool paused)
{
    // Hook: the flight integrity watch reacts here; the state is kept for it.
    FSimulatorPauseFlags = pauseFlags;
    FSimulatorPaused = paused;
}

void TFlightCompanion::HandleCrashState(uint32_t, bool)
{
    // Hook: the flight integrity watch reacts to crashes here.
}

void TFlightCompanion::HandleFlightIntegrity(const std::string&, float)
{
    // Hook: the flight integrity watch counts rate and position violations here.
}

void TFlightCompanion::HandleFlightPlanPath(const std::string&)
{
    // Hook: the route display reads the simulator's flight plan file from here.
}

void TFlightCompanion::HandleEfbRouteJson(const std::string&)
{
    // Hook: the route display takes the EFB route document from here.
}

// ---------------------------------------------------------------------------------------------
// Banners

void TFlightCompanion::UpdateBanners(const TAircraftData& data)
{
    FView.SetTelemetryBanner(FormatTelemetryBanner(FBannerText, data, FLanding));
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

    // 3. Active route and route procedures caches are saved here once the route display exists.

    // 4-5. Tooltip popup and the three timers.
    FView.StopControls();

    // 6. Active-flight record and track file are saved here once flight records exist.

    // 7. The simulator session closes last. Its handlers are detached first: the state was saved
    // above, and the closing event must not reach a window that is going away.
    if (FSim) {
        FSim->OnConnection = nullptr;
        FSim->OnDebugMessage = nullptr;
        FSim.reset();
    }
}

} // namespace vantrel
