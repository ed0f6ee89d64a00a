#pragma once
// The JSON documents sent to the web service: who is flying and where, the flight start and the flight
// finish, member by member in the order the service expects.

#include "flight/FlightService.h"
#include "flight/FlightState.h"
#include "records/RouteCache.h"
#include "sim/AircraftSample.h"
#include "util/JsonWriter.h"

#include <string>
#include <string_view>

namespace vantrel {

inline constexpr char kDocumentAppVersion[] = "2.46.65";

// What the flight documents are built from besides the sample.
struct TFlightDocumentSource {
    const TFlightState& State;
    const TRouteCacheState& Route;
    std::string_view FlightMetricKey;
    int64_t RemoteFlightId = 0;
};

// Route airports: the EFB route's, else the simulator's flight plan's, trimmed and upper case.
std::string RouteDeparture(const TRouteCacheState& route, const TAircraftSample& sample);
std::string RouteDestination(const TRouteCacheState& route, const TAircraftSample& sample);

TJson BuildConnectionDocument(const TAircraftSample& sample);
TJson BuildLivePositionDocument(const TAircraftSample& sample, const TFlightState& state,
                                const TRouteCacheState& route);
TJson BuildFlightStartDocument(const TAircraftSample& sample, const TFlightDocumentSource& source);
TJson BuildFlightFinishDocument(const TAircraftSample& sample, const TFlightDocumentSource& source,
                                const TRemoteFinishArgs& args);

// The live position is not sent for a blank title or a position off the globe.
bool LivePositionSendable(const TAircraftSample& sample);

} // namespace vantrel
