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
    s.FLastLandingFpm = 0;
    s.FLastLandingScore = 0;
    s.FTouchdownCount = 0;
    s.FBounceWatch = false;
}

} // namespace vantrel
