#pragma once
// Completion of an EFB route document: the departure and destination it names (or that its legs and
// the aircraft give), the procedures kept from the previous route for the same airports, and the
// airport and runway positions the page cannot know.

#include "navdata/AirportDatabase.h"
#include "sim/AircraftSample.h"
#include "util/JsonWriter.h"

#include <string>
#include <string_view>

namespace vantrel {

// "" for a number <= 0; otherwise the number on at least two digits and L (1), R (2) or C (3).
std::string FormatRunwayIdent(int number, int designator);

// Fills the procedure members the new route lacks (blank text, integer absent or 0, array absent or
// empty) from the previous route, unless the two name different departures or destinations.
void MergeRouteProcedures(TJson& route, const TJson& previous);

struct TEfbRouteContext {
    std::string_view CurrentDeparture; // the held route's airports
    std::string_view CurrentDestination;
    const TAircraftSample* Sample = nullptr; // the last sample; null when none
    const TAirportDatabase* Airports = nullptr;
    const TJson* Previous = nullptr; // the held route when it is an object
};

struct TEfbRouteAirports {
    std::string Departure; // upper case; empty when nothing names it
    std::string Destination;
};

// Completes the route object in place (departure, destination, merged procedures, depLat/depLon,
// destLat/destLon, the runway ends) and returns the airports it settled on.
TEfbRouteAirports CompleteEfbRoute(TJson& route, const TEfbRouteContext& in);

} // namespace vantrel
