#pragma once
// One run of a scenario: the clock of the simulator, the timed events, pause and simulation rate, the
// user aircraft and the AI traffic. It survives a session when the simulator only drops the connection.

#include "FlightModel.h"
#include "Scenario.h"
#include "TrafficModel.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vantrel::standin {

enum class TSystemEvent { Pause, Crash, CrashReset, PositionChanged };

// What a run tells the session that carries it; the session turns it into messages.
class IRunListener {
public:
    virtual ~IRunListener() = default;
    virtual void OnSystemEvent(TSystemEvent ev, uint32_t data) = 0;
    virtual void OnCommBus(const std::string& channel, const std::string& text, int fragments) = 0;
    virtual void OnQuit() = 0;
    virtual void OnRefuseOpen(int attempts, double seconds) = 0;
    virtual void OnNote(const std::string& text) = 0;
};

class TFlightRun {
public:
    explicit TFlightRun(std::shared_ptr<const TScenario> scenario);

    // One simulation frame of frameSec seconds of the simulator's clock.
    void Frame(double frameSec, IRunListener& listener);

    // Flies the first `seconds` without a client, so a run can start where an earlier one stood: what
    // happened in between (events, notes, a quit) is not told to anyone.
    void FastForward(double seconds, double frameSec);

    // The client's rate events: DECR halves, INCR doubles, within 0.25x .. 16x.
    void RateStep(bool increase);

    double SimRate() const { return FRate; }
    bool Paused() const { return FPaused; }
    bool Over() const { return FOver; }
    // The last refusal of opens lets the aircraft fly on (the run is flown forward when a session opens).
    bool KeepsFlyingWhileRefused() const { return FKeepFlyingWhileRefused; }
    double RunSeconds() const { return FRunTime; }
    const TScenario& Scenario() const { return *FScenario; }
    const TSimObjectState& User() const { return FModel.State(); }
    const TFlightModel& Model() const { return FModel; }
    const std::string& FlightPlanPath() const { return FFlightPlanPath; }
    TTrafficModel& Traffic();

private:
    void Fire(const TScenarioEvent& ev, IRunListener& listener);

    std::shared_ptr<const TScenario> FScenario;
    TFlightModel FModel;
    TTrafficModel FTraffic;
    double FRunTime = 0;
    size_t FNextEvent = 0;
    bool FPaused = false;
    double FPauseEnd = 0;
    double FRate = 1;
    double FCrashResetAt = -1;
    double FTailStart = -1;
    bool FOver = false;
    bool FKeepFlyingWhileRefused = false;
    std::string FFlightPlanPath;
};

} // namespace vantrel::standin
