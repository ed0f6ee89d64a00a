/*
 * Starts the approach state over entirely, or starts over only its flags and keeps the recorded
 * scores and values.
 */
#include "flight/ApproachState.h"

namespace vantrel {

void ResetApproachState(TApproachState& s)
{
    s = TApproachState{};
}

void ResetApproachFlags(TApproachState& s)
{
    s.FFigures.FApproachStable1000 = true;
    s.FFigures.FApproachStable500 = true;
    s.FApproachChecked1000 = false;
    s.FApproachChecked500 = false;
    s.FApproachArmed = false;
}

} // namespace vantrel
