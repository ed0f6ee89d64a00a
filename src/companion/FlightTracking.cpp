#include "companion/FlightTracking.h"

#include "companion/ActiveFlightMapping.h"
#include "companion/FlightFinishRun.h"
#include "companion/FlightPanels.h"
#include "flight/FlightActivity.h"
#include "flight/FlightFinish.h"
#include "flight/FlightPhase.h"
#include "flight/Readiness.h"
#include "flight/TakeoffMetrics.h"
#include "flight/TelemetryFile.h"
#include "flight/TelemetryLiveReport.h"
#include "flight/TelemetryRecorder.h"
#include "flight/TransportClassification.h"
#include "map/MapCalls.h"
#include "platform/Environment.h"
#include "platform/TextFile.h"
#include "records/FlightFiles.h"
#include "reports/FlightReportGenerator.h"
#include "util/Elapsed.h"
#include "util/Errors.h"
#include "util/Strings.h"

#include <exception>
#include <utility>

namespace vantrel {

namespace {

// The route read while no route stage owns one.
const TRouteCacheState kNoRoute{};

// The sample the session's events are about: the last one, or an empty one while none came.
const TAircraftSample& SampleOf(TLastSample last)
{
    static const TAircraftSample kNoSample{};
    return last.HasData && last.Data ? *last.Data : kNoSample;
}

} // namespace

TFlightTracking::TFlightTracking(IShellView& view, IClock& clock, IMapPage& map, const TAirportDatabase& airports,
                                 bool backgroundWrites)
    : FView(view), FClock(clock), FPage(map), FAirports(airports), FRoute(&kNoRoute), FWriter(backgroundWrites)
{
    ResetFlightState(FState);
}

// ---------------------------------------------------------------------------------------------
// The sample chain

void TFlightTracking::BufferPendingTrackPoint(const TAircraftSample& sample)
{
    vantrel::BufferPendingTrackPoint(FTrack, sample);
}

void TFlightTracking::UpdateFlightKey(const TAircraftSample& sample, uint64_t now)
{
    try {
        FKeyTracker.UpdateFlightKey(sample, *FRoute, FTrack, now, *this);
    } catch (const std::exception& e) {
        FSaveFailures.Failed(ESavedFile::Track, e.what());
    }
}

void TFlightTracking::AppendTrackPoint(const TAircraftSample& sample, uint64_t now)
{
    if (AddTrackPoint(FTrack, sample) && TrackSaveDue(FTrack, now))
        PostTrackSave(FTrack, now);
}

void TFlightTracking::SaveTrack(TTrackState& track, uint64_t now)
{
    PostTrackSave(track, now);
}

void TFlightTracking::PostTrackSave(TTrackState& track, uint64_t now)
{
    TTrackWrite save;
    if (!PrepareTrackSave(track, now, save))
        return;
    // The save was counted as written; when it was not, the track is dirty again and its next save
    // writes it whole (the points stay in memory).
    const auto forget = [this, &track, key = save.Key] {
        if (track.FTrackFlightKey == key)
            ForgetTrackFile(track);
    };
    PostWrite(
        ESavedFile::Track,
        [save = std::move(save), forget]() -> std::function<void()> {
            if (WriteTrackSave(save) == ETrackWritten::Written)
                return {};
            return forget;
        },
        forget, true);
}

void TFlightTracking::PostWrite(ESavedFile file, TFileWriteQueue::TWrite write, std::function<void()> onFailure,
                                bool reportSuccess)
{
    TFileWriteQueue::TWrite job = std::move(write);
    if (reportSuccess) {
        job = [this, file, inner = std::move(job)]() -> std::function<void()> {
            return [this, file, then = inner()] {
                FSaveFailures.Succeeded(file);
                if (then)
                    then();
            };
        };
    }
    FWriter.Post(FClock.TickMs(), std::move(job),
                 [this, file, onFailure = std::move(onFailure)](const std::string& message) {
                     if (onFailure)
                         onFailure();
                     FSaveFailures.Failed(file, message);
                 });
    // Written at once when there is no writer thread: its outcome too.
    if (!FWriter.Background())
        FWriter.ApplyDone();
}

void TFlightTracking::FinishFileWrites()
{
    FWriter.Flush();
    FWriter.ApplyDone();
}

void TFlightTracking::ApplyFileWrites(uint64_t now)
{
    if (now > kFlightStateSaveIntervalMs)
        FWriter.WaitForPostedBefore(now - kFlightStateSaveIntervalMs);
    FWriter.ApplyDone();
}

void TFlightTracking::RunFlightActivity(const TAircraftSample& sample, uint64_t now)
{
    // A try at tick 0 counts as none: the next one is due at once.
    if (FFinishJob.Pending() &&
        (FFinishJob.LastTryTick == 0 || Elapsed(now, FFinishJob.LastTryTick, kFlightFinishRetryMs)))
        ContinueEndOfFlight(now, false);
    if (!FState.Activity.FAircraftReady) {
        CarryOut(ResumeRestoredFlightEarly(FState, sample, ActivityInputs(now, FClock.LocalNow())), sample);
    }
    if (CheckAircraftReady(FState.Activity, sample, now))
        FView.SetStatus(kStatusAircraftReady);
    if (!FState.Activity.FAircraftReady) {
        NoteFlightPhase(sample);
        return;
    }
    const TLocalDateTime localNow = FClock.LocalNow();
    TTakeoffInputs takeoff;
    takeoff.FWasOnGround = FState.Activity.FWasOnGround;
    takeoff.FFlightActive = IsFlightActive(FState.Activity);
    takeoff.NowTick = now;
    takeoff.LocalNow = localNow;
    const TTakeoffUpdateResult measured = UpdateTakeoffMetrics(FState.Takeoff, sample, takeoff);
    if (measured.AnalysisCompleted)
        ShowTakeoffAnalysis(FPage, FState.Takeoff);
    if (measured.SaveActiveFlightState)
        SaveActiveFlightState();
    const bool wasActive = IsFlightActive(FState.Activity);
    CarryOut(UpdateFlightActivity(FState, sample, ActivityInputs(now, localNow)), sample);
    if (!wasActive && IsFlightActive(FState.Activity))
        ++FCounters.FlightsStarted;
    KeepFinishedFlightRecords(now);
    NoteFlightPhase(sample);
}

void TFlightTracking::NoteFlightPhase(const TAircraftSample& sample)
{
    // Between flights too: the live position tells the aircraft's phase, not the last one of its flight.
    // A flight's own samples have it already.
    if (!IsFlightActive(FState.Activity))
        FState.Activity.FFlightPhase = ComputeFlightPhase(sample); // short texts: no allocation
}

void TFlightTracking::KeepFinishedFlightRecords(uint64_t now)
{
    TFinishedFlight& last = FFinishJob.Flight;
    if (FFinishJob.Held && last.FLanding.FTouchdownCount > 0 &&
        FState.Touchdown.FFigures.FTouchdownCount > last.FLanding.FTouchdownCount) {
        last.FLanding.FTouchdownCount = FState.Touchdown.FFigures.FTouchdownCount;
        FFinishJob.Progress.SummaryWritten = false;
        ContinueEndOfFlight(now, false);
    }
}

void TFlightTracking::ClassifyTransport(const TAircraftSample& sample)
{
    vantrel::ClassifyTransport(FState.Transport, sample);
    const std::optional<bool> warning =
        UpdateNoFreightWarning(FPage.Ready(), sample, FState.Transport,
                               TNoFreightWarningInputs{FState.Activity.FAircraftReady, IsFlightActive(FState.Activity)},
                               FState.Takeoff.FFreightWarningTakeoffOccurred, FNoFreightWarningSent);
    if (warning)
        FPage.SetNoFreightPreflightWarning(*warning);
}

void TFlightTracking::ExpireLandingCard(uint64_t now)
{
    vantrel::ExpireLandingCard(FState.Touchdown, FLandingCard, now);
}

// ---------------------------------------------------------------------------------------------
// Pump tick and session events

TFlightActivityInputs TFlightTracking::ActivityInputs(uint64_t now, const TLocalDateTime& localNow) const
{
    return {now,
            localNow,
            FTrack.FTrackFlightKey,
            FFlightMetricKey,
            FService->ReportingPossible(),
            FService->RemoteFlightId()};
}

void TFlightTracking::RunPauseCountdown(TLastSample last, bool connected)
{
    const bool abortedBefore = FState.Integrity.FPauseAbortTriggered;
    const TRemoteFlightRef remote{FService->ReportingPossible(), FService->RemoteFlightId()};
    CarryOut(vantrel::RunPauseCountdown(FState, last, connected, FClock.TickMs(), remote, !FFlightMetricKey.empty()),
             SampleOf(last));
    if (!abortedBefore && FState.Integrity.FPauseAbortTriggered)
        ++FCounters.Cancellations;
}

void TFlightTracking::HandlePauseState(uint32_t pauseFlags, bool paused, TLastSample last)
{
    CarryOut(vantrel::HandlePauseState(FState, pauseFlags, paused, last, FClock.TickMs()), SampleOf(last));
}

void TFlightTracking::HandleCrashState(uint32_t crashFlags, bool reset, TLastSample last)
{
    const bool before = FState.Integrity.FCrashFinishTriggered;
    CarryOut(vantrel::HandleCrashState(FState, crashFlags, reset, last, FClock.LocalNow(), !FFlightMetricKey.empty()),
             SampleOf(last));
    if (!before && FState.Integrity.FCrashFinishTriggered)
        ++FCounters.Crashes;
}

void TFlightTracking::HandleFlightIntegrity(const std::string& reason, float value, TLastSample last)
{
    CarryOut(vantrel::HandleFlightIntegrity(FState, reason, value, last), SampleOf(last));
}

void TFlightTracking::SessionLost(uint64_t now)
{
    // Written on the writer's thread like every save; the flight stays in memory meanwhile.
    SaveActiveFlightState();
    SaveTrack(FTrack, now);
}

// ---------------------------------------------------------------------------------------------
// What the flight tracking decided

void TFlightTracking::CarryOut(const TFlightEvents& events, const TAircraftSample& sample)
{
    for (const TFlightEffect& e : events) {
        switch (e.Kind) {
        case EFlightEffect::LoadRecord:
            LoadActiveFlightState(FTrack.FTrackFlightKey);
            break;
        case EFlightEffect::SetCaption:
            SetCaption(events.Text(e));
            break;
        case EFlightEffect::ShowStatus:
            if (e.HasColour)
                FView.SetStatus(events.Text(e), e.Colour);
            else
                FView.SetStatus(events.Text(e));
            break;
        case EFlightEffect::DeleteFlightFiles:
            DeleteFlightFiles();
            break;
        case EFlightEffect::DeleteLiveFiles:
            // After the writes already posted, so that none of them brings a deleted file back.
            FState.Telemetry.FLiveWriterKey.clear();
            PostWrite(
                ESavedFile::LiveFiles,
                [this, key = FFlightMetricKey]() -> std::function<void()> {
                    FLiveWriter.Forget();
                    vantrel::DeleteLiveFiles(key);
                    return {};
                },
                {}, false);
            break;
        case EFlightEffect::DiscardTrack:
            FinishFileWrites();
            DiscardTrackForPauseAbort(FTrack);
            break;
        case EFlightEffect::ResetMapPanels:
            if (FPage.Ready()) {
                FPage.ResetTransientFlightPanels();
                FNoFreightWarningSent.reset(); // the reset hides the warning
            }
            break;
        case EFlightEffect::SaveRecord:
            SaveActiveFlightState();
            break;
        case EFlightEffect::StartRemoteFlight:
            FService->StartRemoteFlight(sample);
            break;
        case EFlightEffect::DropRemoteFlight:
            FService->DropRemoteFlight();
            break;
        case EFlightEffect::AllowRemoteStart:
            FService->AllowRemoteStart();
            break;
        case EFlightEffect::RecordTelemetryLine:
            RecordTelemetryLine(sample);
            break;
        case EFlightEffect::AbortRemoteFlight:
            FService->AbortFlightAsync(e.RemoteFlightId, e.Text ? e.Text : kPauseAbortReason);
            break;
        case EFlightEffect::FinishCrashedFlight:
            FService->FinishRemoteFlight(sample, events.CrashFinish);
            break;
        case EFlightEffect::FinishLandedFlight:
            RunEndOfFlight(sample, e.RateFpm, !e.TouchdownNotMeasured);
            break;
        }
    }
}

void TFlightTracking::RunEndOfFlight(const TAircraftSample& sample, double rateFpm, bool touchdownMeasured)
{
    const uint64_t nowTick = FClock.TickMs();
    // The end-of-flight files are written and the recovery files deleted here: every earlier write
    // first.
    FinishFileWrites();
    try {
        TTouchdownContext ctx;
        ctx.TouchdownMeasured = touchdownMeasured;
        ctx.FlightMetricKey = FFlightMetricKey;
        ctx.FCurrentEfbDeparture = FRoute->FCurrentEfbDeparture;
        ctx.FCurrentEfbDestination = FRoute->FCurrentEfbDestination;
        ctx.AirportDB = &FAirports;
        ctx.Now = FClock.LocalNow();
        // The previous flight's records, complete or not, give way: this flight is the one held now.
        TFinishedFlight flight = EvaluateFinishedFlight(FState, sample, rateFpm, ctx);
        FFinishJob = TFlightFinishJob{};
        FFinishJob.Flight = std::move(flight);
        FFinishJob.Held = true;
    } catch (const std::exception& e) {
        const TFlightFinishFailure failure = FlightFinishFailure(e);
        FView.SetStatus(failure.Status, kColourLandingFinalizeError);
        LogLandingFinalizeError(failure.Kind, failure.Message);
        return;
    }
    ContinueEndOfFlight(nowTick, true);
}

void TFlightTracking::ContinueEndOfFlight(uint64_t now, bool showFailure)
{
    // Its files are written and the recovery files deleted here: every earlier write first.
    FinishFileWrites();
    FFinishJob.LastTryTick = now;
    try {
        // Found once the data folder can be reached: a folder in the way at the touchdown is retried too.
        if (FFinishJob.Paths.FlightsFolder.empty())
            FFinishJob.Paths = FlightFinishPathsFor(FFinishJob.Flight.FFlightMetricKey);
        // The writer is idle here (see above): its live page's figures serve the final report when they
        // were read from the same lines, so a long flight's chart values are not read a second time.
        const auto writeReport = [this](const std::string& path, const std::string& title,
                                        const TTelemetryLines& lines) {
            if (!FLiveWriter.WriteFinalPage(path, title, lines))
                GenerateFlightReportFromLines(path, title, lines, false);
        };
        const TFlightFinishTargets to{FFinishJob.Paths, FPage, FLandingCard, *FService, now, writeReport};
        ContinueFlightFinish(FState, FFinishJob, to);
        if (!FFinishJob.Counted) {
            FFinishJob.Counted = true;
            ++FCounters.FlightsFinished;
        }
    } catch (const std::exception& e) {
        // The flight stays where the sequence stopped; the next period takes it up from the failed step.
        if (!showFailure)
            return;
        const TFlightFinishFailure failure = FlightFinishFailure(e);
        FView.SetStatus(failure.Status, kColourLandingFinalizeError);
        LogLandingFinalizeError(failure.Kind, failure.Message);
    }
}

void TFlightTracking::LogLandingFinalizeError(std::string_view kind, std::string_view message)
{
    try {
        const std::string path = LandingFinalizeErrorLogPath();
        std::string line = FileExists(path) ? std::string() : std::string("\xEF\xBB\xBF");
        line += FormatLocalDateTime(FClock.LocalNow());
        line += " | ";
        line += kind;
        line += ": ";
        line += message;
        line += "\r\n";
        AppendToFile(path, line);
    } catch (const std::exception&) {
        // The status line already shows the error.
    }
}

void TFlightTracking::SetCaption(std::string_view caption)
{
    if (FCaption == caption)
        return;
    FCaption.assign(caption);
    FView.SetCaption(caption);
}

void TFlightTracking::LoadActiveFlightState(const std::string& key)
{
    // The files of the key are read here (the track's right after): what was posted is on disk first.
    FinishFileWrites();
    FFlightMetricKey = key;
    ResetFlightState(FState);
    FService->RestoreRemoteFlight(0);
    FFlightMetricKey = key;
    TActiveFlightRecord record;
    // The record fills in what the route held lacks; the route stage takes the route so completed.
    TRouteCacheState route = *FRoute;
    bool routeTaken = false;
    try {
        const EActiveRecordRead read = LoadActiveFlightRecord(key, record, route, FState.Telemetry.FFlightTelemetry);
        TakeRecordRoute(route);
        routeTaken = true;
        if (read == EActiveRecordRead::Loaded) {
            ApplyActiveFlightRecord(FState, record);
            FService->RestoreRemoteFlight(record.FRemoteFlightId);
        }
    } catch (const std::exception& e) {
        if (!routeTaken)
            TakeRecordRoute(route);
        // No folder to read from: the flight starts fresh, in memory.
        FSaveFailures.Failed(ESavedFile::Record, e.what());
    }
}

void TFlightTracking::SaveActiveFlightState()
{
    if (!ShouldSaveActiveFlightState(FFlightMetricKey, IsFlightActive(FState.Activity)))
        return;
    FillActiveFlightRecord(FRecordBuffer, FState, FService->RemoteFlightId(), *FRoute, FFlightMetricKey);
    FRecordBuffer.FSavedTime = FClock.LocalNow();
    // Counted as saved now: a failure is tried again at the next periodic save, not on every sample.
    FState.Activity.FLastFlightStateSaveTick = FClock.TickMs();
    PostWrite(
        ESavedFile::Record,
        [record = FRecordBuffer]() -> std::function<void()> {
            uint64_t savedTick = 0;
            vantrel::SaveActiveFlightState(record, 0, savedTick);
            return {};
        },
        {}, true);
}

void TFlightTracking::DeleteFlightFiles()
{
    // After the writes already posted, so that none of them brings a deleted file back.
    FState.Telemetry.FLiveWriterKey.clear();
    PostWrite(
        ESavedFile::Record,
        [this, key = FFlightMetricKey]() -> std::function<void()> {
            FLiveWriter.Forget();
            try {
                DeleteFileIfPresent(ActiveStatePath(key));
            } catch (const std::exception&) {
                // A folder that cannot be reached holds no file to delete.
            }
            vantrel::DeleteLiveFiles(key);
            return {};
        },
        {}, false);
}

void TFlightTracking::DeleteTrack(uint64_t now)
{
    FinishFileWrites();
    try {
        vantrel::DeleteTrack(FTrack, now);
    } catch (const EVantrelError& e) {
        FView.SetStatus(std::string("Suppression tracé impossible : ") + e.what());
        return;
    }
    SendAircraftTrack();
    FView.SetStatus("Tracé réel supprimé");
}

std::string TFlightTracking::RefreshLiveReportNow(TLastSample last)
{
    if (!IsFlightActive(FState.Activity) || !last.HasData || FFlightMetricKey.empty())
        return {};
    RefreshLiveReportFor(*last.Data);
    // The pilot opens the page now: it must be on disk.
    FinishFileWrites();
    return LiveReportPath(FFlightMetricKey);
}

void TFlightTracking::RecordTelemetryLine(const TAircraftSample& sample)
{
    if (!vantrel::RecordTelemetryLine(FState.Telemetry, FClock.TickMs(), FClock, FState.Activity.FFlightPhase, sample))
        return;
    RefreshLiveReportFor(sample);
}

void TFlightTracking::RefreshLiveReportFor(const TAircraftSample& sample)
{
    if (!IsFlightActive(FState.Activity) || FFlightMetricKey.empty())
        return;
    TTelemetryState& t = FState.Telemetry;
    // Only the lines added since the last refresh go to the writer, unless it has to write the whole text
    // (first refresh, list replaced, file not as it left it).
    std::string added;
    const bool whole = TakeLiveTelemetryAdded(t, t.FLiveWriterKey != FFlightMetricKey, added);
    t.FLiveWriterKey = FFlightMetricKey;
    const auto resend = [this, key = FFlightMetricKey] {
        if (FState.Telemetry.FLiveWriterKey == key)
            FState.Telemetry.FLiveWriterKey.clear();
    };
    PostWrite(
        ESavedFile::LiveFiles,
        [this, key = FFlightMetricKey, added = std::move(added), whole, resend]() -> std::function<void()> {
            if (FLiveWriter.AddTelemetry(key, ActiveTelemetryPath(key), added, whole))
                return {};
            return resend;
        },
        resend, false);
    // The page is built when the writer has nothing else to do: a slow page never holds up the files.
    FWriter.PostIdle(
        [this, key = FFlightMetricKey,
         title = LiveReportTitle(sample, FRoute->FCurrentEfbDeparture,
                                 FRoute->FCurrentEfbDestination)]() -> std::function<void()> {
            FLiveWriter.WritePage(key, LiveReportPath(key), title);
            return {};
        },
        [this](const std::string& message) { FSaveFailures.Failed(ESavedFile::LiveFiles, message); });
    if (!FWriter.Background())
        FWriter.ApplyDone();
}

void TFlightTracking::SendEfbRoute(const std::string&)
{
    // The key switch hands the route held: its owner draws it.
    if (FRouteOwner)
        FRouteOwner->ShowEfbRoute();
}

void TFlightTracking::SetRouteOwner(IRouteOwner* owner, const TRouteCacheState* route)
{
    FRouteOwner = owner;
    FRoute = route ? route : &kNoRoute;
}

void TFlightTracking::TakeRecordRoute(const TRouteCacheState& route)
{
    if (FRouteOwner)
        FRouteOwner->TakeRoute(route);
}

void TFlightTracking::RouteChanged(uint64_t now)
{
    try {
        ResetTrackForRouteChange(FTrack, now);
    } catch (const std::exception& e) {
        FView.SetStatus(std::string("Tracé non sauvegardé : ") + e.what());
        return;
    }
    SendAircraftTrack();
}

void TFlightTracking::SendAircraftTrack()
{
    FPage.SetAircraftTrack(FTrack.FTrackPoints);
}

// ---------------------------------------------------------------------------------------------
// Shutdown

void TFlightTracking::SaveFlightFiles()
{
    FSaveFailures.StopShowing();
    FinishFileWrites();
    if (FFinishJob.Pending())
        ContinueEndOfFlight(FClock.TickMs(), false);
    try {
        SaveActiveFlightState();
    } catch (const std::exception&) {
        // The record could not even be posted: the one written at its last period stays on disk for the
        // next start, and the track is still saved below.
    }
    SaveTrack(FTrack, FClock.TickMs());
    FinishFileWrites();
}

} // namespace vantrel
