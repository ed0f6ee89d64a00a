/*
 * Builds the record of a finished flight and keeps the end-of-flight sequence as plain data.
 * EvaluateFinishedFlight fills a TFinishedFlight from the flight state and the touchdown
 * evaluation. NextFlightFinishStep and FlightFinishStepDone read and set the progress flags in a
 * fixed order, so the caller loops (next step, run it, mark it) and, after a failure, resumes at
 * the first step not marked. PrepareFlightFinishRun marks ahead the steps a run must leave alone,
 * and the telemetry helpers keep or drop a copy of the lines. The remaining functions build paths,
 * titles, the announcement and the failure text.
 */
#include "flight/FlightFinish.h"

#include "flight/FlightSummary.h"
#include "flight/LandingEvaluation.h"
#include "flight/LandingScores.h"
#include "flight/LogbookFile.h"
#include "navdata/AirportDatabase.h"
#include "records/FlightFiles.h"
#include "util/Errors.h"

#include <stdexcept>
#include <system_error>

namespace vantrel {

namespace {

// The flight state as the records of a finished flight see it.
void FillFromState(TFinishedFlight& f, const TFlightState& st)
{
    // Only the activity, approach, takeoff, transport and integrity figures are copied here; the
    // touchdown fields are set by EvaluateFinishedFlight.
    const TFlightActivityState& a = st.Activity;
    f.FTakeoffTime = a.FTakeoffTime;
    f.FTakeoffEstimated = a.FTakeoffEstimated;
    f.FTakeoffFuelLbs = a.FTakeoffFuelLbs;
    f.FFlightDistanceNm = a.FFlightDistanceNm;

    f.FApproach = st.Approach.FFigures;
    f.FTakeoff = st.Takeoff.FFigures;
    f.FTransport = st.Transport.FFigures;

    f.FIntegrity = st.Integrity.FFigures;
}

// No touchdown was seen: nothing of it is given a value it was not measured with.
void ForgetUnseenTouchdown(TFinishedFlight& f, TTouchdownState& t)
{
    // Clears the touchdown fields on both sides, in the record and in the flight state's
    // last-landing figures, so neither keeps the values the evaluation has just written.
    f.FTouchdownRateFpm = 0;
    f.FLanding = TLandingFigures{};
    f.FRunway.clear();
    f.FCrosswindKt = 0;
    f.FThresholdDistanceNm = 0;
    f.FHeadingErrorDeg = 0;
    f.FLandingSmoothScore = 0;
    f.FLandingGScore = 0;
    f.FLandingAlignmentScore = 0;
    f.FLandingTdzScore = 0;
    t.FFigures.FLastLandingFpm = 0;
    t.FFigures.FLastLandingScore = 0;
    t.FFigures.FLastGlobalScore = 0;
    t.FLastTouchdownRunway.clear();
}

// Copies the record's fields as they stand at the call, so the flight seconds and fuel used hold
// values only once the Complete step has set them; in the step order, Announce runs after
// Complete.
TRemoteFinishArgs RemoteFinishArgs(const TFinishedFlight& f)
{
    TRemoteFinishArgs args;
    args.Runway = f.FRunway;
    args.CrosswindKt = f.FCrosswindKt;
    args.HeadingErrorDeg = f.FHeadingErrorDeg;
    args.ThresholdDistanceNm = f.FThresholdDistanceNm;
    args.FlightSeconds = f.FFlightSeconds;
    args.FuelUsedLbs = f.FFuelUsedLbs;
    args.LandedAt = f.FLandingTime;
    return args;
}

// std::system_error is a std::runtime_error, so it is tested before it; the general std::exception
// comes last.
const char* ErrorKindName(const std::exception& e)
{
    if (dynamic_cast<const EVantrelError*>(&e))
        return "EVantrelError";
    if (dynamic_cast<const std::system_error*>(&e))
        return "std::system_error";
    if (dynamic_cast<const std::runtime_error*>(&e))
        return "std::runtime_error";
    if (dynamic_cast<const std::logic_error*>(&e))
        return "std::logic_error";
    return "std::exception";
}

} // namespace

// The paths come from the key given at the call; stored in a job, they stay the flight's own even
// if another key comes into force later.
TFlightFinishPaths FlightFinishPathsFor(const std::string& key)
{
    TFlightFinishPaths paths;
    paths.FlightsFolder = FlightsFolder();
    paths.ActiveStatePath = ActiveStatePath(key);
    paths.ActiveTelemetryPath = ActiveTelemetryPath(key);
    paths.LiveReportPath = LiveReportPath(key);
    return paths;
}

TFinishedFlight EvaluateFinishedFlight(TFlightState& st, const TAircraftSample& sample, double rateFpm,
                                       const TTouchdownContext& ctx)
{
    TFinishedFlight f;
    f.FLandingTime = ctx.Now;
    f.FSample = sample;
    f.FTouchdownRateFpm = rateFpm;
    f.FFlightMetricKey = ctx.FlightMetricKey;
    FillFromState(f, st);

    // Touchdown: rate, identifiers, countries, runway search, scores, crosswind.
    TTouchdownInputs in;
    in.FCurrentEfbDeparture = ctx.FCurrentEfbDeparture;
    in.FCurrentEfbDestination = ctx.FCurrentEfbDestination;
    in.AirportDB = ctx.AirportDB;
    // EvaluateTouchdown updates st.Touchdown, which the figures and sub-scores below read, so it
    // must run before them.
    const TTouchdownEvaluation ev = EvaluateTouchdown(st.Touchdown, sample, rateFpm, in);
    const TFlightIdentifiers ids =
        ResolveFlightIdentifiers(sample, ctx.FCurrentEfbDeparture, ctx.FCurrentEfbDestination);
    f.FFlightIdentifier = ids.FFlight;
    f.FDepartureIdent = ev.Departure;
    f.FArrivalIdent = ev.Arrival;
    // Without a database the country fields keep their defaults. City, code and airport name are
    // scratch values: the second lookup overwrites them and they are then discarded.
    if (ctx.AirportDB) {
        std::string city, code, airportName;
        ctx.AirportDB->TryGetAirportDetails(f.FDepartureIdent, city, code, f.FDepartureCountry, airportName);
        ctx.AirportDB->TryGetAirportDetails(f.FArrivalIdent, city, code, f.FArrivalCountry, airportName);
    }
    // Rate and scores as the evaluation left them, with the wheel contacts counted so far.
    f.FLanding = st.Touchdown.FFigures;
    f.FRunway = ev.RunwayIdent;
    f.FCrosswindKt = ev.CrosswindKt;
    f.FThresholdDistanceNm = ev.DistanceToThresholdNm;
    f.FHeadingErrorDeg = ev.CenterlineErrorDeg;
    // The smoothness score uses the rate that the evaluation left in the state, not the rateFpm
    // argument.
    const TLandingSubScores sub = LandingSubScores(sample, st.Touchdown.FFigures.FLastLandingFpm, ev.CenterlineErrorDeg,
                                                   ev.DistanceToThresholdNm);
    f.FLandingSmoothScore = sub.Smooth;
    f.FLandingGScore = sub.GScore;
    f.FLandingAlignmentScore = sub.Align;
    f.FLandingTdzScore = sub.Zone;
    // Runs last so that it overwrites every touchdown value set above, while the identifiers and
    // countries stay.
    if (!ctx.TouchdownMeasured)
        ForgetUnseenTouchdown(f, st.Touchdown);
    return f;
}

EFlightFinishStep NextFlightFinishStep(const TFlightFinishProgress& done)
{
    // Returns the first flag not set, in the fixed order, and Done only when all eight are set. If
    // a bounce clears SummaryWritten after every step went through, the next call returns Summary,
    // and once it is marked again the result is Done, so only the summary is written anew.
    if (!done.Completed)
        return EFlightFinishStep::Complete;
    if (!done.LogbookWritten)
        return EFlightFinishStep::Logbook;
    if (!done.TelemetryWritten)
        return EFlightFinishStep::Telemetry;
    if (!done.ReportWritten)
        return EFlightFinishStep::Report;
    if (!done.SummaryWritten)
        return EFlightFinishStep::Summary;
    if (!done.Announced)
        return EFlightFinishStep::Announce;
    if (!done.RecordDeleted)
        return EFlightFinishStep::DeleteRecord;
    if (!done.Ended)
        return EFlightFinishStep::End;
    return EFlightFinishStep::Done;
}

void FlightFinishStepDone(TFlightFinishProgress& done, EFlightFinishStep step)
{
    // Done marks nothing.
    switch (step) {
    case EFlightFinishStep::Complete:
        done.Completed = true;
        break;
    case EFlightFinishStep::Logbook:
        done.LogbookWritten = true;
        break;
    case EFlightFinishStep::Telemetry:
        done.TelemetryWritten = true;
        break;
    case EFlightFinishStep::Report:
        done.ReportWritten = true;
        break;
    case EFlightFinishStep::Summary:
        done.SummaryWritten = true;
        break;
    case EFlightFinishStep::Announce:
        done.Announced = true;
        break;
    case EFlightFinishStep::DeleteRecord:
        done.RecordDeleted = true;
        break;
    case EFlightFinishStep::End:
        done.Ended = true;
        break;
    case EFlightFinishStep::Done:
        break;
    }
}

void PrepareFlightFinishRun(const TFlightState& st, TFlightFinishJob& job)
{
    const TFlightActivityState& a = st.Activity;
    // An active flight whose finish has not started is a newer flight, so Announce, DeleteRecord
    // and End are marked ahead. With no active flight only End is marked. An active flight whose
    // finish has started is this one, and nothing is marked ahead.
    if (IsFlightActive(a) && !a.FFinishStarted) {
        // A newer flight flies: the web service, the record and the active state are its own.
        job.Progress.Announced = true;
        job.Progress.RecordDeleted = true;
        job.Progress.Ended = true;
    } else if (!IsFlightActive(a)) {
        job.Progress.Ended = true; // the flight state was reset meanwhile: nothing of this flight is active
    }
}

const TTelemetryLines& FlightFinishTelemetry(const TFlightState& st, const TFlightFinishProgress& done)
{
    // The in-memory list stays without header.
    return done.TelemetryKept ? done.TelemetryLines : st.Telemetry.FFlightTelemetry;
}

void KeepFlightFinishTelemetry(const TFlightState& st, TFlightFinishProgress& done)
{
    // A second call keeps the first copy, so the lines stay as they were when the sequence first
    // stopped.
    if (done.TelemetryKept)
        return;
    done.TelemetryLines = st.Telemetry.FFlightTelemetry;
    done.TelemetryKept = true;
}

void ReleaseFlightFinishTelemetry(TFlightFinishProgress& done)
{
    if (!done.TelemetryKept)
        return;
    // Replaced by an empty list; once TelemetryKept is false, the telemetry steps read the live
    // list again.
    done.TelemetryLines = TTelemetryLines();
    done.TelemetryKept = false;
}

std::string FlightLogbookPath(const TFlightFinishPaths& paths)
{
    // FlightsFolder ends with its separator, so plain concatenation gives the full path.
    return paths.FlightsFolder + std::string(kLogbookFileName);
}

std::string FlightTelemetryPath(const TFinishedFlight& flight, const TFlightFinishPaths& paths)
{
    return paths.FlightsFolder + flight.FTelemetryFileName;
}

std::string FlightSummaryPath(const TFinishedFlight& flight, const TFlightFinishPaths& paths)
{
    // The summary name depends only on the landing time and the key, so every rewrite after a
    // bounce targets the same file.
    return paths.FlightsFolder + FlightSummaryFileName(flight.FLandingTime, flight.FFlightMetricKey);
}

std::string FinalReportTitle(const TFinishedFlight& flight)
{
    return FlightReportTitle(flight.FDepartureIdent, flight.FArrivalIdent, flight.FFlightIdentifier);
}

TFlightAnnouncement FlightAnnouncementOf(const TFlightState& st, const TFinishedFlight& flight, uint64_t nowTick)
{
    TFlightAnnouncement a;
    a.Card.FFlightCertified = st.Integrity.FFigures.FFlightCertified;
    a.Card.FApproachFinalScore = st.Approach.FFigures.FApproachFinalScore;
    a.Card.NowTick = nowTick;
    a.Remote = RemoteFinishArgs(flight);
    return a;
}

void EndFinishedFlight(TFlightState& st)
{
    // Besides the activity move, the flight-distance point is dropped and takeoff tracking ends,
    // so a next flight starts without them.
    MoveFlightActivity(st.Activity, EActivityEvent::FlightEnded);
    st.Activity.FHasFlightDistancePoint = false;
    EndTakeoffTracking(st.Takeoff);
}

TFlightFinishFailure FlightFinishFailure(const std::exception& e)
{
    TFlightFinishFailure failure;
    // Status carries the prefix followed by the error text, while Message holds the error text
    // alone.
    failure.Status = kLandingFinalizeErrorPrefix;
    failure.Status += e.what();
    failure.Kind = ErrorKindName(e);
    failure.Message = e.what();
    return failure;
}

} // namespace vantrel
