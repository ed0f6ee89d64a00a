#pragma once
// Aircraft readiness: the telemetry is trusted only after 8 s of plausible samples under one title,
// so that a loading aircraft, a swap or garbage values never start or end a flight.

#include "flight/FlightState.h"
#include "sim/AircraftSample.h"

#include <cstdint>

namespace vantrel {

constexpr const char* kStatusAircraftReady = "Avion prêt · télémétrie stabilisée";

bool IsPlausibleAircraftSample(const TAircraftSample& sample);

// One step of the readiness wait; does nothing once ready. True on the sample that makes the
// aircraft ready (the caller shows kStatusAircraftReady).
bool CheckAircraftReady(TFlightActivityState& state, const TAircraftSample& sample, uint64_t now);

} // namespace vantrel
