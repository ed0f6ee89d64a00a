#pragma once
// OurAirports CSV files (airports, runways, countries) to the airports_world.dat text: open
// large/medium/small airports sorted by identifier, each followed by its open runways in source order.

#include <string>
#include <string_view>

namespace vantrel::airports {

struct TConvertOptions {
    std::string DataDate;   // snapshot date written in the header; may be empty
    std::string SourceNote; // provenance line; may be empty
    std::string GeneratedDate;
};

struct TConvertCounts {
    int Large = 0, Medium = 0, Small = 0, Runways = 0, Countries = 0;
    int SkippedAirports = 0, ClosedRunways = 0, OrphanRunways = 0;
};

// Throws std::runtime_error when a file lacks a needed column.
std::string ConvertOurAirports(std::string_view airportsCsv, std::string_view runwaysCsv, std::string_view countriesCsv,
                               const TConvertOptions& options, TConvertCounts& counts);

} // namespace vantrel::airports
