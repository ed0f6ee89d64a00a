/*
 * Ends a flight at touchdown. It copies the flight state into a TFinishedFlight, derives the
 * active-flight file paths from the metric key, and hands both, with a set of hooks, to
 * FinalizeLandingOutputs. The hooks are lambdas bound by reference to st, sample and ctx, so they
 * are valid only while this call runs. Through them the outputs evaluate the touchdown, write the
 * report, send the marker, show the landing card, finish the remote flight and end the active
 * flight.
 */
#include "flight/FinalizeLanding.h"

#include "flight/FlightHistoryFinalize.h"
#include "flight/LandingEvaluation.h"
#include "flight/LandingMarker.h"
#include "flight/LandingScores.h"
#include "navdata/AirportDatabase.h"
#include "records/FlightFiles.h"
#include "reports/FlightReportGenerator.h"

namespace vantrel {

namespace {

class TNoMapPage final : public IMapPage {
public:
    // It reports itself never ready and ignores scripts; it is used when the context has no map,
    // so the outputs always receive a map reference.
    bool Ready() const override { return false; }
    void RunScript(std::string_view) override {}
};

// The flight state as the records of a finished flight see it.
void FillFromState(TFinishedFlight& f, const TFlightState& st)
{
    const TFlightActivityState& a = st.Activity;
    f.FTakeoffTime = a.FTakeoffTime;
    f.FTakeoffEstimated = a.FTakeoffEstimated;
    f.FTakeoffFuelLbs = a.FTakeoffFuelLbs;
    f.FFlightDistanceNm = a.FFlightDistanceNm;

    const TApproachState& p = st.Approach;
    f.FApproachStable1000 = p.FApproachStable1000;
    f.FApproachStable500 = p.FApproachStable500;
    f.FApproachScore1000 = p.FApproachScore1000;
    f.FApproachVS1000 = p.FApproachVS1000;
    f.FApproachIAS1000 = p.FApproachIAS1000;
    f.FApproachBank1000 = p.FApproachBank1000;
    f.FApproachGear1000 = p.FApproachGear1000;
    f.FApproachFlaps1000 = p.FApproachFlaps1000;
    f.FApproachScore500 = p.FApproachScore500;
    f.FApproachVS500 = p.FApproachVS500;
    f.FApproachIAS500 = p.FApproachIAS500;
    f.FApproachBank500 = p.FApproachBank500;
    f.FApproachGear500 = p.FApproachGear500;
    f.FApproachFlaps500 = p.FApproachFlaps500;
    f.FApproachFinalScore = p.FApproachFinalScore;

    const TTakeoffState& t = st.Takeoff;
    f.FTaxiDurationSec = t.FTaxiDurationSec;
    f.FTaxiDistanceNm = t.FTaxiDistanceNm;
    f.FTaxiMaxSpeedKt = t.FTaxiMaxSpeedKt;
    f.FTakeoffRollDurationSec = t.FTakeoffRollDurationSec;
    f.FTakeoffRollDistanceNm = t.FTakeoffRollDistanceNm;
    f.FRotationIasKt = t.FRotationIasKt;
    f.FRotationGsKt = t.FRotationGsKt;
    f.FRotationPitchDeg = t.FRotationPitchDeg;
    f.FRotationBankDeg = t.FRotationBankDeg;
    f.FRotationFlaps = t.FRotationFlaps;
    f.FTakeoffCrosswindKt = t.FTakeoffCrosswindKt;
    f.FInitialClimbMaxVs = t.FInitialClimbMaxVs;
    f.FInitialClimbMaxPitch = t.FInitialClimbMaxPitch;
    f.FInitialClimbMaxBank = t.FInitialClimbMaxBank;

    SetTransportFigures(f, st.Transport);

    f.FFlightCertified = st.Integrity.FFlightCertified;
    f.FSimRateViolationCount = st.Integrity.FSimRateViolationCount;
    f.FPositionChangeCount = st.Integrity.FPositionChangeCount;
}

} // namespace

void FinalizeLanding(TFlightState& st, const TAircraftSample& sample, double rateFpm, const TFinalizeLandingContext& ctx)
{
    TFinishedFlight flight;
    flight.FLandingTime = ctx.Now;
    flight.FSample = sample;
    flight.FTouchdownRateFpm = rateFpm;
    flight.FFlightMetricKey = ctx.FlightMetricKey;
    FillFromState(flight, st);

    TNoMapPage noMap;
    IMapPage& map = ctx.Map ? *ctx.Map : noMap;

    TFinalizeLandingPaths paths;
    paths.FlightsFolder = FlightsFolder();
    paths.ActiveStatePath = ActiveStatePath(ctx.FlightMetricKey);
    paths.ActiveTelemetryPath = ActiveTelemetryPath(ctx.FlightMetricKey);
    paths.LiveReportPath = LiveReportPath(ctx.FlightMetricKey);

    TFinalizeLandingHooks hooks;
    hooks.EvaluateTouchdown = [&](TFinishedFlight& f) {
        TTouchdownInputs in;
        in.FCurrentEfbDeparture = ctx.FCurrentEfbDeparture;
        in.FCurrentEfbDestination = ctx.FCurrentEfbDestination;
        in.AirportDB = ctx.AirportDB;
        // The evaluation is given st.Touchdown, and its last landing figures are read further
        // down, after this call. Departure and arrival come from the evaluation, while the flight
        // identifier is resolved separately from the sample and the EFB route.
        const TTouchdownEvaluation ev = EvaluateTouchdown(st.Touchdown, sample, rateFpm, in);
        const TFlightIdentifiers ids =
            ResolveFlightIdentifiers(sample, ctx.FCurrentEfbDeparture, ctx.FCurrentEfbDestination);
        f.FFlightIdentifier = ids.FFlight;
        f.FDepartureIdent = ev.Departure;
        f.FArrivalIdent = ev.Arrival;
        if (ctx.AirportDB) {
            std::string city, code, airportName;
            // Only the countries are kept: city, code and airport name go into locals and are
            // dropped. Without an airport database, the countries are not looked up.
            ctx.AirportDB->TryGetAirportDetails(f.FDepartureIdent, city, code, f.FDepartureCountry, airportName);
            ctx.AirportDB->TryGetAirportDetails(f.FArrivalIdent, city, code, f.FArrivalCountry, airportName);
        }
        f.FLastLandingFpm = st.Touchdown.FLastLandingFpm;
        f.FLastLandingScore = st.Touchdown.FLastLandingScore;
        f.FLastGlobalScore = st.Touchdown.FLastGlobalScore;
        f.FRunway = ev.RunwayIdent;
        f.FCrosswindKt = ev.CrosswindKt;
        f.FThresholdDistanceNm = ev.DistanceToThresholdNm;
        f.FHeadingErrorDeg = ev.CenterlineErrorDeg;
        // The sub-scores take the last landing rate held in st.Touchdown, not the rateFpm
        // argument.
        const TLandingSubScores sub =
            LandingSubScores(sample, st.Touchdown.FLastLandingFpm, ev.CenterlineErrorDeg, ev.DistanceToThresholdNm);
        f.FLandingSmoothScore = sub.Smooth;
        f.FLandingGScore = sub.GScore;
        f.FLandingAlignmentScore = sub.Align;
        f.FLandingTdzScore = sub.Zone;
    };
    hooks.GenerateFlightReport = [](const std::string& path, const std::string& title, const std::string& text,
                                    bool live) { GenerateFlightReport(path, title, text, live); };
    hooks.SendTouchdownMarker = [&](const TFinishedFlight&) { SendTouchdownMarker(st.Touchdown, ctx.Map); };
    hooks.ShowLandingCard = [&](const TFinishedFlight& f) {
        TLandingCardInputs in;
        in.FFlightCertified = st.Integrity.FFlightCertified;
        in.FApproachFinalScore = st.Approach.FApproachFinalScore;
        in.NowTick = ctx.NowTick;
        // The card uses the runway, crosswind, heading error and threshold distance that the
        // touchdown hook writes into the flight.
        ShowLandingCard(st.Touchdown, sample, f.FRunway, f.FCrosswindKt, f.FHeadingErrorDeg, f.FThresholdDistanceNm,
                        in, ctx.LandingCard, ctx.Map);
    };
    hooks.FinishRemoteFlight = [&](const TFinishedFlight& f) {
        // Without a remote finish callback in the context, nothing is sent.
        if (!ctx.FinishRemoteFlight)
            return;
        TRemoteFinishArgs args;
        args.Runway = f.FRunway;
        args.CrosswindKt = f.FCrosswindKt;
        args.HeadingErrorDeg = f.FHeadingErrorDeg;
        args.ThresholdDistanceNm = f.FThresholdDistanceNm;
        args.FlightSeconds = f.FFlightSeconds;
        args.FuelUsedLbs = f.FFuelUsedLbs;
        args.LandedAt = f.FLandingTime;
        ctx.FinishRemoteFlight(sample, args);
    };
    hooks.EndActiveFlight = [&]() {
        // Marks the flight inactive, drops its last distance point and ends takeoff tracking.
        st.Activity.FFlightActive = false;
        st.Activity.FHasFlightDistancePoint = false;
        EndTakeoffTracking(st.Takeoff);
    };
    FinalizeLandingOutputs(flight, st.Telemetry.FFlightTelemetry, paths, map, hooks);
}

} // namespace vantrel
