#pragma once
// Touchdown scores: smoothness 0..10 from the rate, the global 0..100 score and the four sub-scores shown
// to the pilot and stored in the flight summary.

#include "sim/AircraftSample.h"

namespace vantrel {

// |wind × sin(wind direction − heading)|, knots; angles in degrees.
double CrosswindKt(double windVelocityKt, double windDirectionDeg, double headingDeg);

// rate in feet per minute, either sign.
int LandingSmoothnessScore(double rate);

// Rate either sign; alignment is judged by the heading difference to the runway heading.
int GlobalLandingScore(const TAircraftSample& d, double rate, double runwayHeading, double distanceToThresholdNm);

struct TLandingSubScores {
    int Smooth = 0;
    int GScore = 0;
    int Align = 0; // from the centreline error reported by the runway search
    int Zone = 0;
};

TLandingSubScores LandingSubScores(const TAircraftSample& d, double rate, double centerlineErrorDeg,
                                   double distanceToThresholdNm);

} // namespace vantrel
