#pragma once
// Great-circle helpers in nautical miles and degrees.

namespace vantrel::standin {

constexpr double EARTH_RADIUS_NM = 3440.065;
constexpr double DEG = 0.017453292519943295;
constexpr double METERS_PER_NM = 1852.0;
constexpr double FEET_PER_NM = 6076.12;

double DistanceNm(double lat1, double lon1, double lat2, double lon2);
double BearingDeg(double lat1, double lon1, double lat2, double lon2);
// Moves (lat, lon) by distNm along the great circle that starts with bearing brgDeg.
void MoveAlong(double& lat, double& lon, double brgDeg, double distNm);
double NormalizeDeg(double deg);   // 0 .. 360
double SignedAngleDeg(double deg); // -180 .. 180

} // namespace vantrel::standin
