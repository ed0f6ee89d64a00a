#pragma once
// Everything the end of a flight writes (logbook line, summary, debrief, final telemetry) is built from
// one plain record of the finished flight, filled by the flight tracking at touchdown.

#include "flight/TransportClassification.h"
#include "records/ApproachFigures.h"
#include "records/IntegrityFigures.h"
#include "records/LandingFigures.h"
#include "records/TakeoffFigures.h"
#include "records/TransportFigures.h"
#include "sim/AircraftSample.h"
#include "util/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

constexpr double kFuelPriceEurPerTon = 1315.66;

struct TFinishedFlight {
    // --- Filled by the caller from the flight state and the touchdown evaluation ---
    TLocalDateTime FLandingTime;  // "now", read once at the start of the sequence
    TAircraftSample FSample{};    // the touchdown sample
    double FTouchdownRateFpm = 0; // positive touchdown rate

    std::string FFlightMetricKey;
    std::string FFlightIdentifier; // flight number, else ATC id (trimmed, upper case)
    std::string FDepartureIdent;   // EFB departure, else the sample's (trimmed, upper case)
    std::string FArrivalIdent;
    std::string FDepartureCountry; // country names from the airport database, may be empty
    std::string FArrivalCountry;

    std::optional<TLocalDateTime> FTakeoffTime; // unset = no takeoff time
    bool FTakeoffEstimated = false;
    double FTakeoffFuelLbs = 0;
    double FFlightDistanceNm = 0;

    // Touchdown evaluation
    TLandingFigures FLanding; // rate (negative), scores, wheel contacts (0 = not measured)
    std::string FRunway;      // runway identifier found, may be empty
    double FCrosswindKt = 0;
    double FThresholdDistanceNm = 0;
    double FHeadingErrorDeg = 0; // centreline error
    int FLandingSmoothScore = 0;
    int FLandingGScore = 0;
    int FLandingAlignmentScore = 0;
    int FLandingTdzScore = 0;

    TApproachFigures FApproach;
    TTakeoffFigures FTakeoff;
    TTransportFigures FTransport;

    TIntegrityFigures FIntegrity{.FFlightCertified = true};

    // --- Derived by CompleteFinishedFlight ---
    std::string FAircraftTitle; // cleaned title of the sample
    int64_t FFlightSeconds = 0;
    double FFuelUsedLbs = 0;
    double FFuelUsedKg = 0;
    double FFuelKgPerNm = 0;
    double FFuelCostEur = 0;
    std::string FTelemetryFileName; // "<stamp><key>_telemetry.csv", no folder
};

// Identifiers of the touchdown evaluation: departure and arrival from the EFB route, else the sample's
// airports; the flight number, else the ATC identifier; each trimmed and upper case, may be empty.
struct TFlightIdentifiers {
    std::string FDeparture;
    std::string FArrival;
    std::string FFlight;
};
TFlightIdentifiers ResolveFlightIdentifiers(const TAircraftSample& d, std::string_view efbDeparture,
                                            std::string_view efbDestination);

// Whole hours and minutes "%.2d:%.2d"; negative seconds count as 0 (3725 -> "01:02", 360000 -> "100:00").
std::string FormatFlightDuration(int64_t seconds);

// Whole seconds from takeoff to now; 0 without a takeoff time or when negative.
int64_t FlightSecondsBetween(const std::optional<TLocalDateTime>& takeoff, const TLocalDateTime& now);

struct TFuelFigures {
    double FUsedLbs = 0;
    double FUsedKg = 0;
    double FKgPerNm = 0;
    double FCostEur = 0;
};
// Fuel used never below 0 (refuelled in flight); kilograms per mile 0 for 0.01 NM or less.
TFuelFigures ComputeFuelFigures(double takeoffFuelLbs, double landingFuelLbs, double distanceNm);

// "<yyyymmdd_hhnnss_><key>_telemetry.csv"
std::string FinalTelemetryFileName(const TLocalDateTime& landing, std::string_view key);
// The report beside a telemetry file: ".csv" removed, "_report.html" appended.
std::string FinalReportPath(std::string_view telemetryPath);

// Fills the derived fields from the others (title, flight seconds, fuel figures, telemetry file name).
void CompleteFinishedFlight(TFinishedFlight& f);

} // namespace vantrel
