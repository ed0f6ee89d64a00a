#pragma once
// The flight state to and from its recovery record, member by member.

#include "flight/FlightState.h"
#include "records/ActiveFlightRecord.h"
#include "records/RouteCache.h"

#include <string>

namespace vantrel {

void FillActiveFlightRecord(TActiveFlightRecord& r, const TFlightState& st, const TRouteCacheState& route,
                            const std::string& flightMetricKey);
// Copies the measures of a loaded record into the state (the route members are applied by the loader).
void ApplyActiveFlightRecord(TFlightState& st, const TActiveFlightRecord& r);

} // namespace vantrel
