#pragma once
// One client session with the simulator: connection, data definitions, sample requests, dispatch of
// every queued message into events, simulator state events and the simulation-rate lock.

#include "platform/Clock.h"
#include "sim/AircraftSample.h"
#include "sim/SimConnectApi.h"
#include "sim/SimMessage.h"
#include "sim/SimRecords.h"
#include "sim/TrafficSample.h"
#include "util/Format.h"

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

using TAircraftDataEvent = std::function<void(const TAircraftSample& Sample)>;
using TConnectionEvent = std::function<void(bool Connected, const std::string& Msg)>;
using TFlightPlanPathEvent = std::function<void(const std::string& FileName)>;
using TEfbRouteJsonEvent = std::function<void(const std::string& Json)>;
using TSimDebugEvent = std::function<void(const std::string& Msg)>;
using TPauseStateEvent = std::function<void(uint32_t PauseFlags, bool Paused)>;
using TCrashStateEvent = std::function<void(uint32_t CrashFlags, bool Reset)>;
using TFlightIntegrityEvent = std::function<void(const std::string& Reason, float Value)>;
using TTrafficDataEvent =
    std::function<void(uint32_t ObjectID, uint32_t EntryNumber, uint32_t OutOf, const TTrafficSample& Data)>;

class TSimConnectManager {
public:
    // libraryName lets tests bind a stand-in library instead of the simulator's own.
    explicit TSimConnectManager(IClock& clock, std::string libraryName = "SimConnect.dll");
    ~TSimConnectManager();
    TSimConnectManager(const TSimConnectManager&) = delete;
    TSimConnectManager& operator=(const TSimConnectManager&) = delete;

    // Opens and sets up a session. A refused open returns false (and raises OnConnection(false, ...));
    // binding and set-up errors are raised as EVantrelError.
    bool Connect();
    void Disconnect();
    // Dispatches every queued message. An error raised by a handler is re-raised here once the
    // library has returned; the library hands out every queued message during that one call, so the
    // messages it delivers after the failing one are kept and dispatched first by the next pump.
    void Pump();
    void RequestFlightPlan();
    void RequestNearbyTraffic(uint32_t radiusMeters);

    bool Connected() const { return FConnected; }
    uint32_t PauseFlags() const { return FPauseFlags; }
    // The bytes of the last aircraft record the simulator sent, before decoding (zero past what it held).
    const TAircraftData& LastAircraftRecord() const { return FRecord; }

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
    // The buffer holds cbData bytes; when cbData is 0 it holds at least the header and dwSize bytes.
    // Nothing is ever read beyond min(cbData, dwSize) (dwSize alone when cbData is 0).
    void DispatchMessage(const TSimConnectRecv* msg, uint32_t cbData);

private:
    struct TDeferredMessage {
        std::vector<unsigned char> Bytes;
        uint32_t CbData;
    };

    static void DispatchCallback(TSimConnectRecv* pData, uint32_t cbData, void* pContext) noexcept;
    void DeferMessage(const TSimConnectRecv* msg, uint32_t cbData) noexcept;
    void DispatchDeferred();

    void SetConnected(bool value, const std::string& msg);
    void DefineAircraftData();
    void DefineTrafficData();
    void RequestAircraftData();
    void SubscribeCommBus();
    void SubscribePause();
    void SubscribeCrash();
    void SubscribeFrame();
    void SubscribePositionChanged();

    void HandleObjectData(const TSimMessage& m);
    void HandleEvent(const TSimMessage& m);
    void HandleFrame(const TSimMessage& m);
    void HandleSystemState(const TSimMessage& m);
    bool IsCommBusFragment(const TSimMessage& m) const;
    void HandleCommBusFragment(const TSimMessage& m);
    void HandleCommBusMessage(const TSimMessage& m);
    void DeliverCommBusRoute();
    // Adds a fragment to the route being assembled, up to the route size limit; a longer route is
    // dropped whole when its last fragment arrives.
    void AppendCommBusFragment(std::string_view fragment);
    void CorrectSimRate(double rate);
    // Raises OnDebugMessage with the formatted line; the line is built only when a handler listens.
    void Diag(std::string_view fmt, std::initializer_list<TFormatArg> args);

    IClock& FClock;
    std::string FLibraryName;
    std::unique_ptr<TSimConnectApi> FApi;
    TSimHandle FHandle = nullptr;
    bool FConnected = false;
    uint32_t FPauseFlags = 0;
    std::string FCommBusBuffer;
    bool FCommBusOverflow = false;
    uint64_t FLastSimRateCorrectionTick = 0;
    bool FSimRateExcursionActive = false;
    std::exception_ptr FPendingError;
    std::deque<TDeferredMessage> FDeferred;
    TAircraftData FRecord{}; // the last aircraft record as received
    TAircraftSample FSample; // and decoded, in place, so no sample allocates
    TTrafficData FTrafficRecord{};
    TTrafficSample FTrafficSample;
};

} // namespace vantrel
