/*
 * Turns every callback of a session manager into one text line in Lines, so a test can check a
 * whole event sequence with one vector comparison, and keeps the last aircraft sample, the raw
 * record it came from and the last traffic sample for field checks. The constructor installs
 * lambdas that capture this, and the destructor sets all nine handlers back to nullptr so a
 * manager that outlives the recorder does not call into a freed object. With filters the recorded
 * lines by prefix.
 */
#pragma once
// Attaches a handler to every event of a session manager and records each raise as one text line.

#include "sim/SimConnectManager.h"

#include <cstdio>
#include <string>
#include <vector>

namespace vantrel::test {

struct TEventRecorder {
    std::vector<std::string> Lines;
    TAircraftSample LastAircraft{};
    TAircraftData LastAircraftRecord{}; // the bytes it was decoded from
    TTrafficSample LastTraffic{};

    TSimConnectManager& Manager;

    // The manager outlives the recorder in the fixtures and still raises events when it is freed
    // (Disconnect): detach first.
    ~TEventRecorder()
    {
        Manager.OnAircraftData = nullptr;
        Manager.OnConnection = nullptr;
        Manager.OnFlightPlanPath = nullptr;
        Manager.OnEfbRouteJson = nullptr;
        Manager.OnTrafficData = nullptr;
        Manager.OnDebugMessage = nullptr;
        Manager.OnPauseState = nullptr;
        Manager.OnCrashState = nullptr;
        Manager.OnFlightIntegrity = nullptr;
    }
    // Copying is refused because every handler captures this; a copy would leave the manager
    // calling back into the original.
    TEventRecorder(const TEventRecorder&) = delete;
    TEventRecorder& operator=(const TEventRecorder&) = delete;

    explicit TEventRecorder(TSimConnectManager& m, bool withDebug = true) : Manager(m)
    {
        m.OnAircraftData = [this](const TAircraftSample& d) {
            LastAircraft = d;
            // Read inside the handler, so the raw record is the one the sample being delivered was
            // decoded from.
            LastAircraftRecord = Manager.LastAircraftRecord();
            Lines.push_back("Aircraft");
        };
        m.OnConnection = [this](bool c, const std::string& msg) {
            Lines.push_back(std::string("Connection ") + (c ? "1 " : "0 ") + msg);
        };
        m.OnFlightPlanPath = [this](const std::string& f) { Lines.push_back("Plan " + f); };
        m.OnEfbRouteJson = [this](const std::string& j) { Lines.push_back("Route " + j); };
        m.OnTrafficData = [this](uint32_t id, uint32_t entry, uint32_t outOf, const TTrafficSample& d) {
            LastTraffic = d;
            Lines.push_back("Traffic " + std::to_string(id) + " " + std::to_string(entry) + " " +
                            std::to_string(outOf));
        };
        // With withDebug false the manager's existing debug handler is left in place and
        // diagnostics do not fill Lines.
        if (withDebug)
            m.OnDebugMessage = [this](const std::string& msg) { Lines.push_back("Debug " + msg); };
        m.OnPauseState = [this](uint32_t f, bool p) {
            Lines.push_back("Pause " + std::to_string(f) + (p ? " 1" : " 0"));
        };
        m.OnCrashState = [this](uint32_t f, bool r) {
            Lines.push_back("Crash " + std::to_string(f) + (r ? " 1" : " 0"));
        };
        m.OnFlightIntegrity = [this](const std::string& reason, float v) {
            char value[32];
            // %g keeps the lines short: 4.0f prints as 4 and 0.5f as 0.5, the forms the session
            // tests expect.
            std::snprintf(value, sizeof value, "%g", static_cast<double>(v));
            Lines.push_back("Integrity " + reason + " " + value);
        };
    }

    // The recorded lines that start with prefix.
    std::vector<std::string> With(const std::string& prefix) const
    {
        std::vector<std::string> out;
        // rfind from position 0 only matches at the start, so this is a starts-with filter that
        // keeps recording order; an empty prefix returns every line.
        for (const auto& l : Lines)
            if (l.rfind(prefix, 0) == 0)
                out.push_back(l);
        return out;
    }
};

} // namespace vantrel::test
