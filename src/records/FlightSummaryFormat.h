#pragma once
// The summary document of a finished flight, "<stamp><key>.json", its one owner: the members (names,
// order, number forms), the writer and the reader. Compact JSON after a UTF-8 byte-order mark.

#include "records/ApproachFigures.h"
#include "records/LandingFigures.h"
#include "records/TakeoffFigures.h"
#include "records/TransportFigures.h"
#include "util/DateTime.h"
#include "util/JsonWriter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

// One member per field and the figure groups whole (the file carries only some transport figures);
// the writer's table gives the file order. Numbers are written in the general form, integers as integers.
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
    std::string FFlightTime;
    int64_t FFlightSeconds = 0;
    double FDistanceNm = 0;
    std::string FRunway;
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
    double FFuelUsedLbs = 0;
    double FFuelUsedKg = 0;
    double FFuelRemainingKg = 0;
    double FFuelKgPerNm = 0;
    double FFuelCostEur = 0;
    double FFuelPriceEurPerTon = 0;
    std::string FTelemetryFile;
    TTakeoffFigures FTakeoff;
    TApproachFigures FApproach;
    TTransportFigures FTransport;
    // The wheel contacts (touchdown_count) are last in the file, and 0 in summaries written before it
    // existed, as in those of flights whose touchdown was not seen.
    TLandingFigures FLanding;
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
