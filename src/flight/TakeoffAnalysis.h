#pragma once
// Scores and words of a measured takeoff, and the map page's takeoff analysis panel call.

#include "flight/TakeoffState.h"

#include <string>

namespace vantrel {

class IMapPage;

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

// The full `showTakeoffAnalysis({...});` text.
std::string TakeoffAnalysisCall(const TTakeoffState& s);

// Sends the call when the map exists and is ready; nothing otherwise.
void ShowTakeoffAnalysis(const TTakeoffState& s, IMapPage* map);

} // namespace vantrel
