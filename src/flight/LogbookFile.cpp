#include "flight/LogbookFile.h"

namespace vantrel {

std::string BuildLogbookLine(const TFinishedFlight& f)
{
    const std::string landing = FormatLocalDateTime(f.FLandingTime);
    const TAircraftSample& s = f.FSample;
    using C = ELogbookColumn;
    TLogbookRecordWriter w;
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
        .Number(C::LandingFpm, f.FLanding.FLastLandingFpm)
        .Integer(C::LandingScore, f.FLanding.FLastLandingScore)
        .Text(C::Runway, f.FRunway)
        .Number(C::GroundSpeedTouchdown, s.GroundSpeed)
        .Number(C::GForceTouchdown, s.GForce)
        .Number(C::PitchTouchdown, s.PitchDegrees)
        .Number(C::BankTouchdown, s.BankDegrees)
        .Number(C::WindDirection, s.WindDirection)
        .Number(C::WindSpeed, s.WindVelocity)
        .Number(C::Crosswind, f.FCrosswindKt)
        .Flag(C::ApproachStable1000, f.FApproach.FApproachStable1000)
        .Flag(C::ApproachStable500, f.FApproach.FApproachStable500)
        .Integer(C::GlobalScore, f.FLanding.FLastGlobalScore)
        .Number(C::FuelUsedLbs, f.FFuelUsedLbs)
        .Text(C::Aircraft, f.FAircraftTitle)
        .Integer(C::ApproachScore1000, f.FApproach.FApproachScore1000)
        .Number(C::ApproachVs1000, f.FApproach.FApproachVS1000)
        .Number(C::ApproachIas1000, f.FApproach.FApproachIAS1000)
        .Number(C::ApproachBank1000, f.FApproach.FApproachBank1000)
        .Number(C::ApproachGear1000, f.FApproach.FApproachGear1000)
        .Number(C::ApproachFlaps1000, f.FApproach.FApproachFlaps1000)
        .Integer(C::ApproachScore500, f.FApproach.FApproachScore500)
        .Number(C::ApproachVs500, f.FApproach.FApproachVS500)
        .Number(C::ApproachIas500, f.FApproach.FApproachIAS500)
        .Number(C::ApproachBank500, f.FApproach.FApproachBank500)
        .Number(C::ApproachGear500, f.FApproach.FApproachGear500)
        .Number(C::ApproachFlaps500, f.FApproach.FApproachFlaps500)
        .Integer(C::ApproachScoreFinal, f.FApproach.FApproachFinalScore)
        .Integer(C::Passengers, f.FTransport.FTransportPassengers)
        .Number(C::FreightKg, f.FTransport.FTransportFreightKg)
        .Number(C::PayloadKg, f.FTransport.FTransportPayloadKg)
        .Flag(C::PassengersEstimated, f.FTransport.FTransportPaxEstimated)
        .Number(C::FuelUsedKg, f.FFuelUsedKg)
        .Number(C::FuelKgPerNm, f.FFuelKgPerNm)
        .Number(C::FuelCostEur, f.FFuelCostEur);
    return w.Line();
}

} // namespace vantrel
