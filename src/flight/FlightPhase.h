#pragma once
// The phase of flight named from one aircraft sample, with no memory of earlier samples.

#include "sim/AircraftSample.h"

namespace vantrel {

namespace phases {
constexpr const char* kParking = "PARKING";
constexpr const char* kTaxi = "TAXI";
constexpr const char* kTakeoffRoll = "TAKEOFF_ROLL";
constexpr const char* kInitialClimb = "INITIAL_CLIMB";
constexpr const char* kClimb = "CLIMB";
constexpr const char* kCruise = "CRUISE";
constexpr const char* kDescent = "DESCENT";
constexpr const char* kApproach = "APPROACH";
} // namespace phases

// One of the eight phase names above (a static text).
const char* ComputeFlightPhase(const TAircraftSample& sample);

} // namespace vantrel
