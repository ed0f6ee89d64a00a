#pragma once
// The measured touchdown of the last finished flight, the load-factor extremes of the flight, and when
// the landing card hides itself.

#include "records/LandingFigures.h"

#include <cstdint>
#include <string>

namespace vantrel {

struct TTouchdownState {
    // Rate, scores and wheel contacts of the last landing.
    TLandingFigures FFigures;
    double FLastTouchdownLat = 0;
    double FLastTouchdownLon = 0;
    std::string FLastTouchdownRunway; // may be empty
    double FLastTouchdownG = 0;
    double FLastTouchdownSpeed = 0;
    double FMaxGForce = 1;
    double FMinGForce = 1;
    uint64_t FLandingHideTick = 0; // 0 = no pending hide
    // After the touchdown that ended a flight, the landing may still bounce: every contact after less
    // than the minimum flight time in the air counts, until the roll-out slows down or the aircraft stays
    // up (a go-around is no bounce).
    bool FBounceWatch = false;
    uint64_t FBounceLiftoffTick = 0; // when the wheels last left the ground during the watch
};

// Flight state reset: every touchdown value to zero/empty, G extremes to 1. The card's hide tick belongs
// to the window's card and is left alone.
void ResetTouchdownState(TTouchdownState& s);

// Ground takeoff: the previous landing's rate, smoothness score and touchdowns no longer apply.
void ResetTouchdownAtTakeoff(TTouchdownState& s);

// Per-sample bookkeeping of an active flight.
inline void UpdateGExtremes(TTouchdownState& s, double gForce)
{
    if (gForce > s.FMaxGForce)
        s.FMaxGForce = gForce;
    if (gForce < s.FMinGForce)
        s.FMinGForce = gForce;
}

} // namespace vantrel
