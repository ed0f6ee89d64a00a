/*
 * Fills a TTrafficSample from one wire record. Figures are copied unchanged, the on-ground figure
 * becomes a bool through SimBool, and each text array is converted by DecodeAnsi into the sample's
 * TSampleText of the same N.
 */
#include "sim/TrafficSample.h"

#include "sim/SimRecords.h"

namespace vantrel {

void DecodeTrafficSample(const TTrafficData& raw, TTrafficSample& out)
{
    out.Latitude = raw.Latitude;
    out.Longitude = raw.Longitude;
    out.Altitude = raw.Altitude;
    out.Heading = raw.Heading;
    out.GroundSpeed = raw.GroundSpeed;
    out.VerticalSpeed = raw.VerticalSpeed;
    out.OnGround = SimBool(raw.OnGround);
    out.EngineType = raw.EngineType;
    out.EngineCount = raw.EngineCount;
    out.FTitle.DecodeAnsi(raw.Title);
    out.FCategory.DecodeAnsi(raw.Category);
    out.FObjectClass.DecodeAnsi(raw.ObjectClass);
    out.FATCId.DecodeAnsi(raw.ATCId);
    out.FFlightNumber.DecodeAnsi(raw.FlightNumber);
    out.FAirline.DecodeAnsi(raw.Airline);
    out.FTrafficState.DecodeAnsi(raw.TrafficState);
    out.FDepartureAirport.DecodeAnsi(raw.DepartureAirport);
    out.FDestinationAirport.DecodeAnsi(raw.DestinationAirport);
}

} // namespace vantrel
