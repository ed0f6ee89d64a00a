#include "GeoMath.h"

#include <algorithm>
#include <cmath>

namespace vantrel::standin {

double DistanceNm(double lat1, double lon1, double lat2, double lon2)
{
    const double p1 = lat1 * DEG, p2 = lat2 * DEG;
    const double dp = p2 - p1, dl = (lon2 - lon1) * DEG;
    double a = std::sin(dp / 2) * std::sin(dp / 2) + std::cos(p1) * std::cos(p2) * std::sin(dl / 2) * std::sin(dl / 2);
    a = std::clamp(a, 0.0, 1.0);
    return 2.0 * EARTH_RADIUS_NM * std::atan2(std::sqrt(a), std::sqrt(1 - a));
}

double BearingDeg(double lat1, double lon1, double lat2, double lon2)
{
    const double p1 = lat1 * DEG, p2 = lat2 * DEG, dl = (lon2 - lon1) * DEG;
    const double y = std::sin(dl) * std::cos(p2);
    const double x = std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl);
    return NormalizeDeg(std::atan2(y, x) / DEG);
}

void MoveAlong(double& lat, double& lon, double brgDeg, double distNm)
{
    if (distNm == 0)
        return;
    const double d = distNm / EARTH_RADIUS_NM, b = brgDeg * DEG;
    const double p1 = lat * DEG, l1 = lon * DEG;
    const double sp2 = std::sin(p1) * std::cos(d) + std::cos(p1) * std::sin(d) * std::cos(b);
    const double p2 = std::asin(std::clamp(sp2, -1.0, 1.0));
    const double l2 = l1 + std::atan2(std::sin(b) * std::sin(d) * std::cos(p1), std::cos(d) - std::sin(p1) * sp2);
    lat = p2 / DEG;
    lon = SignedAngleDeg(l2 / DEG);
}

double NormalizeDeg(double deg)
{
    double r = std::fmod(deg, 360.0);
    if (r < 0)
        r += 360.0;
    return r;
}

double SignedAngleDeg(double deg)
{
    double r = NormalizeDeg(deg);
    return r > 180.0 ? r - 360.0 : r;
}

} // namespace vantrel::standin
