#pragma once
// Approach checkpoints at 1000 ft and 500 ft above ground and the final approach score.

#include "records/ApproachFigures.h"

namespace vantrel {

struct TApproachState {
    bool FApproachArmed = false;
    bool FApproachChecked1000 = false;
    bool FApproachChecked500 = false;
    // What the flight keeps: stability, scores and the aircraft at each checkpoint.
    TApproachFigures FFigures;
};

// Flight state reset and ground takeoff: stable flags true, everything else zero/false.
void ResetApproachState(TApproachState& s);

// Flight started from an airborne watch: only the armed, checked and stable flags start over; the scores
// and recorded values are kept.
void ResetApproachFlags(TApproachState& s);

} // namespace vantrel
