#pragma once
// The end-of-flight sequence after the touchdown that ends a flight, in this order:
//   1 touchdown evaluation (identifiers, countries, runway, scores); 2-3 fuel, flight seconds, title and
//   file name; 4 logbook header upkeep (errors ignored); 5 logbook line; 6 final telemetry file; 7 final
//   report; 8 summary; 9 touchdown marker; 10 landing card; 11 debrief panel when the map is ready;
//   12 remote finish; 13 recovery file (a failure ends the sequence), then the live telemetry and live
//   report (errors ignored); 14 end of the active flight.
// Here the sequence is decided: the record of the flight, the next step, what is announced and how the
// flight ends. The companion carries the steps out (files, map, card, web service). A step that fails
// stops the sequence there; the sequence keeps how far it got, so that it can be run again from the
// step that failed once the disk takes writes again: nothing is written or sent twice.

#include "flight/FlightHistoryRecord.h"
#include "flight/FlightService.h"
#include "flight/FlightState.h"
#include "flight/LandingCard.h"
#include "flight/TelemetryLiveReport.h"
#include "sim/AircraftSample.h"
#include "util/DateTime.h"

#include <cstdint>
#include <exception>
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

// The steps of the sequence after the evaluation (2-14), in the order they run.
enum class EFlightFinishStep : uint8_t {
    Complete,     // fuel, flight seconds, title, file name (CompleteFinishedFlight)
    Logbook,      // header upkeep, then the line unless the logbook holds the flight already
    Telemetry,    // the final telemetry file
    Report,       // the final report
    Summary,      // the summary beside the logbook
    Announce,     // touchdown marker, landing card (with its analysis panel), debrief, web service
    DeleteRecord, // the recovery record (required), then the live files
    End,          // the end of the active flight (EndFinishedFlight)
    Done,
};

// The first step `progress` does not mark as done; the steps it marks are never run again.
EFlightFinishStep NextFlightFinishStep(const TFlightFinishProgress& progress);
// The step went through.
void FlightFinishStepDone(TFlightFinishProgress& progress, EFlightFinishStep step);

// Before a run of the job's sequence: while a newer flight is active the web service, the recovery record
// and the active state belong to it, and after a reset nothing of this flight is active: those steps are
// left alone.
void PrepareFlightFinishRun(const TFlightState& state, TFlightFinishJob& job);

// The lines the telemetry steps write: as at the touchdown when a failure made the sequence keep them.
const TTelemetryLines& FlightFinishTelemetry(const TFlightState& state, const TFlightFinishProgress& progress);
// A failed logbook or telemetry step: taken up later, the files must still hold the flight as it was at
// the touchdown, so its lines are kept (once).
void KeepFlightFinishTelemetry(const TFlightState& state, TFlightFinishProgress& progress);
// Once the telemetry steps went through: a long flight's lines are not kept past its files.
void ReleaseFlightFinishTelemetry(TFlightFinishProgress& progress);

// The files of the finished flight.
std::string FlightLogbookPath(const TFlightFinishPaths& paths);
std::string FlightTelemetryPath(const TFinishedFlight& flight, const TFlightFinishPaths& paths);
std::string FlightSummaryPath(const TFinishedFlight& flight, const TFlightFinishPaths& paths);
std::string FinalReportTitle(const TFinishedFlight& flight);

// What the announcement shows and sends: the landing card's inputs and the web service's finish.
struct TFlightAnnouncement {
    TLandingCardInputs Card;
    TRemoteFinishArgs Remote;
};
TFlightAnnouncement FlightAnnouncementOf(const TFlightState& state, const TFinishedFlight& flight, uint64_t nowTick);

// The end of the active flight (14).
void EndFinishedFlight(TFlightState& state);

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
