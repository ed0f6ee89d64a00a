/*
 * Great-circle math on a sphere of radius EARTH_RADIUS_NM. Angles arrive in degrees, are turned
 * into radians by multiplying by DEG, and results go back to degrees by dividing by DEG. MoveAlong
 * wraps its longitude through SignedAngleDeg, which builds on NormalizeDeg.
 */
#include "GeoMath.h"
#include "util/Math.h"

#include <algorithm>
#include <cmath>

namespace vantrel::standin {

double DistanceNm(double lat1, double lon1, double lat2, double lon2)
{
    const double p1 = lat1 * DEG, p2 = lat2 * DEG;
    const double dp = p2 - p1, dl = (lon2 - lon1) * DEG;
    double a =
        math::Sin(dp / 2) * math::Sin(dp / 2) + math::Cos(p1) * math::Cos(p2) * math::Sin(dl / 2) * math::Sin(dl / 2);
    // Rounding can push the haversine term a hair outside 0..1, where sqrt(1 - a) would give NaN.
    a = std::clamp(a, 0.0, 1.0);
    return 2.0 * EARTH_RADIUS_NM * math::Atan2(std::sqrt(a), std::sqrt(1 - a));
}

double BearingDeg(double lat1, double lon1, double lat2, double lon2)
{
    const double p1 = lat1 * DEG, p2 = lat2 * DEG, dl = (lon2 - lon1) * DEG;
    const double y = math::Sin(dl) * math::Cos(p2);
    const double x = math::Cos(p1) * math::Sin(p2) - math::Sin(p1) * math::Cos(p2) * math::Cos(dl);
    // Atan2 yields -180..180 degrees, so normalizing turns a due-west -90 into 270.
    return NormalizeDeg(math::Atan2(y, x) / DEG);
}

void MoveAlong(double& lat, double& lon, double brgDeg, double distNm)
{
    // A zero move returns lat and lon exactly as given, without re-wrapping the longitude.
    if (distNm == 0)
        return;
    const double d = distNm / EARTH_RADIUS_NM, b = brgDeg * DEG;
    const double p1 = lat * DEG, l1 = lon * DEG;
    const double sp2 = math::Sin(p1) * math::Cos(d) + math::Cos(p1) * math::Sin(d) * math::Cos(b);
    const double p2 = math::Asin(std::clamp(sp2, -1.0, 1.0));
    const double l2 = l1 + math::Atan2(math::Sin(b) * math::Sin(d) * math::Cos(p1), math::Cos(d) - math::Sin(p1) * sp2);
    lat = p2 / DEG;
    lon = SignedAngleDeg(l2 / DEG);
}

double NormalizeDeg(double deg)
{
    double r = std::fmod(deg, 360.0);
    // std::fmod keeps the sign of deg, so -30 stays -30 and needs the added 360 to become 330,
    // while 720 gives 0.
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
