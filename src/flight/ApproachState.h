#pragma once
// Approach checkpoints at 1000 ft and 500 ft above ground and the final approach score.

namespace vantrel {

struct TApproachState {
    bool FApproachArmed = false;
    bool FApproachChecked1000 = false;
    bool FApproachChecked500 = false;
    int FApproachScore1000 = 0;
    int FApproachScore500 = 0;
    // True until the checkpoint is taken.
    bool FApproachStable1000 = true;
    bool FApproachStable500 = true;
    int FApproachFinalScore = 0;

    double FApproachVS1000 = 0;
    double FApproachIAS1000 = 0;
    double FApproachBank1000 = 0;
    double FApproachGear1000 = 0;
    double FApproachFlaps1000 = 0;
    double FApproachVS500 = 0;
    double FApproachIAS500 = 0;
    double FApproachBank500 = 0;
    double FApproachGear500 = 0;
    double FApproachFlaps500 = 0;
};

// Flight state reset and ground takeoff: stable flags true, everything else zero/false.
void ResetApproachState(TApproachState& s);

// Flight started from an airborne watch: only the armed, checked and stable flags start over; the scores
// and recorded values are kept.
void ResetApproachFlags(TApproachState& s);

} // namespace vantrel
