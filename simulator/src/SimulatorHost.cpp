/*
 * Stands in for one simulator process: a single host keeps the open sessions under opaque handle
 * ids plus one shared simulator state, made of the loaded scenario, the refusal window, the quit
 * flag and a parked run. Open reads the config, forgets ended or closed sessions, reloads the
 * scenario when the config key changes, applies refusal and quit rules, then resumes the parked
 * run or starts a new one. Dispatch runs a session, and when the session ends during that
 * dispatch, TakeOutcome records the quit or parks the run for a later Open. Each public method
 * takes the recursive mutex, so callbacks inside a dispatch can re-enter the host on the same
 * thread.
 */
#include "SimulatorHost.h"

#include <cmath>
#include <exception>

namespace vantrel::standin {

namespace {
// Handles are opaque tokens, never pointers, so a stale handle can never reach freed memory.
constexpr uintptr_t kHandleBase = 0x5100000;

void ReplaceScenarioDir(std::string& text, const std::string& folder)
{
    static const std::string kToken = "${SCENARIO_DIR}";
    // The search resumes after the inserted folder, so a folder that itself contains the token is
    // not expanded again.
    for (size_t at = text.find(kToken); at != std::string::npos; at = text.find(kToken, at + folder.size()))
        text.replace(at, kToken.size(), folder);
}

void ExpandScenarioDir(TScenario& s, const std::string& folder)
{
    ReplaceScenarioDir(s.FlightPlanPath, folder);
    // Only the plan path and FlightPlanPath events get the folder; other event texts keep the
    // token.
    for (auto& ev : s.Events)
        if (ev.Type == TEventType::FlightPlanPath)
            ReplaceScenarioDir(ev.Text, folder);
}
} // namespace

TSimulatorHost& Simulator()
{
    static TSimulatorHost host;
    return host;
}

// A closed session counts as an unknown handle, so callers see E_HANDLE_RESULT.
std::shared_ptr<TSession> TSimulatorHost::Find(void* handle)
{
    auto it = FSessions.find(reinterpret_cast<uintptr_t>(handle));
    if (it == FSessions.end() || it->second->Closed())
        return nullptr;
    return it->second;
}

// Either count is derived from the other at 2 seconds per attempt, e.g. 5 seconds and 0 attempts
// give 3 attempts, and 4 attempts with 0 seconds give 8 seconds.
void TSimulatorHost::StartRefusal(int attempts, double seconds)
{
    // Stepped clocks count refused attempts (2000 ms each), real clocks count seconds.
    FState.RefuseAttemptsLeft = attempts > 0 ? attempts : static_cast<int>(std::ceil(seconds / 2.0));
    FState.RefuseSeconds = seconds > 0 ? seconds : attempts * 2.0;
    FState.RefuseStarted = false;
}

// In stepped mode each refused open uses one attempt and adds 2 seconds to RefusedSeconds; in real
// mode the window starts at the first refused open and is measured in wall time scaled by
// SpeedFactor.
bool TSimulatorHost::Refusing(const TStandInConfig& cfg)
{
    if (cfg.Clock == TClockMode::Stepped) {
        if (FState.RefuseAttemptsLeft <= 0)
            return false;
        --FState.RefuseAttemptsLeft;
        FState.RefuseSeconds = 0;
        FState.RefusedSeconds += 2.0;
        return true;
    }
    if (FState.RefuseSeconds <= 0)
        return false;
    const auto now = std::chrono::steady_clock::now();
    if (!FState.RefuseStarted) {
        FState.RefuseStarted = true;
        FState.RefuseSince = now;
    }
    const double elapsed = std::chrono::duration<double>(now - FState.RefuseSince).count() * cfg.SpeedFactor;
    if (elapsed < FState.RefuseSeconds) {
        FState.RefusedSeconds = elapsed;
        return true;
    }
    FState.RefusedSeconds = elapsed;
    FState.RefuseSeconds = 0;
    FState.RefuseAttemptsLeft = 0;
    return false;
}

int32_t TSimulatorHost::Open(void** handle)
{
    if (!handle)
        return E_INVALIDARG_RESULT;
    *handle = nullptr;
    std::lock_guard<std::recursive_mutex> lock(FMutex);
    try {
        TStandInConfig cfg;
        std::string error;
        if (!ReadConfig(cfg, error)) {
            FLog.Line(0, "open refused: " + error);
            return E_FAIL_RESULT;
        }
        FLog.Open(cfg.LogPath);
        // Sessions whose simulator quit are forgotten: the client drops such handles without closing them.
        for (auto it = FSessions.begin(); it != FSessions.end();) {
            if (it->second->Ended() || it->second->Closed()) {
                FSessionKeys.erase(it->first);
                it = FSessions.erase(it);
            } else {
                ++it;
            }
        }
        const std::string key = cfg.Key();
        // A new config key, or no scenario yet, reloads the scenario and resets the whole state,
        // which also clears the quit flag and any parked run.
        if (FState.Key != key || !FState.Scenario) {
            std::string text, folder;
            if (!LoadScenarioText(cfg, text, folder, error)) {
                FLog.Line(0, "open refused: " + error);
                return E_FAIL_RESULT;
            }
            auto parsed = ParseScenario(text);
            ExpandScenarioDir(parsed, folder);
            auto scenario = std::make_shared<const TScenario>(std::move(parsed));
            FState = TSimulatorState{};
            FState.Key = key;
            FState.Scenario = scenario;
            StartRefusal(scenario->RefuseAtStart.Attempts, scenario->RefuseAtStart.Seconds);
        }
        // Refusal is checked before the quit state, so an open during a refusal window fails even
        // when the simulator has not quit.
        if (Refusing(cfg)) {
            FLog.Line(0, "open refused: the simulator is not accepting connections yet");
            return E_FAIL_RESULT;
        }
        if (FState.QuitDown) {
            if (!FState.Scenario->RestartAfterQuit) {
                FLog.Line(0, "open refused: the simulator has quit");
                return E_FAIL_RESULT;
            }
            FState.QuitDown = false;
            // A restart after quitting drops the parked run, so the new session starts a fresh
            // run.
            FState.ParkedRun.reset();
        }
        std::unique_ptr<TFlightRun> run;
        if (FState.ParkedRun) {
            run = std::move(FState.ParkedRun);
            if (run->KeepsFlyingWhileRefused())
                run->FastForward(run->RunSeconds() + FState.RefusedSeconds, cfg.FrameMs / 1000.0);
            FState.RefusedSeconds = 0;
        } else {
            run = std::make_unique<TFlightRun>(FState.Scenario);
            if (cfg.StartAtSeconds > 0)
                run->FastForward(cfg.StartAtSeconds, cfg.FrameMs / 1000.0);
        }
        // Ids count up from kHandleBase and are never reused while the process runs.
        const uintptr_t id = kHandleBase + FNextId++;
        FSessions[id] = std::make_shared<TSession>(cfg, std::move(run), FLog);
        FSessionKeys[id] = key;
        *handle = reinterpret_cast<void*>(id);
        return S_OK_RESULT;
    } catch (const std::exception& e) {
        FLog.Line(0, std::string("open refused: ") + e.what());
        return E_FAIL_RESULT;
    }
}

int32_t TSimulatorHost::Close(void* handle)
{
    std::lock_guard<std::recursive_mutex> lock(FMutex);
    auto it = FSessions.find(reinterpret_cast<uintptr_t>(handle));
    if (it == FSessions.end() || it->second->Closed())
        return E_HANDLE_RESULT;
    // A dispatch already in progress holds its own shared_ptr, so erasing the map entry does not
    // free the session under it.
    it->second->MarkClosed(); // a dispatch in progress still holds it and stops delivering
    FSessionKeys.erase(it->first);
    FSessions.erase(it);
    return S_OK_RESULT;
}

void TSimulatorHost::TakeOutcome(TSession& session, const std::string& key)
{
    // Only a session opened under the current config key changes the shared state; an outcome from
    // a session on an older scenario is ignored.
    if (key != FState.Key)
        return;
    const TSessionOutcome& out = session.Outcome();
    if (out.Quit) {
        FState.QuitDown = true;
        FState.ParkedRun.reset();
    } else if (out.Refused) {
        FState.ParkedRun = session.TakeRun();
        FState.RefusedSeconds = 0;
        StartRefusal(out.RefuseAttempts, out.RefuseSeconds);
    }
}

int32_t TSimulatorHost::Dispatch(void* handle, TStandInDispatchProc proc, void* context)
{
    std::lock_guard<std::recursive_mutex> lock(FMutex);
    std::shared_ptr<TSession> s = Find(handle);
    if (!s)
        return E_HANDLE_RESULT;
    const uintptr_t id = reinterpret_cast<uintptr_t>(handle);
    // The key is copied before dispatching because a callback may call Close, which erases the
    // session's key entry.
    const std::string key = FSessionKeys[id];
    const bool endedBefore = s->Ended();
    int32_t hr;
    try {
        hr = s->Dispatch(proc, context);
    } catch (const std::exception& e) {
        FLog.Line(0, std::string("dispatch failed: ") + e.what());
        hr = E_FAIL_RESULT;
    }
    // The outcome is taken only on the dispatch during which the session ended, never again on
    // later ones.
    if (!endedBefore && s->Ended())
        TakeOutcome(*s, key);
    return hr;
}

} // namespace vantrel::standin
