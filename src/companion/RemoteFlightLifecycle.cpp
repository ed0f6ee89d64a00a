/*
 * Keeps the service's record of the current flight in step with the local flight: it is opened,
 * its route updated, then closed or aborted. Only one start or finish request is on the worker at
 * a time. StartRemoteFlight and FinishRemoteFlight send at once, or join FWaiting while Busy. Each
 * answer clears FOnItsWay, is applied only if the flight identity captured when it was asked still
 * matches, and then SendNextWaiting goes on with the queue. FLastStartFlight and FLastStartId let
 * a finish asked before its start answered close the id that answer gave. The window caption shows
 * web tracking only while reporting is possible and a service id is held.
 */
#include "companion/RemoteFlightLifecycle.h"

#include "flight/FlightActivity.h"
#include "platform/TextFile.h"
#include "records/FlightFiles.h"
#include "service/ServiceDocuments.h"
#include "util/Strings.h"

#include <exception>
#include <utility>

namespace vantrel {

namespace {

// Line ending used in the dialog text and the error log.
constexpr char kCrLf[] = "\r\n";

// The service's identifier in a finish document comes first, as the document's builder puts it.
TJson WithFlightId(const TJson& document, int64_t flightId)
{
    // flight_id is inserted before the other keys are copied, and any flight_id already in the
    // document is skipped, so the given id wins.
    TJson d = TJson::object();
    d["flight_id"] = flightId;
    for (auto it = document.begin(); it != document.end(); ++it)
        if (it.key() != "flight_id")
            d[it.key()] = it.value();
    return d;
}

bool SameLocalTime(const TLocalDateTime& a, const TLocalDateTime& b)
{
    // Equal only when both the wall-clock milliseconds and the UTC offset match, so the same
    // instant seen at two offsets counts as different.
    return WallClockMs(a) == WallClockMs(b) && a.UtcOffsetMinutes == b.UtcOffsetMinutes;
}

} // namespace

bool TRemoteFlightLifecycle::TFlightIdentity::operator==(const TFlightIdentity& o) const
{
    // With no takeoff time on either side the keys alone decide; if only one side has a takeoff
    // time, the identities differ.
    if (Key != o.Key || TakeoffTime.has_value() != o.TakeoffTime.has_value())
        return false;
    return !TakeoffTime || SameLocalTime(*TakeoffTime, *o.TakeoffTime);
}

TRemoteFlightLifecycle::TRemoteFlightLifecycle(TVantrelAccount& account, TFlightTracking& tracking, IShellView& view,
                                               TResultQueue& results, IClock& clock)
    : FAccount(account), FTracking(tracking), FView(view), FClock(clock), FStandalone(account.Transport()),
      FRequests(EJobOrder::Serial, &results)
{}

bool TRemoteFlightLifecycle::ReportingPossible() const
{
    return FAccountValidated && FAccount.IsAuthenticated();
}

void TRemoteFlightLifecycle::RestoreRemoteFlight(int64_t flightId)
{
    // Every field is reset, the closed mark and pending flags included, before the restored id is
    // set.
    FFlight = TRemoteFlightState{};
    FFlight.FRemoteFlightId = flightId;
}

// The closed mark stays: it belongs to the flight in progress, which a new or resumed flight clears.
void TRemoteFlightLifecycle::DropRemoteFlight()
{
    FFlight.FRemoteFlightId = 0;
    FFlight.FRemoteFlightStartPending = false;
    FFlight.FRemoteFlightStartErrorShown = false;
    FFlight.FLastRemotePlanJson.clear();
}

TRemoteFlightLifecycle::TFlightIdentity TRemoteFlightLifecycle::CurrentFlight() const
{
    return {FTracking.FlightMetricKey(), FTracking.State().Activity.FTakeoffTime};
}

// ---------------------------------------------------------------------------------------------
// Opening

void TRemoteFlightLifecycle::StartRemoteFlight(const TAircraftSample& sample)
{
    if (!ReportingPossible())
        return;
    // Queued with the identity as it is now; SendStart checks every condition again when it is
    // dequeued.
    if (Busy()) {
        // Decided once the request on its way has been answered, on the state as it then stands.
        TWaitingRequest start;
        start.Sample = sample;
        start.Flight = CurrentFlight();
        FWaiting.push_back(std::move(start));
        return;
    }
    SendStart(sample);
}

void TRemoteFlightLifecycle::SendStart(const TAircraftSample& sample)
{
    // No second start is sent while a service id is held, a start is pending, or the service has
    // already closed this flight.
    if (!ReportingPossible() || FFlight.FRemoteFlightId > 0 || FFlight.FRemoteFlightStartPending ||
        FFlight.FRemoteFlightClosedForCurrentFlight)
        return;
    const TRouteCacheState& route = FTracking.Route();
    // A flight without an EFB route is not opened on the service.
    if (IsBlankText(route.FLastEfbRouteJson))
        return;
    if (RouteDeparture(route, sample).empty() || RouteDestination(route, sample).empty())
        return;
    // The plan sent becomes FLastRemotePlanJson only if the service accepts it for the same
    // flight, so UpdateRemoteFlightPlan compares later routes against what the service actually
    // received.
    std::string planCopy = route.FLastEfbRouteJson;
    const TFlightDocumentSource source{FTracking.State(), route, FTracking.FlightMetricKey(), FFlight.FRemoteFlightId};
    std::string payload = WriteCompactJson(BuildFlightStartDocument(sample, source));
    FFlight.FRemoteFlightStartPending = true;
    // The worker job captures the transport, target and payload by value and reads no member; it
    // returns a closure that the results queue runs on this thread.
    RunOnWorker([this, transport = FAccount.Transport(), target = FAccount.Target(), payload = std::move(payload),
                 flight = CurrentFlight(), planCopy = std::move(planCopy)]() mutable -> std::function<void()> {
        TFlightStartResult result = RunFlightStart(*transport, target, payload);
        return [this, flight = std::move(flight), planCopy = std::move(planCopy),
                result = std::move(result)]() mutable { ApplyStartAnswer(flight, planCopy, std::move(result)); };
    });
}

void TRemoteFlightLifecycle::ApplyStartAnswer(const TFlightIdentity& flight, const std::string& planCopy,
                                              TFlightStartResult result)
{
    FOnItsWay = false;
    // An answer that reports success with a non-positive id counts as a refusal.
    const bool success = result.Success && result.FlightId > 0;
    const bool sameFlight = flight == CurrentFlight();
    // Recorded even on refusal, with id 0, so a waiting finish never takes an older start's id.
    FLastStartFlight = flight;
    FLastStartId = success ? result.FlightId : 0;
    // Only one start is ever on its way: the flag is this one's, whichever flight now holds it.
    FFlight.FRemoteFlightStartPending = false;
    if (sameFlight) {
        if (success) {
            FFlight.FRemoteFlightId = result.FlightId;
            FFlight.FLastRemotePlanJson = planCopy;
            FFlight.FRemoteFlightStartErrorShown = false;
            FTracking.SaveActiveFlightMetrics();
            FView.SetStatus("VOL SUR SUIVI WEB ACTIF - #" + std::to_string(result.FlightId), kColourServiceOk);
            ApplyCaptionRule();
        } else {
            FView.SetStatus("SUIVI WEB NON ACTIF : " + result.Message, kColourServiceRefused);
            // std::exchange returns the previous value, so the dialog appears only for the first
            // refusal of a flight; the status line is updated on every refusal.
            if (!std::exchange(FFlight.FRemoteFlightStartErrorShown, true)) {
                FView.ShowMessage("ATTENTION : LE SERVEUR WEB N'A PAS VALIDE LE DECOLLAGE." + std::string(kCrLf) +
                                  result.Message);
            }
        }
    } else if (success && !HasWaitingFinishFor(flight)) {
        // The flight went away while its start was on its way and nothing will close it: it is aborted.
        const bool paused = FTracking.State().Integrity.FPauseAbortTriggered;
        // A flight cancelled by a long pause is aborted with its own reason; any other vanished
        // flight gets kFlightDiscardedReason.
        FAccount.AbortFlightAsync(result.FlightId, paused ? "SIM_PAUSE_20M" : kFlightDiscardedReason);
    }
    // The queue goes on after every start answer, whether or not it was applied.
    SendNextWaiting();
}

// ---------------------------------------------------------------------------------------------
// Route

void TRemoteFlightLifecycle::RouteStoredInFlight(const TAircraftSample& sample)
{
    // Only authentication is checked here; both callees check ReportingPossible themselves.
    if (!FAccount.IsAuthenticated())
        return;
    if (FFlight.FRemoteFlightId < 1)
        StartRemoteFlight(sample);
    else
        UpdateRemoteFlightPlan();
}

void TRemoteFlightLifecycle::UpdateRemoteFlightPlan()
{
    const std::string& plan = FTracking.Route().FLastEfbRouteJson;
    // The comparison ignores ASCII case, so a plan that differs only in letter case is not sent
    // again.
    if (!ReportingPossible() || FFlight.FRemoteFlightId <= 0 || IsBlankText(plan) ||
        LowerAscii(plan) == LowerAscii(FFlight.FLastRemotePlanJson))
        return;
    // Stored before the asynchronous call, so repeated calls with the same plan are not sent again
    // whatever the service answers.
    FFlight.FLastRemotePlanJson = plan;
    FAccount.UpdateFlightPlanAsync(FFlight.FRemoteFlightId, plan);
}

// ---------------------------------------------------------------------------------------------
// Closing

void TRemoteFlightLifecycle::FinishRemoteFlight(const TAircraftSample& sample, const TRemoteFinishArgs& args)
{
    if (!ReportingPossible())
        return;
    TWaitingRequest finish;
    finish.IsFinish = true;
    finish.Flight = CurrentFlight();
    // 0 while the flight's start is still on its way; SendFinish then looks at the last start
    // answered.
    finish.FlightId = FFlight.FRemoteFlightId;
    // Built now, from the flight as it ends; the id is added when the start on its way answers.
    const TFlightDocumentSource source{FTracking.State(), FTracking.Route(), FTracking.FlightMetricKey(),
                                       FFlight.FRemoteFlightId};
    finish.FinishDocument = BuildFlightFinishDocument(sample, source, args);
    if (Busy()) {
        FWaiting.push_back(std::move(finish));
        return;
    }
    SendFinish(std::move(finish));
}

void TRemoteFlightLifecycle::SendFinish(TWaitingRequest finish)
{
    int64_t flightId = finish.FlightId;
    // Example: a finish asked for flight K before K's start answered has id 0; the start then
    // answers 42, so FLastStartId is 42 with K as FLastStartFlight, and the finish closes 42.
    if (flightId <= 0 && FLastStartId > 0 && FLastStartFlight == finish.Flight)
        flightId = FLastStartId;
    // flight_id is added only when the id came from the last start answered; a document built with
    // a known id is sent as built, and one with no id at all goes without flight_id.
    std::string payload = WriteCompactJson(
        flightId > 0 && finish.FlightId <= 0 ? WithFlightId(finish.FinishDocument, flightId) : finish.FinishDocument);
    // Without a session the finish is refused locally and nothing is posted, so FOnItsWay stays
    // clear and SendNextWaiting can go on to the next request.
    if (!FAccount.IsAuthenticated()) {
        ApplyFinishAnswer(finish.Flight, flightId, {false, "Compte Vantrel non authentifié."});
        return;
    }
    RunOnWorker([this, transport = FAccount.Transport(), target = FAccount.Target(), payload = std::move(payload),
                 flight = std::move(finish.Flight), flightId]() mutable -> std::function<void()> {
        TFlightFinishResult result = RunFlightFinish(*transport, target, payload);
        return [this, flight = std::move(flight), flightId, result = std::move(result)]() mutable {
            // Cleared before the answer is applied, so SendNextWaiting can post the next waiting
            // request.
            FOnItsWay = false;
            ApplyFinishAnswer(flight, flightId, std::move(result));
            SendNextWaiting();
        };
    });
}

void TRemoteFlightLifecycle::ApplyFinishAnswer(const TFlightIdentity& flight, int64_t flightId,
                                               TFlightFinishResult result)
{
    // A refusal leaves the service id and the caption as they are; it only sets the status and
    // writes the log.
    if (!result.Success) {
        FView.SetStatus("ATTERRISSAGE WEB NON VALIDE - VOL #" + std::to_string(flightId), kColourServiceRefused);
        LogFinishError(flightId, result.Message);
        return;
    }
    const bool sameFlight = flight == CurrentFlight();
    // A flight that took off again before this answer came keeps its own state, but not the closed id.
    if (sameFlight || (flightId > 0 && FFlight.FRemoteFlightId == flightId))
        DropRemoteFlight();
    if (sameFlight)
        FFlight.FRemoteFlightClosedForCurrentFlight = true;
    const std::string upper = UpperAscii(result.Message);
    // rfind with position 0 tests whether the upper-cased message starts with the word.
    if (upper.rfind("CRASH", 0) == 0)
        FView.SetStatus("CRASH - VOL TERMINÉ", kColourServiceCrash);
    else if (upper.rfind("DÉROUTEMENT", 0) == 0)
        FView.SetStatus(result.Message, kColourServiceDiverted);
    else if (upper.find("HORS AÉROPORT") != std::string::npos)
        FView.SetStatus(result.Message, kColourServiceRefused);
    else
        FView.SetStatus("ATTERRISSAGE VALIDÉ · " + result.Message, kColourServiceOk);
    ApplyCaptionRule();
}

void TRemoteFlightLifecycle::LogFinishError(int64_t flightId, const std::string& message)
{
    // Any std::exception raised while formatting or appending is swallowed.
    try {
        // Each entry: local time and flight id, then the message, then a line of 72 dashes, every
        // line ending in CRLF.
        std::string entry = FormatLocalDateTime(FClock.LocalNow()) + " | Flight ID=" + std::to_string(flightId) + kCrLf;
        entry += message;
        entry += kCrLf;
        entry.append(72, '-');
        entry += kCrLf;
        AppendToFile(FlightFinishErrorLogPath(), entry);
    } catch (const std::exception&) {
        // The status line already shows the refusal.
    }
}

// ---------------------------------------------------------------------------------------------
// Abort and the reports

void TRemoteFlightLifecycle::AbortFlightAsync(int64_t flightId, std::string_view reason)
{
    if (ReportingPossible())
        FAccount.AbortFlightAsync(flightId, std::string(reason));
}

void TRemoteFlightLifecycle::SendConnectionReports(const TAircraftSample& sample)
{
    // The standalone report is sent whatever the account state; only the account ping depends on
    // ReportingPossible.
    TStandaloneReport report;
    report.AircraftTitle = CleanAircraftTitle(sample.Title());
    report.Latitude = sample.Latitude;
    report.Longitude = sample.Longitude;
    report.AltitudeFt = sample.Altitude;
    report.GroundSpeedKt = sample.GroundSpeed;
    FStandalone.SendConnectionAsync(FAccount.StandaloneReportUrl(), report);
    SendConnectionPing(sample);
}

void TRemoteFlightLifecycle::SendConnectionPing(const TAircraftSample& sample)
{
    if (ReportingPossible())
        FAccount.SendConnectionAsync(WriteCompactJson(BuildConnectionDocument(sample)));
}

void TRemoteFlightLifecycle::SendLivePosition(const TAircraftSample& sample)
{
    if (!ReportingPossible() || !LivePositionSendable(sample))
        return;
    FAccount.SendLivePositionAsync(
        WriteCompactJson(BuildLivePositionDocument(sample, FTracking.State(), FTracking.Route())));
}

// ---------------------------------------------------------------------------------------------
// The worker and the requests waiting for it

bool TRemoteFlightLifecycle::HasWaitingFinishFor(const TFlightIdentity& flight) const
{
    for (const TWaitingRequest& w : FWaiting)
        if (w.IsFinish && w.Flight == flight)
            return true;
    return false;
}

void TRemoteFlightLifecycle::SendNextWaiting()
{
    // SendStart may return without posting, and an unauthenticated finish is answered at once, so
    // the loop keeps dequeuing until a request is actually on the worker or the queue is empty.
    while (!FOnItsWay && !FWaiting.empty()) {
        TWaitingRequest next = std::move(FWaiting.front());
        FWaiting.pop_front();
        if (next.IsFinish)
            SendFinish(std::move(next));
        else
            SendStart(next.Sample);
    }
}

void TRemoteFlightLifecycle::RunOnWorker(TExecutor::TJob request)
{
    // One is on its way at a time: the previous one has answered already.
    FOnItsWay = true;
    FRequests.Post(std::move(request));
}

void TRemoteFlightLifecycle::ApplyCaptionRule()
{
    // Called after a start is accepted and after a finish is accepted.
    FTracking.ApplyCaption(ReportingPossible() && FFlight.FRemoteFlightId > 0 ? kCaptionWebTracked : kCaptionPlain);
}

} // namespace vantrel
