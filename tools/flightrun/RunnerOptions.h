#pragma once
// Command line of the headless runner.

#include "util/DateTime.h"

#include <optional>
#include <string>

namespace vantrel {

struct TRunnerOptions {
    std::string DataDir;
    std::string Scenario;
    double MaxSimSeconds = 4 * 3600;
    std::optional<double> KillAtSeconds;
    // The stand-in's flight starts as it stood this many simulated seconds in (continuing a killed run).
    std::optional<double> SimStartAtSeconds;
    // After the simulator closes, keep connecting again this long before ending the run (0: end at once).
    double RetryForSeconds = 0;
    // Airport database file; unset: airports_world.dat beside the executable when present.
    std::optional<std::string> AirportsFile;
    // Local date-time at the start of the run (default: now), so two runs can continue one timeline.
    std::optional<TLocalDateTime> ClockStart;
    // File that receives every map script call of the run (the page taken as loaded from the start).
    std::string MapCallsFile;
    // The web service the flight is reported to, as a pilot signed in with these credentials (the
    // password from the command line or, better, from the first line of a file).
    std::string ServiceUrl;
    std::string ServiceEmail;
    std::string ServicePassword;
    std::string ServicePasswordFile;
    // A PEM file of authorities trusted for the service's HTTPS (default: the system's).
    std::string ServiceCaFile;
    bool Help = false;
};

// Parses argv; false with a French message in error when an option is unknown or malformed.
bool ParseRunnerOptions(int argc, char** argv, TRunnerOptions& out, std::string& error);
const char* RunnerUsage();

} // namespace vantrel
