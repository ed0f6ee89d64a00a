/*
 * Runs the end-of-flight steps one at a time. RecordFinishedFlight asks NextFlightFinishStep for
 * the first step the progress record does not mark as done, carries it out, marks it, and repeats
 * until Done. Progress outlives a failed run, so ContinueFlightFinish can resume the same job
 * after PrepareFlightFinishRun. The telemetry used by the logbook, telemetry file and report steps
 * is released before any later step except Complete, and KeepFlightFinishTelemetry is called when
 * one of those three steps throws.
 */
#include "companion/FlightFinishRun.h"

#include "companion/FlightPanels.h"
#include "flight/FlightSummary.h"
#include "flight/LogbookFile.h"
#include "flight/TelemetryFile.h"
#include "platform/PathText.h"
#include "util/Errors.h"

#include <filesystem>
#include <system_error>

namespace vantrel {

namespace {

// The recovery file must go: a leftover would bring the finished flight back at the next start.
void DeleteRequired(const std::string& path)
{
    // The error_code overloads do not throw. If its status cannot be read, exists returns false,
    // so the file counts as absent.
    std::error_code ec;
    if (!std::filesystem::exists(PathFromUtf8(path), ec))
        return;
    // remove returning false with no error code means the file was already gone; only a real error
    // throws.
    if (!std::filesystem::remove(PathFromUtf8(path), ec) && ec)
        throw EVantrelError("Suppression impossible du fichier de reprise " + path + " : " + ec.message());
}

// The telemetry file and the live report may stay behind: errors are ignored.
void DeleteIgnoringErrors(const std::string& path)
{
    std::error_code ec;
    std::filesystem::remove(PathFromUtf8(path), ec);
}

// The three steps that read FlightFinishTelemetry(st, done).
bool WritesTelemetry(EFlightFinishStep step)
{
    return step == EFlightFinishStep::Logbook || step == EFlightFinishStep::Telemetry ||
           step == EFlightFinishStep::Report;
}

void CarryOutStep(EFlightFinishStep step, TFlightState& st, TFinishedFlight& flight, const TFlightFinishTargets& to,
                  TFlightFinishProgress& done)
{
    const TFlightFinishPaths& paths = to.Paths;
    switch (step) {
    case EFlightFinishStep::Complete:
        CompleteFinishedFlight(flight);
        break;
    case EFlightFinishStep::Logbook: {
        // One line per flight, also when the sequence runs again after a failure.
        const std::string logbookPath = FlightLogbookPath(paths);
        UpkeepLogbookHeader(logbookPath);
        // Without a takeoff time the line is always appended. Otherwise the logbook is searched
        // for the flight key and the formatted takeoff time.
        if (!flight.FTakeoffTime ||
            !LogbookHoldsFlight(logbookPath, flight.FFlightMetricKey, FormatLocalDateTime(*flight.FTakeoffTime)))
            AppendLogbookLine(logbookPath, BuildLogbookLine(flight));
        break;
    }
    case EFlightFinishStep::Telemetry:
        WriteTelemetryFile(FlightTelemetryPath(flight, paths), FlightFinishTelemetry(st, done));
        break;
    case EFlightFinishStep::Report:
        // Without a generator the step is still marked done and no report is written.
        if (to.GenerateReport)
            to.GenerateReport(FinalReportPath(FlightTelemetryPath(flight, paths)), FinalReportTitle(flight),
                              FlightFinishTelemetry(st, done));
        break;
    case EFlightFinishStep::Summary:
        WriteFlightSummary(FlightSummaryPath(flight, paths), flight);
        break;
    case EFlightFinishStep::Announce: {
        // Touchdown marker, landing card, debrief panel, then the web service.
        const TFlightAnnouncement a = FlightAnnouncementOf(st, flight, to.NowTick);
        SendTouchdownMarker(to.Map, st.Touchdown);
        ShowLandingCard(st.Touchdown, flight.FSample, flight.FRunway, flight.FCrosswindKt, flight.FHeadingErrorDeg,
                        flight.FThresholdDistanceNm, a.Card, to.LandingCard, to.Map);
        SendPostFlightDebrief(to.Map, flight);
        // Marked before the service is told: the finish is never sent twice.
        FlightFinishStepDone(done, step);
        to.Service.FinishRemoteFlight(flight.FSample, a.Remote);
        // The return skips the marking at the end, which was done above.
        return;
    }
    case EFlightFinishStep::DeleteRecord:
        DeleteRequired(paths.ActiveStatePath);
        DeleteIgnoringErrors(paths.ActiveTelemetryPath);
        DeleteIgnoringErrors(paths.LiveReportPath);
        break;
    case EFlightFinishStep::End:
        EndFinishedFlight(st);
        break;
    // Done is never marked.
    case EFlightFinishStep::Done:
        return;
    }
    FlightFinishStepDone(done, step);
}

} // namespace

void RecordFinishedFlight(TFlightState& st, TFinishedFlight& flight, const TFlightFinishTargets& to,
                          TFlightFinishProgress& done)
{
    for (EFlightFinishStep step = NextFlightFinishStep(done); step != EFlightFinishStep::Done;
         step = NextFlightFinishStep(done)) {
        // Example: in the order Complete, Logbook, Telemetry, Report, Summary, the release first
        // happens before Summary.
        if (!WritesTelemetry(step) && step != EFlightFinishStep::Complete)
            ReleaseFlightFinishTelemetry(done);
        try {
            CarryOutStep(step, st, flight, to, done);
        } catch (...) {
            // The progress still stops before the failing step, so the next run starts there.
            if (WritesTelemetry(step))
                KeepFlightFinishTelemetry(st, done);
            throw;
        }
    }
    ReleaseFlightFinishTelemetry(done);
}

void RecordFinishedFlight(TFlightState& st, TFinishedFlight& flight, const TFlightFinishTargets& to)
{
    // A fresh progress record starts at the first step.
    TFlightFinishProgress progress;
    RecordFinishedFlight(st, flight, to, progress);
}

void ContinueFlightFinish(TFlightState& st, TFlightFinishJob& job, const TFlightFinishTargets& to)
{
    PrepareFlightFinishRun(st, job);
    RecordFinishedFlight(st, job.Flight, to, job.Progress);
}

} // namespace vantrel
