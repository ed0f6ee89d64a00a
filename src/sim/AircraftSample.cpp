/*
 * Copies one raw aircraft record, as the simulator delivered it, into the sample the rest of the
 * program reads. Figures pass through unchanged, Booleans go through SimBool, and every text is
 * decoded into the sample's own buffer. The caller owns both objects, and nothing here allocates
 * or keeps a reference to raw.
 */
#include "sim/AircraftSample.h"

#include "sim/SimRecords.h"

namespace vantrel {

void DecodeAircraftSample(const TAircraftData& raw, TAircraftSample& out)
{
    out.Latitude = raw.Latitude;
    out.Longitude = raw.Longitude;
    out.Altitude = raw.Altitude;
    out.Heading = raw.Heading;
    out.GroundSpeed = raw.GroundSpeed;
    out.VerticalSpeed = raw.VerticalSpeed;
    out.Airspeed = raw.Airspeed;
    out.OnGround = SimBool(raw.OnGround);
    out.TouchdownNormalVelocity = raw.TouchdownNormalVelocity;
    out.PitchDegrees = raw.PitchDegrees;
    out.BankDegrees = raw.BankDegrees;
    out.GForce = raw.GForce;
    out.WindVelocity = raw.WindVelocity;
    out.WindDirection = raw.WindDirection;
    out.AltitudeAGL = raw.AltitudeAGL;
    out.GearHandleDown = SimBool(raw.GearHandle);
    out.FlapsHandleIndex = raw.FlapsHandleIndex;
    out.FuelWeightLbs = raw.FuelWeightLbs;
    out.LocalTimeSeconds = raw.LocalTimeSeconds;
    out.ZuluTimeSeconds = raw.ZuluTimeSeconds;
    out.PayloadStationCount = raw.PayloadStationCount;
    // All fifteen stations are copied whatever PayloadStationCount says, so slots past the count
    // carry whatever the record holds there.
    for (int i = 0; i < TAircraftSample::kPayloadStations; ++i) {
        out.PayloadStationWeights[i] = raw.PayloadStationWeights[i];
        out.PayloadStationObjects[i] = raw.PayloadStationObjects[i];
        // DecodeAnsi takes an array of exactly its own source size, so each raw field and its
        // TSampleText must keep the same length or this stops compiling.
        out.FPayloadStationNames[i].DecodeAnsi(raw.PayloadStationNames[i]);
    }
    out.TotalWeightLbs = raw.TotalWeightLbs;
    out.EmptyWeightLbs = raw.EmptyWeightLbs;
    out.MaxZeroFuelWeightLbs = raw.MaxZeroFuelWeightLbs;
    out.EngineCombustion[0] = SimBool(raw.EngineCombustion1);
    out.EngineCombustion[1] = SimBool(raw.EngineCombustion2);
    out.EngineCombustion[2] = SimBool(raw.EngineCombustion3);
    out.EngineCombustion[3] = SimBool(raw.EngineCombustion4);
    out.FTitle.DecodeAnsi(raw.Title);
    out.FATCId.DecodeAnsi(raw.ATCId);
    out.FFlightNumber.DecodeAnsi(raw.FlightNumber);
    out.FAirline.DecodeAnsi(raw.Airline);
    out.FDepartureAirport.DecodeAnsi(raw.DepartureAirport);
    out.FDestinationAirport.DecodeAnsi(raw.DestinationAirport);
}

} // namespace vantrel
