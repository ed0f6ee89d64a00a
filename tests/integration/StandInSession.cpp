#include "StandInSession.h"

#include <cstdio>
#include <cstdlib>

namespace vantrel::integration {

// For example, "parked_at_marseille" becomes "<scenario dir>/parked_at_marseille.json".
std::string ScenarioPath(const std::string& name)
{
    return std::string(VANTREL_INTEGRATION_SCENARIO_DIR) + "/" + name + ".json";
}

TStandInEnvironment::TStandInEnvironment(const std::string& scenario, const std::string& frameMs)
{
    Set("VANTREL_SIM_SCENARIO", scenario);
    Set("VANTREL_SIM_CLOCK", "stepped:" + std::to_string(kPumpMs));
    Set("VANTREL_SIM_FRAME_MS", frameMs);
    Set("VANTREL_SIM_LOG", "");
}

// Each variable that had a value before gets it back. Each one that was unset is unset again.
TStandInEnvironment::~TStandInEnvironment()
{
    for (const auto& [name, value] : FSaved) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
}

void TStandInEnvironment::Set(const char* name, const std::string& value)
{
    const char* old = std::getenv(name);
    // emplace never overwrites, so if a name were set twice, the value from before the first call
    // is the one restored.
    FSaved.emplace(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value.empty())
        unsetenv(name);
    else
        setenv(name, value.c_str(), 1);
}

TStandInSession::TStandInSession(const std::string& scenario, const std::string& frameMs)
    : Environment(scenario, frameMs), Manager(Clock)
{
    // All handlers are set before any Connect, so the first connection event and samples are
    // recorded.
    Manager.OnConnection = [this](bool connected, const std::string& msg) {
        Record(std::string("Connection ") + (connected ? "1 " : "0 ") + msg);
    };
    Manager.OnAircraftData = [this](const TAircraftSample& d) {
        // Each sample keeps the raw record it was decoded from, fetched during the same callback.
        Samples.push_back({Now(), d, Manager.LastAircraftRecord()});
    };
    Manager.OnTrafficData = [this](uint32_t id, uint32_t entry, uint32_t outOf, const TTrafficSample& d) {
        Traffic.push_back({id, entry, outOf, d});
    };
    Manager.OnFlightPlanPath = [this](const std::string& path) { Record("Plan " + path); };
    Manager.OnEfbRouteJson = [this](const std::string& json) { Record("Route " + json); };
    Manager.OnDebugMessage = [this](const std::string& msg) { AllDiagnostics.push_back(msg); };
    Manager.OnPauseState = [this](uint32_t flags, bool paused) {
        Record("Pause " + std::to_string(flags) + (paused ? " 1" : " 0"));
    };
    Manager.OnCrashState = [this](uint32_t flags, bool reset) {
        Record("Crash " + std::to_string(flags) + (reset ? " 1" : " 0"));
    };
    Manager.OnFlightIntegrity = [this](const std::string& reason, float value) {
        char v[32];
        // %g gives the shortest form, so 4 prints "4" and 0.25 prints "0.25", as the integrity
        // texts expect.
        std::snprintf(v, sizeof v, "%g", static_cast<double>(value));
        Record("Integrity " + reason + " " + v);
    };
}

TStandInSession::~TStandInSession()
{
    // Closing the session still raises OnConnection; nothing should be recorded past this point.
    Manager.OnConnection = nullptr;
    // Disconnect runs while the recording vectors still exist, since Manager is destroyed before
    // them.
    Manager.Disconnect();
}

void TStandInSession::Pump(int times)
{
    for (int i = 0; i < times; ++i) {
        // The clock moves and the pump count rises before Manager.Pump, so whatever arrives in
        // this pump is stamped with the new time. The first pump stamps 0.02 s.
        Clock.Advance(kPumpMs);
        ++FPumps;
        Manager.Pump();
    }
}

// done is checked before every pump, so a condition already true returns at once without pumping.
// With maxSeconds of 10 it stops after at most 500 pumps and returns false.
bool TStandInSession::PumpUntil(const std::function<bool()>& done, double maxSeconds)
{
    const double end = Now() + maxSeconds;
    while (!done()) {
        if (Now() >= end)
            return false;
        Pump();
    }
    return true;
}

std::vector<TTimedEvent> TStandInSession::Events(const std::string& prefix) const
{
    std::vector<TTimedEvent> out;
    // rfind(prefix, 0) == 0 is a starts-with test, and an empty prefix matches every event.
    for (const auto& e : AllEvents)
        if (e.Text.rfind(prefix, 0) == 0)
            out.push_back(e);
    return out;
}

std::vector<std::string> TStandInSession::Diagnostics(const std::string& prefix) const
{
    std::vector<std::string> out;
    for (const auto& d : AllDiagnostics)
        if (d.rfind(prefix, 0) == 0)
            out.push_back(d);
    return out;
}

std::vector<TTimedSample> TStandInSession::SamplesBetween(double from, double to) const
{
    std::vector<TTimedSample> out;
    // The window excludes from and includes to, so back-to-back windows never count a sample
    // twice.
    for (const auto& s : Samples)
        if (s.At > from && s.At <= to)
            out.push_back(s);
    return out;
}

const TTimedSample* TStandInSession::SampleAfter(double at) const
{
    // Samples are in arrival order, so the first match is the earliest one. The pointer is invalid
    // once later pumps add samples.
    for (const auto& s : Samples)
        if (s.At > at)
            return &s;
    return nullptr;
}

} // namespace vantrel::integration
