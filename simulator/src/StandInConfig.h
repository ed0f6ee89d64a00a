#pragma once
// The environment settings, read at every open so one process can fly several scenarios.

#include <string>

namespace vantrel::standin {

enum class TClockMode { Real, Stepped };

struct TStandInConfig {
    std::string ScenarioPath; // empty: the built-in demo flight
    TClockMode Clock = TClockMode::Real;
    double SpeedFactor = 1; // real mode: simulated ms per wall ms
    double StepMs = 0;      // stepped mode: simulated ms per dispatch
    double FrameMs = 1000.0 / 60.0;
    std::string LogPath;
    double StartAtSeconds = 0; // the run starts as it would stand this many seconds in

    // Identifies "the same simulator": a quit or a refusal only concerns opens with the same key.
    std::string Key() const;
};

// Reads VANTREL_SIM_SCENARIO, VANTREL_SIM_CLOCK, VANTREL_SIM_FRAME_MS, VANTREL_SIM_LOG and
// VANTREL_SIM_START_AT.
// Returns false with a reason for a malformed value.
bool ReadConfig(TStandInConfig& out, std::string& error);

// The scenario text: the file named by the configuration (searched as given, then in the "scenarios"
// folder beside this library, with ".json" added when missing), or the built-in demo.
// `folder` receives the folder the file was found in (the library's "scenarios" folder for the demo);
// scenarios write "${SCENARIO_DIR}" in paths that point at files shipped beside them.
bool LoadScenarioText(const TStandInConfig& cfg, std::string& text, std::string& folder, std::string& error);

} // namespace vantrel::standin
