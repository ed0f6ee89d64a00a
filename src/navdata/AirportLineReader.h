#pragma once
// Reads the lines of airports_world.dat: "A" airport and "R" runway records separated by "|".
// Empty lines, comment lines ("#"), other record kinds, other airport types, short lines and closed
// runways are skipped; unreadable numbers take their defaults. Invalid UTF-8 raises EVantrelError.

#include "navdata/AirportDatabase.h"

#include <cstddef>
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

// Where the reading of a text handed over in pieces stands; each piece but the last ends at a line end.
struct TAirportLineCursor {
    std::size_t LinesRead = 0; // for the line number of an error
    bool Started = false;      // a byte-order mark is skipped at the start of the first piece only
};

// Calls onLine for every accepted record of the piece, in file order; the record may be moved from. Its
// texts are views into the piece (the country code as written).
// A leading UTF-8 byte-order mark is skipped; lines end with CR LF, LF or CR.
void ReadAirportLines(std::string_view piece, const std::function<void(TAirportLine&)>& onLine,
                      TAirportLineCursor& cursor);

// 0 for large_airport, 1 for medium_airport, 2 for anything else (case ignored).
uint8_t AirportTypeRank(std::string_view airportType);

// A number in "." decimal form (surrounding blanks allowed); false when unreadable or not finite.
bool ParseAirportNumber(std::string_view field, double& value);

} // namespace vantrel
