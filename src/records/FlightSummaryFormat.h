#pragma once
// The summary document of a finished flight, "<stamp><key>.json", its one owner: the members (names,
// order, number forms), the writer and the reader. Compact JSON after a UTF-8 byte-order mark.

#include "util/DateTime.h"
#include "util/JsonWriter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

// One member per field, in file order; numbers are written in the general form, integers as integers.
struct TFlightSummaryRecord {
    std::string FFlightKey;
    std::string FFlightNumber;
    std::string FAircraft;
    std::string FDepartureIcao;
    std::string FDepartureCountry;
    std::string FArrivalIcao;
    std::string FArrivalCountry;
    std::string FTakeoffLocal;
    std::string FLandingLocal;
    int64_t FTaxiDurationSec = 0;
    double FTaxiDistanceNm = 0;
    double FTaxiMaxSpeedKt = 0;
    int64_t FTakeoffRollDurationSec = 0;
    double FTakeoffRollDistanceNm = 0;
    double FRotationIasKt = 0;
    double FRotationGsKt = 0;
    double FRotationPitchDeg = 0;
    double FRotationBankDeg = 0;
    double FRotationFlaps = 0;
    double FTakeoffCrosswindKt = 0;
    double FInitialClimbMaxVs = 0;
    double FInitialClimbMaxPitch = 0;
    double FInitialClimbMaxBank = 0;
    std::string FFlightTime;
    int64_t FFlightSeconds = 0;
    double FDistanceNm = 0;
    std::string FRunway;
    double FLandingFpm = 0;
    int64_t FLandingScore = 0;
    int64_t FGlobalScore = 0;
    double FTouchdownGroundSpeed = 0;
    double FTouchdownG = 0;
    double FTouchdownPitch = 0;
    double FTouchdownBank = 0;
    double FWindDirection = 0;
    double FWindSpeed = 0;
    double FCrosswind = 0;
    double FThresholdDistanceNm = 0;
    double FHeadingErrorDeg = 0;
    int64_t FLandingSmoothScore = 0;
    int64_t FLandingGScore = 0;
    int64_t FLandingAlignmentScore = 0;
    int64_t FLandingTdzScore = 0;
    int64_t FLandingApproachScore = 0;
    bool FApproachStable1000 = false;
    bool FApproachStable500 = false;
    int64_t FApproachScore1000 = 0;
    double FApproachVs1000 = 0;
    double FApproachIas1000 = 0;
    double FApproachBank1000 = 0;
    double FApproachGear1000 = 0;
    double FApproachFlaps1000 = 0;
    int64_t FApproachScore500 = 0;
    double FApproachVs500 = 0;
    double FApproachIas500 = 0;
    double FApproachBank500 = 0;
    double FApproachGear500 = 0;
    double FApproachFlaps500 = 0;
    int64_t FApproachScoreFinal = 0;
    int64_t FPassengers = 0;
    double FFreightKg = 0;
    double FPayloadKg = 0;
    bool FPassengersEstimated = false;
    double FFuelUsedLbs = 0;
    double FFuelUsedKg = 0;
    double FFuelRemainingKg = 0;
    double FFuelKgPerNm = 0;
    double FFuelCostEur = 0;
    double FFuelPriceEurPerTon = 0;
    std::string FTelemetryFile;
    // Wheel contacts of the landing, bounces included. Last, and 0 in summaries written before it
    // existed, as in those of flights whose touchdown was not seen.
    int64_t FTouchdownCount = 0;
};

// "<yyyymmdd_hhnnss_><key>.json"
std::string FlightSummaryFileName(const TLocalDateTime& landing, std::string_view key);

// The summary object, members in their fixed order.
TJson BuildFlightSummaryDocument(const TFlightSummaryRecord& record);

// Writes the compact JSON after a byte-order mark, replacing the file atomically. EVantrelError on failure.
void WriteFlightSummaryFile(const std::string& path, const TFlightSummaryRecord& record);

// Reads a summary text back. Tolerant: byte-order mark, members missing, null or of another type keep
// their empty value (empty text, 0, false); anything that is not a JSON object gives nothing.
std::optional<TFlightSummaryRecord> ReadFlightSummaryRecord(std::string_view text);

} // namespace vantrel
