#include "flight/TelemetryLine.h"

namespace vantrel {

void AppendTelemetryLine(std::string& out, const TLocalDateTime& time, std::string_view phase,
                         const TAircraftData& d)
{
    const TTelemetryValues values = {d.Latitude,       d.Longitude,    d.Altitude,    d.AltitudeAGL,   d.GroundSpeed,
                                     d.Airspeed,       d.VerticalSpeed, d.GForce,     d.PitchDegrees,  d.BankDegrees,
                                     d.WindDirection,  d.WindVelocity, d.FuelWeightLbs, d.GearHandle, d.FlapsHandleIndex};
    AppendTelemetryRecord(out, time, phase, values);
}

} // namespace vantrel
