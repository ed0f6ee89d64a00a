#pragma once
// The live copy of the telemetry on disk and the live flight report regenerated from it.

#include "flight/TelemetryRecorder.h"
#include "sim/AircraftSample.h"

#include <functional>
#include <string>
#include <string_view>

namespace vantrel {

// The flight report generator: output path, one-line title, telemetry text (header included), live form.
// Errors (EVantrelError) propagate.
using TGenerateFlightReportFn = std::function<void(const std::string& outputPath, const std::string& title,
                                                   const std::string& telemetryText, bool live)>;

// departure + " → " + destination + " · " + name
std::string FlightReportTitle(std::string_view departure, std::string_view destination, std::string_view name);

// The live title: EFB departure/destination, else the sample's airports (trimmed, upper case), else "----";
// the flight number, else the ATC identifier (trimmed, upper case), else "VOL EN COURS".
std::string LiveReportTitle(const TAircraftSample& d, std::string_view efbDeparture, std::string_view efbDestination);

struct TLiveReportContext {
    bool FFlightActive = false;
    std::string FFlightMetricKey;
    std::string FCurrentEfbDeparture;
    std::string FCurrentEfbDestination;
    // ActiveTelemetryPath(key) and LiveReportPath(key) of the flight key.
    std::string ActiveTelemetryPath;
    std::string LiveReportPath;
};

// Rewrites the live telemetry file and regenerates the live report, only while a flight is active under
// a non-empty key. Write and report errors (EVantrelError) propagate to the caller. Returns whether it ran.
// The state keeps the live file's text and size, so that a refresh adds only the new lines.
bool RefreshLiveReport(TTelemetryState& s, const TLiveReportContext& ctx, const TAircraftSample& d,
                       const TGenerateFlightReportFn& generateReport);

} // namespace vantrel
