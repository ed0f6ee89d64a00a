#pragma once
// One client session with the simulator: connection, data definitions, sample requests, dispatch of
// every queued message into events, simulator state events and the simulation-rate lock.

#include "platform/Clock.h"
#include "sim/SimConnectApi.h"
#include "sim/SimRecords.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace vantrel {

using TAircraftDataEvent = std::function<void(const TAircraftData& Data)>;
using TConnectionEvent = std::function<void(bool Connected, const std::string& Msg)>;
using TFlightPlanPathEvent = std::function<void(const std::string& FileName)>;
using TEfbRouteJsonEvent = std::function<void(const std::string& Json)>;
using TSimDebugEvent = std::function<void(const std::string& Msg)>;
using TPauseStateEvent = std::function<void(uint32_t PauseFlags, bool Paused)>;
using TCrashStateEvent = std::function<void(uint32_t CrashFlags, bool Reset)>;
using TFlightIntegrityEvent = std::function<void(const std::string& Reason, float Value)>;
using TTrafficDataEvent =
    std::function<void(uint32_t ObjectID, uint32_t EntryNumber, uint32_t OutOf, const TTrafficData& Data)>;

class TSimConnectManager {
public:
    explicit TSimConnectManager(IClock& clock);
    ~TSimConnectManager();
    TSimConnectManager(const TSimConnectManager&) = delete;
    TSimConnectManager& operator=(const TSimConnectManager&) = delete;

    // Opens and sets up a session. A refused open returns false (and raises OnConnection(false, ...));
    // binding and set-up errors are raised as EVantrelError.
    bool Connect();
    void Disconnect();
    // Dispatches every queued message. An error raised by a handler is re-raised here once the
    // library has returned; the messages still queued are left for the next pump.
    void Pump();
    void RequestFlightPlan();
    void RequestNearbyTraffic(uint32_t radiusMeters);

    bool Connected() const { return FConnected; }
    uint32_t PauseFlags() const { return FPauseFlags; }

    TAircraftDataEvent OnAircraftData;
    TConnectionEvent OnConnection;
    TFlightPlanPathEvent OnFlightPlanPath;
    TEfbRouteJsonEvent OnEfbRouteJson;
    TTrafficDataEvent OnTrafficData;
    TSimDebugEvent OnDebugMessage;
    TPauseStateEvent OnPauseState;
    TCrashStateEvent OnCrashState;
    TFlightIntegrityEvent OnFlightIntegrity;

    // The message handler itself, public so that tests and the fuzz driver can feed raw messages.
    void DispatchMessage(const TSimConnectRecv* msg, uint32_t cbData);

private:
    // (implementation-defined private members)
    struct TImpl;
    friend struct TImpl;
    IClock& FClock;
    std::unique_ptr<TSimConnectApi> FApi;
    TSimHandle FHandle = nullptr;
    bool FConnected = false;
    uint32_t FPauseFlags = 0;
    std::string FCommBusBuffer;
    uint64_t FLastSimRateCorrectionTick = 0;
    bool FSimRateExcursionActive = false;
    std::exception_ptr FPendingError;
};

} // namespace vantrel
