#pragma once
// The per-sample takeoff measurement: taxi, takeoff roll, liftoff (rotation values, crosswind) and the
// first 8 s of climb, after which the takeoff analysis is shown once.

#include "flight/TakeoffState.h"
#include "sim/AircraftSample.h"
#include "util/DateTime.h"

#include <cstdint>

namespace vantrel {

// What the measurement needs from the flight tracking and the clock for one sample.
struct TTakeoffInputs {
    bool FWasOnGround = true; // on-ground state of the previous processed sample, before this sample
    bool FFlightActive = false;
    uint64_t NowTick = 0;
    TLocalDateTime LocalNow{};
};

struct TTakeoffUpdateResult {
    // The takeoff analysis was completed on this sample: the caller shows it (on a ready map).
    bool AnalysisCompleted = false;
    // The caller must run SaveActiveFlightState now (analysis completed while a flight is active).
    bool SaveActiveFlightState = false;
};

// Taxi and roll steps longer than this (position jumps) are not counted.
constexpr double kTakeoffMaxStepNm = 0.25;
// A roll slowed below this on the ground is over (a rejected takeoff, the end of a landing roll-out).
constexpr double kRollEndSpeedKt = 30;
// Ground speed of a takeoff roll.
constexpr double kRollStartSpeedKt = 40;
// The initial climb is watched this long after liftoff before the analysis is shown.
constexpr uint64_t kInitialClimbWindowMs = 8000;

// Every sample while the aircraft is ready, before the flight activity state machine. Never allocates.
TTakeoffUpdateResult UpdateTakeoffMetrics(TTakeoffState& s, const TAircraftSample& d, const TTakeoffInputs& in);

} // namespace vantrel
