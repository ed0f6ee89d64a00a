/*
 * Computes crosswind and touchdown scores from a sample, the touchdown rate, the runway heading or
 * centreline error, and the threshold distance. The global score and the sub-scores share the same
 * G and zone curves.
 */
#include "flight/LandingScores.h"

#include "util/Math.h"
#include "util/NumberFormat.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

constexpr double kDegToRad = 0.017453292519943295;

int ClampRound(double v, int lo, int hi)
{
    // Rounds half to even before clamping, so 77.5 becomes 78 and 76.5 becomes 76.
    return static_cast<int>(std::clamp<int64_t>(RoundHalfEven(v), lo, hi));
}

// 100 at 1 G, 120 points lost per G away from it.
double LoadFactorPoints(double gForce)
{
    return std::max(0.0, 100 - std::fabs(gForce - 1) * 120);
}

// Touchdown zone: full marks between 0.15 and 0.65 NM past the threshold.
double ZonePoints(double distanceNm)
{
    if (distanceNm >= 0.15 && distanceNm <= 0.65)
        return 100;
    return std::max(0.0, 100 - std::fabs(distanceNm - 0.4) * 120);
}

} // namespace

double CrosswindKt(double windVelocityKt, double windDirectionDeg, double headingDeg)
{
    return std::fabs(windVelocityKt * math::Sin((windDirectionDeg - headingDeg) * kDegToRad));
}

int LandingSmoothnessScore(double rate)
{
    static constexpr double kLimits[] = {100, 180, 250, 320, 400, 500, 600, 750, 900, 1100};
    const double r = std::fabs(rate);
    int score = 10;
    // Each limit passed costs a point: 320 fpm passes 100, 180 and 250 and scores 7, and anything
    // above 1100 scores 0.
    for (double limit : kLimits) {
        if (r <= limit)
            return score;
        --score;
    }
    return 0;
}

int GlobalLandingScore(const TAircraftSample& d, double rate, double runwayHeading, double distanceToThresholdNm)
{
    const int smooth = LandingSmoothnessScore(rate);
    const double g = LoadFactorPoints(d.GForce);
    double delta = std::fabs(d.Heading - runwayHeading);
    // Wraps the heading difference, so 355° against 5° counts as 10°.
    if (delta > 180)
        delta = 360 - delta;
    const double align = std::max(0.0, 100 - delta * 5);
    const double zone = ZonePoints(distanceToThresholdNm);
    // For example, smoothness 7 gives 35, G 1.2 gives 76 × 0.2 = 15.2, 4° off gives 80 × 0.15 = 12
    // and 0.3 NM gives 15, so 77.2 rounds to 77.
    return ClampRound(smooth * 10 * 0.5 + g * 0.2 + align * 0.15 + zone * 0.15, 0, 100);
}

TLandingSubScores LandingSubScores(const TAircraftSample& d, double rate, double centerlineErrorDeg,
                                   double distanceToThresholdNm)
{
    TLandingSubScores r;
    r.Smooth = std::clamp(LandingSmoothnessScore(rate) * 10, 0, 100);
    r.GScore = ClampRound(LoadFactorPoints(d.GForce), 0, 100);
    r.Align = ClampRound(std::max(0.0, 100 - std::fabs(centerlineErrorDeg) * 5), 0, 100);
    r.Zone = ClampRound(ZonePoints(distanceToThresholdNm), 0, 100);
    return r;
}

} // namespace vantrel
