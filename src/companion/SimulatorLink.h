#pragma once
// The simulator link stage: the simulator session, the automatic and manual connection, the periodic
// flight plan and traffic requests, and the texts of the status line, the connect button's hint and
// the bridge status that follow the connection.

#include "companion/ShellView.h"
#include "platform/Clock.h"
#include "sim/AircraftSample.h"
#include "sim/SimConnectManager.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vantrel {

// The session's nine events, as the orchestrator handles them.
class ISimulatorEvents {
public:
    virtual ~ISimulatorEvents() = default;
    virtual void HandleSimConnection(bool connected, const std::string& msg) = 0;
    virtual void HandleAircraftData(const TAircraftSample& data) = 0;
    virtual void HandleSimDebugMessage(const std::string& msg) = 0;
    virtual void HandleTrafficData(uint32_t objectID, uint32_t entryNumber, uint32_t outOf,
                                   const TTrafficSample& data) = 0;
    virtual void HandlePauseState(uint32_t pauseFlags, bool paused) = 0;
    virtual void HandleCrashState(uint32_t crashFlags, bool reset) = 0;
    virtual void HandleFlightIntegrity(const std::string& reason, float value) = 0;
    virtual void HandleFlightPlanPath(const std::string& fileName) = 0;
    virtual void HandleEfbRouteJson(const std::string& json) = 0;
};

class TSimulatorLink {
public:
    TSimulatorLink(IShellView& view, IClock& clock, std::string libraryName);
    ~TSimulatorLink();
    TSimulatorLink(const TSimulatorLink&) = delete;
    TSimulatorLink& operator=(const TSimulatorLink&) = delete;

    // Creates the session once, with its events sent to `events`, and announces the search.
    void Start(ISimulatorEvents& events);
    // Pump tick: every queued message raises its event now; then the flight plan every 5 s.
    void Pump();
    // Pump tick: the traffic around the aircraft every 2 s while connected.
    void RequestTraffic();
    void AutoConnectTick();
    void ConnectButtonClick();

    // The session's own events, for the status line, the hint and the bridge status.
    void SessionOpened(const std::string& msg);
    void SessionClosed(const std::string& msg);
    void ShowDebugMessage(const std::string& msg);

    // Closes the session with its connection and debug events detached first: the closing event must
    // not reach a window that is going away.
    void Close();

    TSimConnectManager* Sim() { return FSim.get(); }
    bool Connected() const { return FSim && FSim->Connected(); }
    bool AutoConnectEnabled() const { return FAutoConnectEnabled; }

private:
    void ShowWaiting();

    IShellView& FView;
    IClock& FClock;
    std::string FLibraryName;
    std::unique_ptr<TSimConnectManager> FSim;
    bool FAutoConnectEnabled = true;
    uint64_t FLastFlightPlanRequestTick = 0;
    uint64_t FLastTrafficRequestTick = 0;
};

} // namespace vantrel
