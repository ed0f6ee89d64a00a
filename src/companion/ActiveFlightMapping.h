#pragma once
// The flight state to and from its recovery record, member by member.

#include "flight/FlightState.h"
#include "records/ActiveFlightRecord.h"
#include "records/RouteCache.h"

#include <cstdint>
#include <string>

namespace vantrel {

// The record of the flight state, its service flight (`remoteFlightId`, 0: none) and its route.
void FillActiveFlightRecord(TActiveFlightRecord& r, const TFlightState& st, int64_t remoteFlightId,
                            const TRouteCacheState& route, const std::string& flightMetricKey);
// Copies the measures of a loaded record into the state (the route members are applied by the loader,
// the service flight by its owner).
void ApplyActiveFlightRecord(TFlightState& st, const TActiveFlightRecord& r);

} // namespace vantrel
