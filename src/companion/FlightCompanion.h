#pragma once
// The one orchestrator of the program: owns the simulator session and the long-lived state, runs the
// pump tick and the per-sample chain in their fixed order, and tells the window what to show through
// IShellView. It holds no Qt object, so whole flights run in tests and in the headless runner.

#include "companion/Banners.h"
#include "companion/FlightService.h"
#include "companion/Settings.h"
#include "companion/ShellView.h"
#include "flight/FlightActivityHost.h"
#include "flight/FlightState.h"
#include "flight/Integrity.h"
#include "flight/LandingCard.h"
#include "map/MapBrowser.h"
#include "map/MapMessages.h"
#include "map/MapState.h"
#include "navdata/AirportDatabase.h"
#include "platform/Clock.h"
#include "records/ActiveFlightRecord.h"
#include "records/FlightKeySwitch.h"
#include "records/RouteCache.h"
#include "records/TrackRecorder.h"
#include "sim/SimConnectManager.h"
#include "sim/AircraftSample.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace vantrel {

struct TCompanionOptions {
    std::string SimLibraryName = "SimConnect.dll";
    // The airport database file; unset: "airports_world.dat" beside the executable, when present.
    std::optional<std::string> AirportsFile;
};

// What happened to flights since start, for the headless runner's summary.
struct TFlightCounters {
    int FlightsStarted = 0;  // flights that became active (new or resumed)
    int FlightsFinished = 0; // end-of-flight sequences that completed
    int Crashes = 0;
    int Cancellations = 0;   // pause cancellations
};

class TFlightCompanion final : private IFlightActivityHost, private IFlightKeySwitchSteps {
public:
    // Start-up steps that need no window: initial values, flight state reset, the settings and the
    // airport database. The map browser is called only once it exists and its page is ready.
    TFlightCompanion(IShellView& view, IClock& clock, IMapBrowser& map, TCompanionOptions options = {});
    ~TFlightCompanion();
    TFlightCompanion(const TFlightCompanion&) = delete;
    TFlightCompanion& operator=(const TFlightCompanion&) = delete;

    // Start-up, called by the window once its controls exist.
    void ApplyAccent();
    // Creates the simulator session, attaches the nine handlers and announces the search.
    void StartSimulatorLink();

    // The timers and the connect button.
    void PumpTimerTick();
    void AutoConnectTimerTick();
    void ConnectButtonClick();

    // Shutdown: preferences and settings file, the window's timers, then the simulator session.
    // Runs once; later calls do nothing.
    void Shutdown();

    // Handlers of the simulator session.
    void HandleSimConnection(bool connected, const std::string& msg);
    void HandleAircraftData(const TAircraftSample& data);
    void HandleSimDebugMessage(const std::string& msg);
    void HandleTrafficData(uint32_t objectID, uint32_t entryNumber, uint32_t outOf, const TTrafficData& data);
    void HandlePauseState(uint32_t pauseFlags, bool paused);
    void HandleCrashState(uint32_t crashFlags, bool reset);
    void HandleFlightIntegrity(const std::string& reason, float value);
    void HandleFlightPlanPath(const std::string& fileName);
    void HandleEfbRouteJson(const std::string& json);

    void UpdateBanners(const TAircraftSample& data);
    void UpdateClock();

    // The map browser's events: the page finished loading (the whole map state is sent again), and
    // the address changed (a page message may have come in).
    void MapLoaded();
    void MapUrlChanging(const std::string& url);
    bool TrafficPanelVisible() const { return FTrafficPanelVisible; }

    TSettings& Settings() { return FSettings; }
    const TSettings& Settings() const { return FSettings; }
    // Null before StartSimulatorLink and after Shutdown.
    TSimConnectManager* Sim() { return FSim.get(); }
    bool IsConnected() const { return FSim && FSim->Connected(); }
    bool HasData() const { return FHasData; }
    const TAircraftSample& LastData() const { return FLastData; }
    bool AutoConnectEnabled() const { return FAutoConnectEnabled; }
    uint64_t LastMapUpdateTick() const { return FMapState.FLastMapUpdateTick; }

    const TFlightState& FlightState() const { return FState; }
    const TTrackState& Track() const { return FTrack; }
    const TRouteCacheState& Route() const { return FRoute; }
    const std::string& FlightMetricKey() const override { return FFlightMetricKey; }
    const TAirportDatabase& AirportDB() const { return FAirportDB; }
    const TFlightCounters& Counters() const { return FCounters; }

    // The web service client once an account exists (it must outlive the companion); the no-account
    // form until then.
    void SetFlightService(IFlightService* service) { FService = service ? service : &FNoAccount; }
    // The window's landing card; none in the headless runner.
    void SetLandingCardView(ILandingCardView* card) { FLandingCard = card; }

private:
    // Flight activity host.
    uint64_t TickMs() override { return FClock.TickMs(); }
    TLocalDateTime LocalNow() override { return FClock.LocalNow(); }
    void ShowStatus(std::string_view text) override { FView.SetStatus(text); }
    void ShowStatus(std::string_view text, uint32_t colour) override { FView.SetStatus(text, colour); }
    void SetCaption(std::string_view caption) override;
    bool MapReady() override { return FMap.Ready(); }
    void RunMapScript(std::string_view script) override { FMap.RunScript(script); }
    const std::string& TrackFlightKey() const override { return FTrack.FTrackFlightKey; }
    void LoadActiveFlightState(const std::string& key) override;
    void SaveActiveFlightState() override;
    void DeleteActiveStateFile(const std::string& key) override;
    void DeleteLiveFiles(const std::string& key) override;
    void DiscardTrack() override;
    void RecordTelemetryLine(const TAircraftSample& sample) override;
    void FinalizeLanding(const TAircraftSample& sample, double rateFpm) override;
    void LogLandingFinalizeError(std::string_view kind, std::string_view message) override;
    bool ReportingPossible() override { return FService->ReportingPossible(); }
    void StartRemoteFlight(const TAircraftSample& sample) override { FService->StartRemoteFlight(sample); }
    void FinishRemoteFlight(const TAircraftSample& sample, const TRemoteFinishArgs& args) override
    {
        FService->FinishRemoteFlight(sample, args);
    }
    void AbortFlightAsync(int64_t flightId, std::string_view reason) override
    {
        FService->AbortFlightAsync(flightId, reason);
    }
    // Flight key switch steps.
    void SendEfbRoute(const std::string& routeJson) override;
    void SendAircraftTrack() override;

    void LoadAirportDatabase(const std::optional<std::string>& file);
    void RestoreActiveRouteCache();
    void HandleMapMessages(const TMapMessageResult& result);
    void ShowTrafficPanel(bool visible);
    void RunFlightTracking(const TAircraftSample& data, uint64_t now);
    TLastSample LastSample() const;
    bool RestoreRouteFromCache();

    // At least `ms` milliseconds since `tick`; a tick of 0 means never, so it is always due.
    static bool Elapsed(uint64_t now, uint64_t tick, uint64_t ms)
    {
        return tick == 0 || (now >= tick && now - tick >= ms);
    }
    void WireSimHandlers();
    void ShowWaiting();

    IShellView& FView;
    IClock& FClock;
    IMapBrowser& FMap;
    std::string FSimLibraryName;
    std::unique_ptr<TSimConnectManager> FSim;
    TSettings FSettings;
    bool FShutDown = false;

    // Shell state.
    TAircraftSample FLastData{};
    bool FHasData = false;
    bool FAutoConnectEnabled = true;
    bool FTelemetryPending = false;
    uint64_t FTelemetryDueTick = 0;
    uint64_t FLastFlightPlanRequestTick = 0;
    uint64_t FLastTrafficRequestTick = 0;
    uint64_t FLastLivePositionTick = 0;
    uint64_t FLastAccentRefreshTick = 0;
    uint64_t FLastEfbWebRefreshTick = 0;
    uint64_t FEfbResumeGraceUntilTick = 0;
    bool FTrafficVisible = true;
    int FTrafficCycle = 0;
    // Map throttle, nearby-airport centre and the last page message acted upon.
    TMapState FMapState;
    // The traffic panel is hidden at start; the page's traffic-list layer shows and hides it.
    bool FTrafficPanelVisible = false;

    // Per-flight state, flight identity, route and track.
    TFlightState FState;
    std::string FFlightMetricKey;
    TRouteCacheState FRoute;
    TTrackState FTrack;
    TFlightKeyTracker FKeyTracker;
    TActiveFlightRecord FRecordBuffer; // reused by every save of the recovery record
    std::string FRouteCachePath;
    std::string FRouteProceduresCachePath;
    TAirportDatabase FAirportDB;

    TNoAccountFlightService FNoAccount;
    IFlightService* FService = &FNoAccount;
    ILandingCardView* FLandingCard = nullptr;
    std::string FCaption; // last caption sent to the window
    TFlightCounters FCounters;

    // Reused text buffers: banners are rebuilt on every sample and every tick without allocating.
    char FBannerText[kBannerTextSize] = {};
    char FClockText[kBannerTextSize] = {};
};

} // namespace vantrel
