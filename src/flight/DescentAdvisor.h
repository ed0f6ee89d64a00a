#pragma once
// The descent advisor: where to leave the cruise altitude to arrive 1500 ft above the destination on a
// 3 degree path (318.47 ft per NM, 5.31 ft/min per knot of ground speed), and the altitude the aircraft
// should have now on that path.

#include "sim/AircraftSample.h"

namespace vantrel {

// Kept between samples; cleared at each connection and when the route changes or is dropped. The cruise
// altitude, once retained, stays until such a clear, even across flights.
struct TDescentAdvisorState {
    double FTodCruiseAltitudeFt = 0; // 0: none retained
    bool FTod500NmArmed = false;     // the destination was seen more than 500 NM away
};

// Where the destination stands for this sample; Known false leaves every figure at zero.
struct TDescentInputs {
    bool Known = false;
    double RemainingNm = 0; // along the route, else straight to the airport
    double ElevationFt = 0;
};

struct TDescentAdvice {
    bool ShowTod = false;
    double DistanceToTod = 0;
    double Remaining = 0;
    double DescentDistance = 0;
    double EtaMinutes = 0;
    double RecommendedVs = 0;
    double TargetAlt = 0;
    double CruiseAlt = 0;
    bool TodNow = false;
    bool PastTod = false;
    bool ShowVnav = false;
    bool VnavActive = false;
    double DesiredAlt = 0;
    double Deviation = 0;
    double DestElevation = 0;
};

// Updates the retained cruise altitude and computes the advice for one sample.
TDescentAdvice ComputeDescentAdvice(TDescentAdvisorState& state, const TAircraftSample& d, const char* phase,
                                    const TDescentInputs& in);

} // namespace vantrel
