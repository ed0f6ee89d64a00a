#include "flight/TelemetryLine.h"

#include "util/NumberFormat.h"

#include <cstdio>

namespace vantrel {

void AppendTelemetryLine(std::string& out, const TLocalDateTime& time, std::string_view phase,
                         const TAircraftSample& d)
{
    char stamp[40];
    const int n = std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d", time.Year, time.Month,
                                time.Day, time.Hour, time.Minute, time.Second);
    out.append(stamp, std::size_t(n > 0 ? n : 0));
    out.push_back(';');
    out.append(phase);
    const double gear = d.GearHandleDown ? 1.0 : 0.0; // the simulator's own 0/1 figure
    const double values[] = {d.Latitude,       d.Longitude,    d.Altitude,    d.AltitudeAGL,   d.GroundSpeed,
                             d.Airspeed,       d.VerticalSpeed, d.GForce,     d.PitchDegrees,  d.BankDegrees,
                             d.WindDirection,  d.WindVelocity, d.FuelWeightLbs, gear, d.FlapsHandleIndex};
    for (double v : values) {
        out.push_back(';');
        AppendGeneral(out, v);
    }
}

} // namespace vantrel
