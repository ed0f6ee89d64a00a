#pragma once
// The visual debrief of one finished flight: the track on a map coloured by phase, a replay player,
// clickable events, three synchronised charts and the summary card with the flight's scores.

#include <string>

namespace vantrel {

struct TFlightDebriefInput {
    std::string FTitle;
    // The final telemetry file text (header line and samples).
    std::string FTelemetryText;
    // Flight time as the logbook shows it ("01:02").
    std::string FDuration;
    // Landing runway identifier, may be empty.
    std::string FRunway;
    double FDistanceNm = 0;
    double FTouchdownFpm = 0;
    double FTouchdownG = 1;
    double FGlobalScore = 0;
    double FApproach1000 = 0;
    double FApproach500 = 0;
    double FApproachFinal = 0;
};

std::string BuildFlightDebriefPage(const TFlightDebriefInput& input);

// Writes the page (UTF-8 with byte-order mark, replacing any existing file).
// Raises EVantrelError when the file cannot be written.
void GenerateFlightDebrief(const std::string& outputPath, const TFlightDebriefInput& input);

} // namespace vantrel
