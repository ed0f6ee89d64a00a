#pragma once
// The one orchestrator of the program: owns the simulator session and the long-lived state, runs the
// pump tick and the per-sample chain in their fixed order, and tells the window what to show through
// IShellView. It holds no Qt object, so whole flights run in tests and in the headless runner.

#include "companion/Banners.h"
#include "companion/Settings.h"
#include "companion/ShellView.h"
#include "platform/Clock.h"
#include "sim/SimConnectManager.h"
#include "sim/SimRecords.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vantrel {

class TFlightCompanion {
public:
    // Start-up steps that need no window: initial values, flight state reset and the settings.
    TFlightCompanion(IShellView& view, IClock& clock, std::string simLibraryName = "SimConnect.dll");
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
    void HandleAircraftData(const TAircraftData& data);
    void HandleSimDebugMessage(const std::string& msg);
    void HandleTrafficData(uint32_t objectID, uint32_t entryNumber, uint32_t outOf, const TTrafficData& data);
    void HandlePauseState(uint32_t pauseFlags, bool paused);
    void HandleCrashState(uint32_t crashFlags, bool reset);
    void HandleFlightIntegrity(const std::string& reason, float value);
    void HandleFlightPlanPath(const std::string& fileName);
    void HandleEfbRouteJson(const std::string& json);

    void UpdateBanners(const TAircraftData& data);
    void UpdateClock();

    TSettings& Settings() { return FSettings; }
    const TSettings& Settings() const { return FSettings; }
    // Null before StartSimulatorLink and after Shutdown.
    TSimConnectManager* Sim() { return FSim.get(); }
    bool IsConnected() const { return FSim && FSim->Connected(); }
    bool HasData() const { return FHasData; }
    const TAircraftData& LastData() const { return FLastData; }
    bool AutoConnectEnabled() const { return FAutoConnectEnabled; }
    uint64_t LastMapUpdateTick() const { return FLastMapUpdateTick; }

private:
    // At least `ms` milliseconds since `tick`; a tick of 0 means never, so it is always due.
    static bool Elapsed(uint64_t now, uint64_t tick, uint64_t ms)
    {
        return tick == 0 || (now >= tick && now - tick >= ms);
    }
    void WireSimHandlers();
    void ShowWaiting();

    IShellView& FView;
    IClock& FClock;
    std::string FSimLibraryName;
    std::unique_ptr<TSimConnectManager> FSim;
    TSettings FSettings;
    bool FShutDown = false;

    // Shell state.
    TAircraftData FLastData{};
    bool FHasData = false;
    bool FMapReady = false;
    bool FAutoConnectEnabled = true;
    bool FTelemetryPending = false;
    uint64_t FTelemetryDueTick = 0;
    uint64_t FLastFlightPlanRequestTick = 0;
    uint64_t FLastTrafficRequestTick = 0;
    uint64_t FLastLivePositionTick = 0;
    uint64_t FLastAccentRefreshTick = 0;
    uint64_t FLastEfbWebRefreshTick = 0;
    uint64_t FLastMapUpdateTick = 0;
    uint64_t FEfbResumeGraceUntilTick = 0;
    uint64_t FPauseRiskSinceTick = 0;
    bool FTrafficVisible = true;
    int FTrafficCycle = 0;
    std::string FLastWebUiCommand;

    // Kept from the simulator's events until the flight tracking takes them over.
    uint32_t FSimulatorPauseFlags = 0;
    bool FSimulatorPaused = false;

    // The last measured landing, shown in the telemetry banner; set by the landing analysis.
    TLandingFigures FLanding;

    // Reused text buffers: banners are rebuilt on every sample and every tick without allocating.
    char FBannerText[kBannerTextSize] = {};
    char FClockText[kBannerTextSize] = {};
};

} // namespace vantrel
