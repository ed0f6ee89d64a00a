#pragma once
// The reports of a flights folder as the logbook produces them: the per-flight files of a logbook line
// and the inputs of its debrief and report, and the whole set at once (used by the report tool).

#include "reports/FlightDebriefGenerator.h"
#include "reports/LogbookReader.h"

#include <string>
#include <vector>

namespace vantrel {

struct TFlightFiles {
    std::string FBase; // folder + landing stamp + "_" + key; empty when the line names no safe file
    bool Valid() const { return !FBase.empty(); }
    std::string Summary() const { return FBase + ".json"; }
    std::string Telemetry() const { return FBase + "_telemetry.csv"; }
    std::string Report() const { return FBase + "_telemetry_report.html"; }
    std::string Debrief() const { return FBase + "_debrief.html"; }
};

// folder: with or without a trailing separator. The landing time and the key come from the logbook, a
// file anyone may edit: they name a file only when the stamp is "yyyymmdd_hhnnss" and the key is made of
// the key characters ("-", "0"-"9", "A"-"Z", "a"-"z", "_"), so no line can point outside the folder.
TFlightFiles FlightFilesOf(const std::string& folder, const TLogbookFlight& flight);
// departure + " → " + arrival, then " · " + flight number when there is one.
std::string LogbookFlightTitle(const TLogbookFlight& flight);
TFlightDebriefInput DebriefInputOf(const TLogbookFlight& flight, std::string telemetryText);

struct TLogbookReportsResult {
    std::vector<std::string> FWritten;
    int FFlights = 0;
};

// Writes into outDir: the report and debrief of every logbook flight whose telemetry file exists,
// flight_comparison.html and pilot_advanced_stats.html (when the logbook has flights) and
// pilot_world_map.html. Raises EVantrelError when a page cannot be written.
TLogbookReportsResult GenerateLogbookReports(const std::string& flightsDir, const std::string& outDir);

} // namespace vantrel
