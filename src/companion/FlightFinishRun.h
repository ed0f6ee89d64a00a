#pragma once
// The end-of-flight sequence carried out: the steps the flight layer decides (flight/FlightFinish.h), run
// in their order on the files, the map page, the landing card and the web service. Errors
// (EVantrelError) propagate: the steps after the failing one are not done, and the flight stays where
// the sequence stopped.

#include "flight/FlightFinish.h"
#include "flight/FlightService.h"
#include "flight/FlightState.h"
#include "flight/LandingCard.h"
#include "flight/TelemetryLiveReport.h"
#include "map/MapPageCalls.h"

#include <cstdint>
#include <functional>
#include <string>

namespace vantrel {

// The final report generator: output path, one-line title, the flight's telemetry lines (without header).
// Errors (EVantrelError) propagate.
using TGenerateFinalReportFn =
    std::function<void(const std::string& outputPath, const std::string& title, const TTelemetryLines& telemetryLines)>;

// Where a finished flight goes besides its files.
struct TFlightFinishTargets {
    TFlightFinishPaths Paths;
    TMapPageCalls Map;
    ILandingCardView* LandingCard = nullptr; // null: no card to show
    IFlightService& Service;
    uint64_t NowTick = 0;                  // the landing card's timeout starts here
    TGenerateFinalReportFn GenerateReport; // the final report generator
};

// The rest of the sequence (2-14) for an evaluated flight (its sample is the touchdown sample), from
// the first step `progress` does not mark as done.
void RecordFinishedFlight(TFlightState& state, TFinishedFlight& flight, const TFlightFinishTargets& to,
                          TFlightFinishProgress& progress);
// The same from the start.
void RecordFinishedFlight(TFlightState& state, TFinishedFlight& flight, const TFlightFinishTargets& to);

// One more run of the job's sequence. While a newer flight is active the recovery record and the active
// state belong to it: those steps are left alone.
void ContinueFlightFinish(TFlightState& state, TFlightFinishJob& job, const TFlightFinishTargets& to);

} // namespace vantrel
