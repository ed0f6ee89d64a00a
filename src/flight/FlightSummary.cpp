/*
 * Turns a finished flight into the flat summary record and hands it to the summary format, either
 * as an in-memory JSON document or as a written file. BuildFlightSummary and WriteFlightSummary
 * both go through FlightSummaryRecordOf, so the document and the file always carry the same
 * values.
 */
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
    // A flight without a recorded takeoff time gets an empty takeoff field rather than a formatted
    // time.
    r.FTakeoffLocal = f.FTakeoffTime ? FormatLocalDateTime(*f.FTakeoffTime) : std::string();
    r.FLandingLocal = FormatLocalDateTime(f.FLandingTime);
    r.FTakeoff = f.FTakeoff;
    r.FFlightTime = FormatFlightDuration(f.FFlightSeconds);
    r.FFlightSeconds = f.FFlightSeconds;
    r.FDistanceNm = f.FFlightDistanceNm;
    r.FRunway = f.FRunway;
    // Touchdown figures come from the sample stored with the finished flight, not from the
    // flight's own fields.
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
    r.FLandingApproachScore = f.FApproach.FApproachFinalScore;
    r.FApproach = f.FApproach;
    r.FTransport = f.FTransport;
    r.FFuelUsedLbs = f.FFuelUsedLbs;
    r.FFuelUsedKg = f.FFuelUsedKg;
    // Remaining fuel is taken from the sample's weight in pounds, with negative readings clamped
    // to 0, then converted to kilograms.
    r.FFuelRemainingKg = std::max(0.0, s.FuelWeightLbs) * kKgPerLb;
    r.FFuelKgPerNm = f.FFuelKgPerNm;
    r.FFuelCostEur = f.FFuelCostEur;
    r.FFuelPriceEurPerTon = kFuelPriceEurPerTon;
    r.FTelemetryFile = f.FTelemetryFileName;
    r.FLanding = f.FLanding;
    return r;
}

void WriteFlightSummary(const std::string& path, const TFinishedFlight& f)
{
    WriteFlightSummaryFile(path, FlightSummaryRecordOf(f));
}

} // namespace vantrel
