#pragma once
// The measured touchdown of the last finished flight, the load-factor extremes of the flight, and when
// the landing card hides itself.

#include <cstdint>
#include <string>

namespace vantrel {

struct TTouchdownState {
    double FLastLandingFpm = 0; // touchdown rate, stored negative
    int FLastLandingScore = 0;  // smoothness 0..10
    int FLastGlobalScore = 0;   // 0..100
    double FLastTouchdownLat = 0;
    double FLastTouchdownLon = 0;
    std::string FLastTouchdownRunway; // may be empty
    double FLastTouchdownG = 0;
    double FLastTouchdownSpeed = 0;
    double FMaxGForce = 1;
    double FMinGForce = 1;
    uint64_t FLandingHideTick = 0; // 0 = no pending hide
};

// Flight state reset: every touchdown value to zero/empty, G extremes to 1. The card's hide tick belongs
// to the window's card and is left alone.
void ResetTouchdownState(TTouchdownState& s);

// Ground takeoff: the previous landing's rate and smoothness score no longer apply.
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
