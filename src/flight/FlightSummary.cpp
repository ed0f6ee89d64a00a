#include "flight/FlightSummary.h"

#include <algorithm>

namespace vantrel {

TJson BuildFlightSummary(const TFinishedFlight& f)
{
    return BuildFlightSummaryDocument(FlightSummaryRecordOf(f));
}

TFlightSummaryRecord FlightSummaryRecordOf(const TFinishedFlight& f)
{
    const TAircraftSample& s = f.FSample;
    TFlightSummaryRecord r;
    r.FFlightKey = f.FFlightMetricKey;
    r.FFlightNumber = f.FFlightIdentifier;
    r.FAircraft = f.FAircraftTitle;
    r.FDepartureIcao = f.FDepartureIdent;
    r.FDepartureCountry = f.FDepartureCountry;
    r.FArrivalIcao = f.FArrivalIdent;
    r.FArrivalCountry = f.FArrivalCountry;
    r.FTakeoffLocal = f.FTakeoffTime ? FormatLocalDateTime(*f.FTakeoffTime) : std::string();
    r.FLandingLocal = FormatLocalDateTime(f.FLandingTime);
    r.FTaxiDurationSec = f.FTaxiDurationSec;
    r.FTaxiDistanceNm = f.FTaxiDistanceNm;
    r.FTaxiMaxSpeedKt = f.FTaxiMaxSpeedKt;
    r.FTakeoffRollDurationSec = f.FTakeoffRollDurationSec;
    r.FTakeoffRollDistanceNm = f.FTakeoffRollDistanceNm;
    r.FRotationIasKt = f.FRotationIasKt;
    r.FRotationGsKt = f.FRotationGsKt;
    r.FRotationPitchDeg = f.FRotationPitchDeg;
    r.FRotationBankDeg = f.FRotationBankDeg;
    r.FRotationFlaps = f.FRotationFlaps;
    r.FTakeoffCrosswindKt = f.FTakeoffCrosswindKt;
    r.FInitialClimbMaxVs = f.FInitialClimbMaxVs;
    r.FInitialClimbMaxPitch = f.FInitialClimbMaxPitch;
    r.FInitialClimbMaxBank = f.FInitialClimbMaxBank;
    r.FFlightTime = FormatFlightDuration(f.FFlightSeconds);
    r.FFlightSeconds = f.FFlightSeconds;
    r.FDistanceNm = f.FFlightDistanceNm;
    r.FRunway = f.FRunway;
    r.FLandingFpm = f.FLastLandingFpm;
    r.FLandingScore = f.FLastLandingScore;
    r.FGlobalScore = f.FLastGlobalScore;
    r.FTouchdownGroundSpeed = s.GroundSpeed;
    r.FTouchdownG = s.GForce;
    r.FTouchdownPitch = s.PitchDegrees;
    r.FTouchdownBank = s.BankDegrees;
    r.FWindDirection = s.WindDirection;
    r.FWindSpeed = s.WindVelocity;
    r.FCrosswind = f.FCrosswindKt;
    r.FThresholdDistanceNm = f.FThresholdDistanceNm;
    r.FHeadingErrorDeg = f.FHeadingErrorDeg;
    r.FLandingSmoothScore = f.FLandingSmoothScore;
    r.FLandingGScore = f.FLandingGScore;
    r.FLandingAlignmentScore = f.FLandingAlignmentScore;
    r.FLandingTdzScore = f.FLandingTdzScore;
    r.FLandingApproachScore = f.FApproachFinalScore;
    r.FApproachStable1000 = f.FApproachStable1000;
    r.FApproachStable500 = f.FApproachStable500;
    r.FApproachScore1000 = f.FApproachScore1000;
    r.FApproachVs1000 = f.FApproachVS1000;
    r.FApproachIas1000 = f.FApproachIAS1000;
    r.FApproachBank1000 = f.FApproachBank1000;
    r.FApproachGear1000 = f.FApproachGear1000;
    r.FApproachFlaps1000 = f.FApproachFlaps1000;
    r.FApproachScore500 = f.FApproachScore500;
    r.FApproachVs500 = f.FApproachVS500;
    r.FApproachIas500 = f.FApproachIAS500;
    r.FApproachBank500 = f.FApproachBank500;
    r.FApproachGear500 = f.FApproachGear500;
    r.FApproachFlaps500 = f.FApproachFlaps500;
    r.FApproachScoreFinal = f.FApproachFinalScore;
    r.FPassengers = f.FTransportPassengers;
    r.FFreightKg = f.FTransportFreightKg;
    r.FPayloadKg = f.FTransportPayloadKg;
    r.FPassengersEstimated = f.FTransportPaxEstimated;
    r.FFuelUsedLbs = f.FFuelUsedLbs;
    r.FFuelUsedKg = f.FFuelUsedKg;
    r.FFuelRemainingKg = std::max(0.0, s.FuelWeightLbs) * kKgPerLb;
    r.FFuelKgPerNm = f.FFuelKgPerNm;
    r.FFuelCostEur = f.FFuelCostEur;
    r.FFuelPriceEurPerTon = kFuelPriceEurPerTon;
    r.FTelemetryFile = f.FTelemetryFileName;
    r.FTouchdownCount = f.FTouchdownCount;
    return r;
}

void WriteFlightSummary(const std::string& path, const TFinishedFlight& f)
{
    WriteFlightSummaryFile(path, FlightSummaryRecordOf(f));
}

} // namespace vantrel
