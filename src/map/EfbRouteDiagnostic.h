#pragma once
// MSFSVantrel_EfbRouteDebug.txt in the user's documents folder: what the last message of the EFB
// channel was and what the program held when it came, for a pilot to send when a route does not show.

#include "sim/AircraftSample.h"
#include "util/DateTime.h"

#include <string>
#include <string_view>

namespace vantrel {

struct TEfbRouteDiagnostic {
    TLocalDateTime Now;
    const TAircraftSample* Sample = nullptr; // null when no sample arrived yet
    std::string_view CurrentEfbDeparture;
    std::string_view CurrentEfbDestination;
    std::string_view FlightPlanPath;
    std::string_view RawText; // the message as received
};

// The file's text (without the byte-order mark), lines ended by CR LF.
std::string BuildEfbRouteDiagnosticText(const TEfbRouteDiagnostic& d);
// Rewrites the file; any failure is ignored (the diagnostic must never stop a route).
void WriteEfbRouteDiagnostic(const TEfbRouteDiagnostic& d);

} // namespace vantrel
