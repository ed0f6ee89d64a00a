#pragma once
// The flight key: flight number + "_" + departure + "_" + destination, reduced to "-", "0"-"9", "A"-"Z"
// and "_". It names every per-flight file and is sent to the web service.

#include "sim/AircraftSample.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace vantrel {

// Longest key: it names files with a stamp before and a suffix after, and the whole name must stay well
// inside the file system's 255-byte limit. A longer reduction keeps its first characters and ends with
// "-" and eight hexadecimal digits of a hash of the whole reduction, so the same flight always gets the
// same key.
inline constexpr std::size_t kMaxFlightKeyLength = 96;

// The key from its three parts as they come (not yet trimmed or upper-cased):
// number trimmed and upper-cased, "NOFLIGHT" when empty; departure / destination trimmed and
// upper-cased; empty key when departure or destination is empty after trimming.
// Writes into out (its capacity is reused, so a reserved buffer keeps this free of allocation).
// Returns false (out empty) when there is no key.
bool BuildFlightKeyInto(std::string& out, std::string_view flightNumber, std::string_view departure,
                        std::string_view destination);

// The key of a sample: the EFB route's departure / destination when not blank, else the sample's
// DepartureAirport / DestinationAirport. Reads the decoded texts of the sample in place (any byte
// above 0x7F is dropped by the reduction anyway), so it does not allocate when out has room.
bool BuildFlightKeyInto(std::string& out, const TAircraftSample& sample, std::string_view efbDeparture,
                        std::string_view efbDestination);
std::string BuildFlightKey(const TAircraftSample& sample, std::string_view efbDeparture,
                           std::string_view efbDestination);

// Keys are compared without regard to letter case.
bool SameFlightKey(std::string_view a, std::string_view b);

} // namespace vantrel
