/*
 * Offers two resets of the takeoff state: everything back to its defaults, or only the tracking
 * flags, which keeps the measured figures.
 */
#include "flight/TakeoffState.h"

namespace vantrel {

void ResetTakeoffState(TTakeoffState& s)
{
    s = TTakeoffState{};
}

void EndTakeoffTracking(TTakeoffState& s)
{
    s.FTaxiTracking = false;
    s.FTaxiHasPoint = false;
    s.FTakeoffRollTracking = false;
    s.FTakeoffRollHasPoint = false;
    s.FTakeoffAnalysisPending = false;
    s.FTakeoffSequenceConfirmed = false;
}

} // namespace vantrel
