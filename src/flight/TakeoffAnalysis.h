#pragma once
// Scores and words of a measured takeoff, as the takeoff analysis panel shows them.

#include "flight/TakeoffState.h"

namespace vantrel {

struct TTakeoffScores {
    int Taxi = 0;
    int Rotation = 0;
    int Bank = 0;
    int Climb = 0;
    int Overall = 0;
    const char* TaxiQuality = "";
    const char* RotationQuality = "";
    const char* ClimbQuality = "";
};

TTakeoffScores ComputeTakeoffScores(const TTakeoffState& s);

} // namespace vantrel
