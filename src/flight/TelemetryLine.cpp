/*
 * Formats one sample as a telemetry record, gathering its fifteen values in the member order of
 * TTelemetryValues and leaving the text to AppendTelemetryRecord.
 */
#include "flight/TelemetryLine.h"

namespace vantrel {

void AppendTelemetryLine(std::string& out, const TLocalDateTime& time, std::string_view phase, const TAircraftSample& d)
{
    const double gear = d.GearHandleDown ? 1.0 : 0.0; // the simulator's own 0/1 figure
    const TTelemetryValues values = {d.Latitude,      d.Longitude,   d.Altitude,        d.AltitudeAGL,
                                     d.GroundSpeed,   d.Airspeed,    d.VerticalSpeed,   d.GForce,
                                     d.PitchDegrees,  d.BankDegrees, d.WindDirection,   d.WindVelocity,
                                     d.FuelWeightLbs, gear,          d.FlapsHandleIndex};
    AppendTelemetryRecord(out, time, phase, values);
}

} // namespace vantrel
