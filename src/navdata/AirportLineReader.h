#pragma once
// Reads the lines of airports_world.dat: "A" airport and "R" runway records separated by "|".
// Empty lines, comment lines ("#"), other record kinds, other airport types, short lines and closed
// runways are skipped; unreadable numbers take their defaults. Invalid UTF-8 raises EVantrelError.

#include "navdata/AirportDatabase.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace vantrel {

struct TAirportLine {
    enum class EKind { Airport, Runway };
    EKind Kind = EKind::Airport;
    TAirportInfo Airport;           // Kind == Airport (Runways empty)
    std::string_view RunwayAirport; // Kind == Runway: the airport identifier as written
    TRunwayInfo Runway;             // Kind == Runway
    // Whether each end coordinate could be read; the owner fills the others from the airport position.
    bool HasLELat = false, HasLELon = false, HasHELat = false, HasHELon = false;
};

// Calls onLine for every accepted record, in file order; the record may be moved from. Its texts are views
// into text (the country code as written).
// A leading UTF-8 byte-order mark is skipped; lines end with CR LF, LF or CR.
void ReadAirportLines(std::string_view text, const std::function<void(TAirportLine&)>& onLine);

// 0 for large_airport, 1 for medium_airport, 2 for anything else (case ignored).
uint8_t AirportTypeRank(std::string_view airportType);

// A number in "." decimal form (surrounding blanks allowed); false when unreadable or not finite.
bool ParseAirportNumber(std::string_view field, double& value);

} // namespace vantrel
