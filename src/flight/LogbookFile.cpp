/*
 * Writes one logbook record for a finished flight through TLogbookRecordWriter, each field tagged
 * with its column.
 */
#include "flight/LogbookFile.h"

namespace vantrel {

std::string BuildLogbookLine(const TFinishedFlight& f)
{
    // Formatted once and used for both the date column and the landing time column.
    const std::string landing = FormatLocalDateTime(f.FLandingTime);
    const TAircraftSample& s = f.FSample;
    using C = ELogbookColumn;
    // Touchdown values come from the sample kept with the flight, and the landing, approach and
    // transport figure groups close the record after the fuel columns.
    TLogbookRecordWriter w;
    // The date column is the first ten characters of the formatted landing time, and a missing
    // takeoff time gives an empty field.
    w.Text(C::Date, std::string_view(landing).substr(0, 10))
        .Text(C::FlightKey, f.FFlightMetricKey)
        .Text(C::FlightNumber, f.FFlightIdentifier)
        .Text(C::DepartureIcao, f.FDepartureIdent)
        .Text(C::DepartureCountry, f.FDepartureCountry)
        .Text(C::ArrivalIcao, f.FArrivalIdent)
        .Text(C::ArrivalCountry, f.FArrivalCountry)
        .Text(C::TakeoffLocal, f.FTakeoffTime ? FormatLocalDateTime(*f.FTakeoffTime) : std::string())
        .Flag(C::TakeoffEstimated, f.FTakeoffEstimated)
        .Text(C::LandingLocal, landing)
        .Text(C::FlightTime, FormatFlightDuration(f.FFlightSeconds))
        .Integer(C::FlightSeconds, f.FFlightSeconds)
        .Number(C::DistanceNm, f.FFlightDistanceNm)
        .Text(C::Runway, f.FRunway)
        .Number(C::GroundSpeedTouchdown, s.GroundSpeed)
        .Number(C::GForceTouchdown, s.GForce)
        .Number(C::PitchTouchdown, s.PitchDegrees)
        .Number(C::BankTouchdown, s.BankDegrees)
        .Number(C::WindDirection, s.WindDirection)
        .Number(C::WindSpeed, s.WindVelocity)
        .Number(C::Crosswind, f.FCrosswindKt)
        .Number(C::FuelUsedLbs, f.FFuelUsedLbs)
        .Text(C::Aircraft, f.FAircraftTitle)
        .Number(C::FuelUsedKg, f.FFuelUsedKg)
        .Number(C::FuelKgPerNm, f.FFuelKgPerNm)
        .Number(C::FuelCostEur, f.FFuelCostEur)
        .Figures(f.FLanding)
        .Figures(f.FApproach)
        .Figures(f.FTransport);
    return w.Line();
}

} // namespace vantrel
