#pragma once
// The simulator process as the client library sees it: open sessions by handle, and whether the
// simulator is up (it can have quit, or refuse opens for a while).

#include "Session.h"
#include "StandInConfig.h"
#include "StandInLog.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace vantrel::standin {

class TSimulatorHost {
public:
    int32_t Open(void** handle);
    int32_t Close(void* handle);
    // Runs fn(session) under the host lock; E_HANDLE_RESULT for an unknown handle.
    template <class F>
    int32_t With(void* handle, F&& fn)
    {
        std::lock_guard<std::recursive_mutex> lock(FMutex);
        std::shared_ptr<TSession> s = Find(handle);
        if (!s)
            return E_HANDLE_RESULT;
        return fn(*s);
    }
    int32_t Dispatch(void* handle, TStandInDispatchProc proc, void* context);

private:
    struct TSimulatorState {
        std::string Key;
        std::shared_ptr<const TScenario> Scenario;
        int RefuseAttemptsLeft = 0; // stepped clock
        double RefuseSeconds = 0;   // real clock
        bool RefuseStarted = false;
        double RefusedSeconds = 0; // simulator time spent refusing since the run was parked
        std::chrono::steady_clock::time_point RefuseSince;
        bool QuitDown = false;
        std::unique_ptr<TFlightRun> ParkedRun;
    };

    std::shared_ptr<TSession> Find(void* handle);
    void StartRefusal(int attempts, double seconds);
    bool Refusing(const TStandInConfig& cfg);
    void TakeOutcome(TSession& session, const std::string& key);

    std::recursive_mutex FMutex;
    std::map<uintptr_t, std::shared_ptr<TSession>> FSessions;
    std::map<uintptr_t, std::string> FSessionKeys;
    uintptr_t FNextId = 1;
    TSimulatorState FState;
    TStandInLog FLog;
};

// The one simulator this library stands for.
TSimulatorHost& Simulator();

} // namespace vantrel::standin
