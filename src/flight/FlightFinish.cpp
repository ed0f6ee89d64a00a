#include "flight/FlightFinish.h"

#include "platform/PathText.h"

#include "flight/FlightSummary.h"
#include "flight/LandingEvaluation.h"
#include "flight/LandingMarker.h"
#include "flight/LandingScores.h"
#include "flight/LogbookFile.h"
#include "flight/TelemetryFile.h"
#include "navdata/AirportDatabase.h"
#include "records/FlightFiles.h"
#include "util/Errors.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace vantrel {

namespace {

// The flight state as the records of a finished flight see it.
void FillFromState(TFinishedFlight& f, const TFlightState& st)
{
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

// The recovery file must go: a leftover would bring the finished flight back at the next start.
void DeleteRequired(const std::string& path)
{
    std::error_code ec;
    if (!std::filesystem::exists(PathFromUtf8(path), ec))
        return;
    if (!std::filesystem::remove(PathFromUtf8(path), ec) && ec)
        throw EVantrelError("Suppression impossible du fichier de reprise " + path + " : " + ec.message());
}

void DeleteIgnoringErrors(const std::string& path)
{
    std::error_code ec;
    std::filesystem::remove(PathFromUtf8(path), ec);
}

// No touchdown was seen: nothing of it is given a value it was not measured with.
void ForgetUnseenTouchdown(TFinishedFlight& f, TTouchdownState& t)
{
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
    const TTouchdownEvaluation ev = EvaluateTouchdown(st.Touchdown, sample, rateFpm, in);
    const TFlightIdentifiers ids =
        ResolveFlightIdentifiers(sample, ctx.FCurrentEfbDeparture, ctx.FCurrentEfbDestination);
    f.FFlightIdentifier = ids.FFlight;
    f.FDepartureIdent = ev.Departure;
    f.FArrivalIdent = ev.Arrival;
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
    const TLandingSubScores sub = LandingSubScores(sample, st.Touchdown.FFigures.FLastLandingFpm, ev.CenterlineErrorDeg,
                                                   ev.DistanceToThresholdNm);
    f.FLandingSmoothScore = sub.Smooth;
    f.FLandingGScore = sub.GScore;
    f.FLandingAlignmentScore = sub.Align;
    f.FLandingTdzScore = sub.Zone;
    if (!ctx.TouchdownMeasured)
        ForgetUnseenTouchdown(f, st.Touchdown);
    return f;
}

namespace {

// The steps that write the flight's telemetry: its file and the final report.
void WriteTelemetryOutputs(const TTelemetryLines& lines, const TFinishedFlight& flight, const TFlightFinishTargets& to,
                           TFlightFinishProgress& done)
{
    // Final telemetry; the in-memory list stays without header.
    const std::string telemetryPath = to.Paths.FlightsFolder + flight.FTelemetryFileName;
    if (!done.TelemetryWritten) {
        WriteTelemetryFile(telemetryPath, lines);
        done.TelemetryWritten = true;
    }

    // Final report.
    if (!done.ReportWritten) {
        if (to.GenerateReport)
            to.GenerateReport(FinalReportPath(telemetryPath),
                              FlightReportTitle(flight.FDepartureIdent, flight.FArrivalIdent, flight.FFlightIdentifier),
                              lines);
        done.ReportWritten = true;
    }
}

} // namespace

void RecordFinishedFlight(TFlightState& st, TFinishedFlight& flight, const TFlightFinishTargets& to,
                          TFlightFinishProgress& done)
{
    const TFlightFinishPaths& paths = to.Paths;

    // Fuel, flight seconds, title, file name.
    if (!done.Completed) {
        CompleteFinishedFlight(flight);
        done.Completed = true;
    }

    try {
        // Logbook: one line per flight, also when the sequence runs again after a failure.
        if (!done.LogbookWritten) {
            const std::string logbookPath = paths.FlightsFolder + std::string(kLogbookFileName);
            UpkeepLogbookHeader(logbookPath);
            if (!flight.FTakeoffTime ||
                !LogbookHoldsFlight(logbookPath, flight.FFlightMetricKey, FormatLocalDateTime(*flight.FTakeoffTime)))
                AppendLogbookLine(logbookPath, BuildLogbookLine(flight));
            done.LogbookWritten = true;
        }
        WriteTelemetryOutputs(done.TelemetryKept ? done.TelemetryLines : st.Telemetry.FFlightTelemetry, flight, to,
                              done);
    } catch (...) {
        // Taken up later, the files must still hold the flight as it was at the touchdown.
        if (!done.TelemetryKept) {
            done.TelemetryLines = st.Telemetry.FFlightTelemetry;
            done.TelemetryKept = true;
        }
        throw;
    }
    if (done.TelemetryKept) {
        done.TelemetryLines = TTelemetryLines(); // a long flight's lines are not kept past its files
        done.TelemetryKept = false;
    }

    // Summary.
    if (!done.SummaryWritten) {
        WriteFlightSummary(paths.FlightsFolder + FlightSummaryFileName(flight.FLandingTime, flight.FFlightMetricKey),
                           flight);
        done.SummaryWritten = true;
    }

    if (!done.Announced) {
        // Touchdown marker and landing card.
        SendTouchdownMarker(st.Touchdown, &to.Map);
        TLandingCardInputs card;
        card.FFlightCertified = st.Integrity.FFigures.FFlightCertified;
        card.FApproachFinalScore = st.Approach.FFigures.FApproachFinalScore;
        card.NowTick = to.NowTick;
        ShowLandingCard(st.Touchdown, flight.FSample, flight.FRunway, flight.FCrosswindKt, flight.FHeadingErrorDeg,
                        flight.FThresholdDistanceNm, card, to.LandingCard, &to.Map);

        // Debrief panel.
        if (to.Map.Ready())
            to.Map.RunScript(BuildPostFlightDebriefCall(flight));

        // Web service.
        done.Announced = true;
        to.Service.FinishRemoteFlight(flight.FSample, RemoteFinishArgs(flight));
    }

    // Recovery files.
    if (!done.RecordDeleted) {
        DeleteRequired(paths.ActiveStatePath);
        DeleteIgnoringErrors(paths.ActiveTelemetryPath);
        DeleteIgnoringErrors(paths.LiveReportPath);
        done.RecordDeleted = true;
    }

    // End of the active flight.
    if (!done.Ended) {
        MoveFlightActivity(st.Activity, EActivityEvent::FlightEnded);
        st.Activity.FHasFlightDistancePoint = false;
        EndTakeoffTracking(st.Takeoff);
        done.Ended = true;
    }
}

void RecordFinishedFlight(TFlightState& st, TFinishedFlight& flight, const TFlightFinishTargets& to)
{
    TFlightFinishProgress progress;
    RecordFinishedFlight(st, flight, to, progress);
}

void ContinueFlightFinish(TFlightState& st, TFlightFinishJob& job, const TFlightFinishTargets& to)
{
    const TFlightActivityState& a = st.Activity;
    if (IsFlightActive(a) && !a.FFinishStarted) {
        // A newer flight flies: the web service, the record and the active state are its own.
        job.Progress.Announced = true;
        job.Progress.RecordDeleted = true;
        job.Progress.Ended = true;
    } else if (!IsFlightActive(a)) {
        job.Progress.Ended = true; // the flight state was reset meanwhile: nothing of this flight is active
    }
    RecordFinishedFlight(st, job.Flight, to, job.Progress);
}

TFlightFinishFailure FlightFinishFailure(const std::exception& e)
{
    TFlightFinishFailure failure;
    failure.Status = kLandingFinalizeErrorPrefix;
    failure.Status += e.what();
    failure.Kind = ErrorKindName(e);
    failure.Message = e.what();
    return failure;
}

} // namespace vantrel
