#pragma once
// The real simulator link bound to the stand-in simulator library, driven the way the main window
// drives it: the clock moves 20 ms, then the manager pumps. Every event is recorded with the simulated
// time (seconds of pumping since the session object was made) at which it arrived.

#include "platform/Clock.h"
#include "sim/SimConnectManager.h"
#include "sim/SimRecords.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::integration {

constexpr uint32_t kPumpMs = 20;

// A scenario written for these tests.
std::string ScenarioPath(const std::string& name);

// Points the stand-in at a scenario and a stepped clock for the opens to come; the previous settings
// come back when it goes.
class TStandInEnvironment {
public:
    TStandInEnvironment(const std::string& scenario, const std::string& frameMs);
    ~TStandInEnvironment();
    TStandInEnvironment(const TStandInEnvironment&) = delete;
    TStandInEnvironment& operator=(const TStandInEnvironment&) = delete;

private:
    void Set(const char* name, const std::string& value);
    std::map<std::string, std::optional<std::string>> FSaved;
};

struct TTimedEvent {
    double At;
    std::string Text;
};

struct TTimedSample {
    double At;
    TAircraftSample Data;
    TAircraftData Record; // the bytes it was decoded from
};

struct TTrafficEntry {
    uint32_t ObjectId;
    uint32_t Entry;
    uint32_t OutOf;
    TTrafficSample Data;
};

class TStandInSession {
public:
    // scenario: a path or a scenario name the stand-in finds beside itself; frameMs empty = its default.
    explicit TStandInSession(const std::string& scenario, const std::string& frameMs = "");
    ~TStandInSession();
    TStandInSession(const TStandInSession&) = delete;
    TStandInSession& operator=(const TStandInSession&) = delete;

    bool Connect() { return Manager.Connect(); }
    void Pump(int times = 1);
    void PumpFor(double seconds) { Pump(static_cast<int>(seconds * 1000.0 / kPumpMs + 0.5)); }
    // Pumps until done() holds, at most maxSeconds; true when it came.
    bool PumpUntil(const std::function<bool()>& done, double maxSeconds);
    double Now() const { return static_cast<double>(FPumps) * kPumpMs / 1000.0; }

    // Recorded events whose text starts with prefix ("Connection", "Pause", "Crash", "Integrity", "Plan", "Route").
    std::vector<TTimedEvent> Events(const std::string& prefix) const;
    std::vector<std::string> Diagnostics(const std::string& prefix) const;
    std::vector<TTimedSample> SamplesBetween(double from, double to) const;
    // The first sample that arrived after the given time.
    const TTimedSample* SampleAfter(double at) const;

    std::vector<TTimedEvent> AllEvents;
    std::vector<std::string> AllDiagnostics;
    std::vector<TTimedSample> Samples;
    std::vector<TTrafficEntry> Traffic;

    TStandInEnvironment Environment;
    TSteppedClock Clock;
    // Last: it goes first, while the records its handlers write to are still there.
    TSimConnectManager Manager;

private:
    void Record(std::string text) { AllEvents.push_back({Now(), std::move(text)}); }
    uint64_t FPumps = 0;
};

} // namespace vantrel::integration
