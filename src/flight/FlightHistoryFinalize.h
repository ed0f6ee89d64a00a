#pragma once
// The end-of-flight sequence after the touchdown that ends a flight: logbook line, final telemetry and
// report, summary, touchdown marker, landing card, debrief panel, remote finish, removal of the recovery
// files and the end of the active flight. The steps that belong to other subsystems are hooks, so the
// sequence stays in one place and in one order.

#include "flight/FlightHistoryRecord.h"
#include "flight/TelemetryLiveReport.h"
#include "map/MapPage.h"

#include <functional>
#include <string>
#include <vector>

namespace vantrel {

struct TFinalizeLandingPaths {
    std::string FlightsFolder;        // with its trailing separator
    std::string ActiveStatePath;      // recovery file of the flight key
    std::string ActiveTelemetryPath;  // live telemetry file of the flight key
    std::string LiveReportPath;       // live report of the flight key
};

// Hooks into the other subsystems, called in the sequence's order. An empty hook skips its step (tests,
// or a caller that runs that step itself). Any EVantrelError thrown by a hook ends the sequence there.
struct TFinalizeLandingHooks {
    // Step 1: touchdown evaluation (rate, identifiers, countries, runway search, scores, crosswind); fills
    // the touchdown fields of the record and sets the touchdown fields of the flight state.
    std::function<void(TFinishedFlight&)> EvaluateTouchdown;
    // Step 7: the flight report generator.
    TGenerateFlightReportFn GenerateFlightReport;
    // Step 9.
    std::function<void(const TFinishedFlight&)> SendTouchdownMarker;
    // Step 10: runway, crosswind, centreline error and distance to threshold are in the record.
    std::function<void(const TFinishedFlight&)> ShowLandingCard;
    // Step 12: sample, runway, crosswind, centreline error, threshold distance, flight seconds, fuel used
    // (lb), landing time; not crashed, crash flags 0.
    std::function<void(const TFinishedFlight&)> FinishRemoteFlight;
    // Step 14: FFlightActive, FHasFlightDistancePoint, FTaxiTracking, FTaxiHasPoint, FTakeoffRollTracking,
    // FTakeoffRollHasPoint, FTakeoffAnalysisPending, FTakeoffSequenceConfirmed := false.
    std::function<void()> EndActiveFlight;
};

// Runs the sequence with the record filled by the caller (FLandingTime read once before):
//   1 EvaluateTouchdown; 2-3 CompleteFinishedFlight (fuel, flight seconds, title, file name);
//   4 logbook header upkeep (errors ignored); 5 append the logbook line;
//   6 final telemetry file "<stamp><key>_telemetry.csv" (header + telemetryLines);
//   7 GenerateFlightReport into "<stamp><key>_telemetry_report.html", not live;
//   8 summary "<stamp><key>.json"; 9 SendTouchdownMarker; 10 ShowLandingCard;
//   11 setPostFlightDebrief when the map is ready; 12 FinishRemoteFlight;
//   13 delete the recovery file (failure ends the sequence), then the live telemetry and live report
//      (errors ignored); 14 EndActiveFlight.
// Errors (EVantrelError) propagate; the steps after the failing one are not done. telemetryLines is the
// list of the active flight, left unchanged.
void FinalizeLandingOutputs(TFinishedFlight& flight, const std::vector<std::string>& telemetryLines,
                            const TFinalizeLandingPaths& paths, IMapPage& map, const TFinalizeLandingHooks& hooks);

} // namespace vantrel
