#pragma once
// One client session: what the client declared (definitions, requests, subscriptions), the clock that
// drives the run, and the queue of messages waiting for its next dispatch.

#include "DataDefinition.h"
#include "FlightRun.h"
#include "MessageQueue.h"
#include "StandInApi.h"
#include "StandInConfig.h"
#include "StandInLog.h"

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vantrel::standin {

// What the session reports back to the simulator process when its run ends.
struct TSessionOutcome {
    bool Quit = false;    // the scenario ended
    bool Refused = false; // the simulator dropped the connection and refuses opens for a while
    int RefuseAttempts = 0;
    double RefuseSeconds = 0;
};

class TSession : private IRunListener {
public:
    TSession(const TStandInConfig& cfg, std::unique_ptr<TFlightRun> run, TStandInLog& log);

    int32_t AddToDataDefinition(uint32_t defineId, const char* datum, const char* units, uint32_t type);
    int32_t RequestData(uint32_t requestId, uint32_t defineId, uint32_t objectId, uint32_t period, uint32_t flags,
                        uint32_t origin, uint32_t interval, uint32_t limit);
    int32_t RequestDataByType(uint32_t requestId, uint32_t defineId, uint32_t radiusMeters, uint32_t type);
    int32_t RequestSystemState(uint32_t requestId, const char* state);
    int32_t SubscribeToSystemEvent(uint32_t eventId, const char* name);
    int32_t MapClientEvent(uint32_t eventId, const char* name);
    int32_t TransmitClientEvent(uint32_t objectId, uint32_t eventId);
    int32_t SubscribeToCommBus(uint32_t eventId, const char* name);
    int32_t Dispatch(TStandInDispatchProc proc, void* context);

    void MarkClosed() { FClosed = true; }
    bool Closed() const { return FClosed; }
    bool Ended() const { return FEnded; }
    const TSessionOutcome& Outcome() const { return FOutcome; }
    // Hands the run back when the simulator only dropped the connection, so the flight goes on later.
    std::unique_ptr<TFlightRun> TakeRun() { return std::move(FRun); }

private:
    struct TRequest {
        uint32_t RequestId, DefineId, ObjectId, Period, Flags, Origin, Interval, Limit;
        uint64_t Periods = 0; // periods seen since the request
        uint64_t Sent = 0;
        double NextSecond = 0; // period "every second": run time of the next period
    };

    void SimulateFrame();
    void SendSample(const TRequest& req, const TDataDefinition& def);
    void QueueEvent(uint32_t clientEventId, uint32_t data);
    void Note(const std::string& text);

    void OnSystemEvent(TSystemEvent ev, uint32_t data) override;
    void OnCommBus(const std::string& channel, const std::string& text, int fragments) override;
    void OnQuit() override;
    void OnRefuseOpen(int attempts, double seconds) override;
    void OnNote(const std::string& text) override;

    TStandInConfig FConfig;
    std::unique_ptr<TFlightRun> FRun;
    TStandInLog& FLog;
    std::map<uint32_t, TDataDefinition> FDefinitions;
    std::vector<TRequest> FRequests;
    std::multimap<std::string, uint32_t> FSystemEvents; // upper-case name -> client event ids
    std::map<uint32_t, std::string> FMappedEvents;      // client event id -> upper-case sim event
    std::map<std::string, uint32_t> FCommBus;           // channel -> client event id
    std::vector<uint32_t> FFrameEventIds;
    TMessageQueue FPending, FDelivering;
    double FAccumulatedMs = 0;
    std::chrono::steady_clock::time_point FLastDispatch;
    uint64_t FFrames = 0;
    bool FClosed = false;
    bool FEnded = false;
    bool FInDispatch = false;
    TSessionOutcome FOutcome;
};

} // namespace vantrel::standin
