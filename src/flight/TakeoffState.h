#pragma once
// Ground movement and takeoff measurements of the current flight: taxi, takeoff roll, the aircraft at
// rotation, the first seconds of climb and whether the takeoff analysis is pending or shown.

#include "records/TakeoffFigures.h"
#include "util/DateTime.h"

#include <cstdint>
#include <optional>

namespace vantrel {

struct TTakeoffState {
    // Taxi.
    bool FTaxiTracking = false;
    std::optional<TLocalDateTime> FTaxiStartTime; // unset = never started
    double FTaxiLastLat = 0;
    double FTaxiLastLon = 0;
    bool FTaxiHasPoint = false;

    // Takeoff roll.
    bool FTakeoffRollTracking = false;
    std::optional<TLocalDateTime> FTakeoffRollStartTime;
    double FTakeoffRollLastLat = 0;
    double FTakeoffRollLastLon = 0;
    bool FTakeoffRollHasPoint = false;
    // From a touchdown until the aircraft is back below the roll speed: a landing roll-out (or the ground
    // run between bounces) is not a takeoff roll.
    bool FLandingRollout = false;

    // What the flight keeps: durations, distances, the first airborne sample, the first 8 s of climb.
    TTakeoffFigures FFigures;

    // The liftoff followed a measured takeoff roll; the flight tracking starts a flight on it.
    bool FTakeoffSequenceConfirmed = false;
    bool FTakeoffAnalysisPending = false;
    bool FTakeoffAnalysisShown = false;
    uint64_t FTakeoffAnalysisStartTick = 0;
    // Set at every measured liftoff; the no-freight warning clears it once engines are off on the ground.
    bool FFreightWarningTakeoffOccurred = false;
};

// Every field back to zero/false/unset (the flight state reset).
void ResetTakeoffState(TTakeoffState& s);

// End of a flight (landing or crash): taxi and roll tracking stop, the analysis is no longer pending and
// the takeoff sequence is no longer confirmed. The measured values stay for the records.
void EndTakeoffTracking(TTakeoffState& s);

} // namespace vantrel
