#pragma once
// The end-of-flight sequence after the touchdown that ends a flight, in one place and in this order:
//   1 touchdown evaluation (identifiers, countries, runway, scores); 2-3 fuel, flight seconds, title and
//   file name; 4 logbook header upkeep (errors ignored); 5 logbook line; 6 final telemetry file; 7 final
//   report; 8 summary; 9 touchdown marker; 10 landing card; 11 debrief panel when the map is ready;
//   12 remote finish; 13 recovery file (a failure ends the sequence), then the live telemetry and live
//   report (errors ignored); 14 end of the active flight.
// Errors (EVantrelError) propagate: the steps after the failing one are not done, and the flight stays
// where the sequence stopped. The sequence keeps how far it got, so that it can be run again from the
// step that failed once the disk takes writes again: nothing is written or sent twice.

#include "flight/FlightHistoryRecord.h"
#include "flight/FlightService.h"
#include "flight/FlightState.h"
#include "flight/LandingCard.h"
#include "flight/TelemetryLiveReport.h"
#include "map/MapPage.h"
#include "sim/AircraftSample.h"
#include "util/DateTime.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace vantrel {

class TAirportDatabase;

struct TFlightFinishPaths {
    std::string FlightsFolder;       // with its trailing separator
    std::string ActiveStatePath;     // recovery file of the flight key
    std::string ActiveTelemetryPath; // live telemetry file of the flight key
    std::string LiveReportPath;      // live report of the flight key
};

// The data folder's paths for a flight key.
TFlightFinishPaths FlightFinishPathsFor(const std::string& flightMetricKey);

// What the evaluation reads besides the flight state.
struct TTouchdownContext {
    std::string FlightMetricKey;
    std::string FCurrentEfbDeparture;
    std::string FCurrentEfbDestination;
    const TAirportDatabase* AirportDB = nullptr; // null: no runway, no countries
    TLocalDateTime Now{};                        // read once at the start of the sequence
    // False for a flight that landed while the program was away: rate, runway and scores stay empty.
    bool TouchdownMeasured = true;
};

// The final report generator: output path, one-line title, the flight's telemetry lines (without header).
// Errors (EVantrelError) propagate.
using TGenerateFinalReportFn =
    std::function<void(const std::string& outputPath, const std::string& title, const TTelemetryLines& telemetryLines)>;

// Where a finished flight goes besides its files.
struct TFlightFinishTargets {
    TFlightFinishPaths Paths;
    IMapPage& Map;
    ILandingCardView* LandingCard = nullptr; // null: no card to show
    IFlightService& Service;
    uint64_t NowTick = 0;                  // the landing card's timeout starts here
    TGenerateFinalReportFn GenerateReport; // the final report generator
};

// The evaluation (1): the record of the finished flight, with the touchdown fields of the flight state set.
TFinishedFlight EvaluateFinishedFlight(TFlightState& state, const TAircraftSample& sample, double rateFpm,
                                       const TTouchdownContext& ctx);

// The steps of the sequence (2-14) a finished flight has been through. A step is marked once it went
// through and is never run again; marking the summary as not written makes the next run write it anew.
struct TFlightFinishProgress {
    bool Completed = false; // derived figures
    // The lines as at the touchdown, copied only when the sequence stops before its telemetry files are
    // written (the list goes on growing meanwhile); freed once they are.
    bool TelemetryKept = false;
    TTelemetryLines TelemetryLines;
    bool LogbookWritten = false;
    bool TelemetryWritten = false;
    bool ReportWritten = false;
    bool SummaryWritten = false;
    bool Announced = false;     // marker, landing card, debrief, web service
    bool RecordDeleted = false; // recovery record, then the live files
    bool Ended = false;         // the active flight ended
    bool AllDone() const { return Ended && SummaryWritten; }
};

// The rest of the sequence (2-14) for an evaluated flight (its sample is the touchdown sample), from
// the first step `progress` does not mark as done.
void RecordFinishedFlight(TFlightState& state, TFinishedFlight& flight, const TFlightFinishTargets& to,
                          TFlightFinishProgress& progress);
// The same from the start.
void RecordFinishedFlight(TFlightState& state, TFinishedFlight& flight, const TFlightFinishTargets& to);

// A finished flight until its records are complete: the sequence that a write failure stopped runs
// again at each period, and a bounce of its landing writes its summary again with the new count.
struct TFlightFinishJob {
    TFinishedFlight Flight;
    TFlightFinishPaths Paths; // of the flight's own key, whatever key is in force later; empty until found
    TFlightFinishProgress Progress;
    uint64_t LastTryTick = 0;
    bool Held = false;    // a flight is held (until the next one finishes)
    bool Counted = false; // counted once among the finished flights
    bool Pending() const { return Held && !Progress.AllDone(); }
};
// Retry period of a stopped sequence: the cadence of the other saves.
constexpr uint64_t kFlightFinishRetryMs = 5000;

// One more run of the job's sequence (see RecordFinishedFlight). While a newer flight is active the
// recovery record and the active state belong to it: those steps are left alone.
void ContinueFlightFinish(TFlightState& state, TFlightFinishJob& job, const TFlightFinishTargets& to);

// An end-of-flight sequence that failed, as the status line and the landing error log show it.
struct TFlightFinishFailure {
    std::string Status; // "ERREUR FINALISATION ATTERRISSAGE · " and the message
    const char* Kind;   // the error's type name
    std::string Message;
};
constexpr const char* kLandingFinalizeErrorPrefix = "ERREUR FINALISATION ATTERRISSAGE · ";
constexpr uint32_t kColourLandingFinalizeError = 0xFFFF6666;

TFlightFinishFailure FlightFinishFailure(const std::exception& e);

} // namespace vantrel
