/*
 * Great-circle distance by the haversine formula on a sphere of kEarthRadiusNm, with the
 * trigonometry taken from vantrel::math.
 */
#include "util/Geo.h"
#include "util/Math.h"

#include <cmath>

namespace vantrel {

double DistanceNm(double lat1, double lon1, double lat2, double lon2)
{
    constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
    const double dLat = (lat2 - lat1) * kDegToRad;
    const double dLon = (lon2 - lon1) * kDegToRad;
    const double s1 = math::Sin(dLat / 2);
    const double s2 = math::Sin(dLon / 2);
    double a = s1 * s1 + math::Cos(lat1 * kDegToRad) * math::Cos(lat2 * kDegToRad) * s2 * s2;
    // The clamp keeps sqrt(1 - a) from becoming NaN; two points one degree of latitude apart give
    // about 60.04 nm.
    if (a > 1.0) // rounding near antipodes
        a = 1.0;
    return 2.0 * kEarthRadiusNm * math::Atan2(std::sqrt(a), std::sqrt(1.0 - a));
}

} // namespace vantrel
