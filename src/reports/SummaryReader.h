#pragma once
// Reads a flight summary document (<stamp><key>.json) for the reports. Tolerant: byte-order mark,
// missing or null members (empty texts, 0 numbers); anything that is not a JSON object gives nothing.

#include <optional>
#include <string>

namespace vantrel {

struct TFlightSummaryInfo {
    std::string FTelemetryFile;               // file name only; empty when absent or when it names another folder
    std::string FDepartureIcao, FArrivalIcao; // trimmed, upper case
    std::string FDepartureCountry, FArrivalCountry, FFlightNumber, FAircraft;
    double FDistanceNm = 0;
};

std::optional<TFlightSummaryInfo> ReadFlightSummaryText(const std::string& text);

} // namespace vantrel
