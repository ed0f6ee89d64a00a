#pragma once

namespace vantrel {

constexpr double kEarthRadiusNm = 3440.065;
// Great-circle distance in nautical miles (haversine).
double DistanceNm(double lat1, double lon1, double lat2, double lon2);

} // namespace vantrel
