/*
 * Works out the top of descent and the vertical path for one sample. The cruise altitude is
 * retained in the state once the destination comes within 500 NM. From that altitude, the
 * remaining distance and the destination elevation follow the descent length, the distance to the
 * top of descent, its timing and the altitude the path calls for.
 */
#include "flight/DescentAdvisor.h"

#include "flight/FlightPhase.h"
#include "util/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace vantrel {

namespace {

constexpr double kFeetPerNm = 318.47;   // a 3 degree path
constexpr double kFpmPerKnot = 5.31;    // the same path in time
constexpr double kArmDistanceNm = 500;  // beyond it the cruise level is not known yet
constexpr double kTargetAboveFt = 1500; // above the destination at the end of the path
constexpr double kLevelOffNm = 5;       // the path ends this far before the destination
constexpr double kTodToleranceNm = 1.5; // "descend now" on either side of the top of descent

double CruiseLevel(double altitude)
{
    // Rounds to the nearest 100 ft, halves to even: 35049 ft gives 35000.
    return double(RoundHalfEven(altitude / 100) * 100);
}

} // namespace

TDescentAdvice ComputeDescentAdvice(TDescentAdvisorState& state, const TAircraftSample& d, const char* phase,
                                    const TDescentInputs& in)
{
    TDescentAdvice a;
    const std::string_view p = phase;
    double cruise = state.FTodCruiseAltitudeFt;
    double remaining = 0;
    double elevation = 0;
    if (!d.OnGround && in.Known) {
        elevation = in.ElevationFt;
        remaining = in.RemainingNm;
        if (remaining > kArmDistanceNm)
            state.FTod500NmArmed = true;
        // The armed case: the destination was seen beyond 500 NM and is now within it. The next
        // case covers flights that never saw it beyond 500 NM, and retains the altitude only in
        // cruise.
        if (cruise < 1000 && state.FTod500NmArmed && remaining <= kArmDistanceNm && d.Altitude >= 3000) {
            cruise = CruiseLevel(d.Altitude);
            state.FTodCruiseAltitudeFt = cruise;
            state.FTod500NmArmed = false;
        }
        if (cruise < 1000 && !state.FTod500NmArmed && remaining < kArmDistanceNm && p == phases::kCruise &&
            d.Altitude >= 3000) {
            cruise = CruiseLevel(d.Altitude);
            state.FTodCruiseAltitudeFt = cruise;
        }
    }
    // On the ground or without inputs, remaining stays 0, so the target is 1500 ft and the path
    // figures below stay at zero.
    const double target = elevation + kTargetAboveFt;
    const double descentHeight = std::max(0.0, cruise - target);
    a.Remaining = remaining;
    a.TargetAlt = target;
    a.CruiseAlt = cruise;
    a.DestElevation = elevation;
    if (cruise >= 1000 && descentHeight >= 2000 && remaining >= kLevelOffNm) {
        // For example, with a cruise of 35000 ft, an elevation of 500 and a target of 2000: 33000
        // / 318.47 + 5 gives 108.6 NM. With 150 NM remaining, the top of descent is 41.4 NM ahead,
        // 5.5 min away at 450 kt, with a rate of -2390 fpm.
        a.DescentDistance = descentHeight / kFeetPerNm + kLevelOffNm;
        a.DistanceToTod = remaining - a.DescentDistance;
        if (d.GroundSpeed >= 40) {
            a.EtaMinutes = std::max(0.0, a.DistanceToTod) / d.GroundSpeed * 60;
            a.RecommendedVs = -(d.GroundSpeed * kFpmPerKnot);
        }
        a.TodNow = std::fabs(a.DistanceToTod) <= kTodToleranceNm;
        a.PastTod = a.DistanceToTod < -kTodToleranceNm;
        a.ShowTod = p != phases::kApproach;
        a.DesiredAlt = target + std::max(0.0, remaining - kLevelOffNm) * kFeetPerNm;
        a.Deviation = d.Altitude - a.DesiredAlt;
        a.VnavActive = a.TodNow || a.PastTod || p == phases::kDescent;
        a.ShowVnav = remaining > 2 && p != phases::kApproach;
    }
    return a;
}

} // namespace vantrel
