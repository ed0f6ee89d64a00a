/*
 * Resets touchdown values. A full reset keeps the card's hide tick, while a takeoff reset clears
 * only the rate, score, contacts and bounce watch.
 */
#include "flight/LandingState.h"

namespace vantrel {

void ResetTouchdownState(TTouchdownState& s)
{
    const uint64_t hideTick = s.FLandingHideTick;
    s = TTouchdownState{};
    s.FLandingHideTick = hideTick;
}

void ResetTouchdownAtTakeoff(TTouchdownState& s)
{
    s.FFigures.FLastLandingFpm = 0;
    s.FFigures.FLastLandingScore = 0;
    s.FFigures.FTouchdownCount = 0;
    s.FBounceWatch = false;
}

} // namespace vantrel
