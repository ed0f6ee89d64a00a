#pragma once
// The visual debrief of one finished flight: the track on a map coloured by phase, a replay player,
// clickable events, three synchronised charts and the summary card with the flight's scores.

#include "records/TelemetryFormat.h"

#include <string>
#include <vector>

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

struct TDebriefEvent {
    std::string FName;
    int FSample = 0;
};

// A run of consecutive track segments drawn in one colour (the colour of each segment's later sample).
struct TTrackRun {
    std::string FColour;
    std::vector<std::pair<double, double>> FPoints;
};

struct TDebriefModel {
    std::vector<double> FElapsedSec; // per sample; the sample index when a time is unreadable
    double FTotalSec = 0;
    std::vector<TDebriefEvent> FEvents; // sorted by sample
    std::vector<TTrackRun> FTrack;
};

TDebriefModel ComputeDebriefModel(const std::vector<TTelemetrySample>& samples);
// The sample closest to targetFt above ground (not below ground), within 180 ft; -1 when none.
int DebriefHeightCheckIndex(const std::vector<TTelemetrySample>& samples, double targetFt);
// Track colour of a phase (PARKING white, TAXI amber, ... APPROACH cyan, anything else white).
const char* DebriefPhaseColour(const std::string& phase);

std::string BuildFlightDebriefPage(const TFlightDebriefInput& input);

// Writes the page (UTF-8 with byte-order mark, replacing any existing file).
// Raises EVantrelError when the file cannot be written.
void GenerateFlightDebrief(const std::string& outputPath, const TFlightDebriefInput& input);

} // namespace vantrel
