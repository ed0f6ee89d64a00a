#pragma once
// Approach arming and the two checkpoints, run for every sample of an active flight after the phase has
// been updated for it.

#include "flight/ApproachState.h"
#include "sim/AircraftSample.h"

#include <string_view>

namespace vantrel {

enum class TApproachHeight : int { Ft1000 = 1000, Ft500 = 500 };

// 0..100 from vertical speed, bank, gear and airspeed against the limits of that height.
int ApproachCheckpointScore(const TAircraftSample& d, TApproachHeight height);

// Records score and values of that height, marks it checked, judges it stable and updates the final
// score. The caller saves the active-flight state afterwards.
void EvaluateApproachCheckpoint(TApproachState& s, const TAircraftSample& d, TApproachHeight height);

// Arming and checkpoints for one sample; `flightPhase` is the phase just computed for the sample.
// True when a checkpoint was taken: the caller must then run SaveActiveFlightState.
bool UpdateApproachCheckpoints(TApproachState& s, const TAircraftSample& d, std::string_view flightPhase);

} // namespace vantrel
