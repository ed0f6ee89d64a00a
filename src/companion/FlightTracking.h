#pragma once
// The flight tracking stage: the per-flight state, the flight identity (key tracker and active-flight
// record), the flown track, the telemetry, the integrity watch and the one end-of-flight sequence. The
// route is the route stage's: read here, changed by asking its owner. The state machine and the integrity watch decide
// and return what happened; this stage carries it out on the window, the map, the files and the web service.

#include "companion/RouteOwner.h"
#include "companion/SaveFailureNotice.h"
#include "companion/ShellView.h"
#include "flight/FlightActivity.h"
#include "flight/FlightEvents.h"
#include "flight/FlightFinish.h"
#include "flight/FlightService.h"
#include "flight/FlightState.h"
#include "flight/Integrity.h"
#include "flight/LandingCard.h"
#include "flight/TelemetryLiveWriter.h"
#include "map/MapPage.h"
#include "map/MapPageCalls.h"
#include "navdata/AirportDatabase.h"
#include "platform/Clock.h"
#include "records/ActiveFlightRecord.h"
#include "records/FileWriteQueue.h"
#include "records/FlightKeySwitch.h"
#include "records/RouteCache.h"
#include "records/TrackRecorder.h"
#include "reports/LiveFlightReport.h"
#include "sim/AircraftSample.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vantrel {

// What happened to flights since start, for the headless runner's summary.
struct TFlightCounters {
    int FlightsStarted = 0;  // flights that became active (new or resumed)
    int FlightsFinished = 0; // end-of-flight sequences that completed
    int Crashes = 0;
    int Cancellations = 0; // pause cancellations
};

class TFlightTracking final : private IFlightKeySwitchSteps {
public:
    // backgroundWrites: the flight files are written on a thread of their own (the window and the
    // headless runner); otherwise at once, on this thread.
    TFlightTracking(IShellView& view, IClock& clock, IMapPage& map, const TAirportDatabase& airports,
                    bool backgroundWrites = false);

    // The owner of the route (the route stage) and its route, read here; unset, no route is held.
    void SetRouteOwner(IRouteOwner* owner, const TRouteCacheState* route);

    // The sample chain's steps, in the order the orchestrator runs them.
    void BufferPendingTrackPoint(const TAircraftSample& sample);
    void UpdateFlightKey(const TAircraftSample& sample, uint64_t now);
    void AppendTrackPoint(const TAircraftSample& sample, uint64_t now);
    // Readiness, then the takeoff measurement and the flight activity state machine.
    void RunFlightActivity(const TAircraftSample& sample, uint64_t now);
    // Passengers and freight, and the freight pre-flight warning on the map.
    void ClassifyTransport(const TAircraftSample& sample);
    void ExpireLandingCard(uint64_t now);

    // Pump tick: the in-flight pause countdown.
    void RunPauseCountdown(TLastSample last, bool connected);
    // Pump tick: what the file writes left to do here (failures to show), once every write older than a
    // save period has reached the disk.
    void ApplyFileWrites(uint64_t now);

    // Session events.
    void HandlePauseState(uint32_t pauseFlags, bool paused, TLastSample last);
    void HandleCrashState(uint32_t crashFlags, bool reset, TLastSample last);
    void HandleFlightIntegrity(const std::string& reason, float value, TLastSample last);
    // The flight survives a lost session: its record and its track go to disk.
    void SessionLost(uint64_t now);

    // Map load completion.
    void SendAircraftTrack() override;
    // A reloaded page shows no freight warning until it is told again.
    void PageReloaded() { FNoFreightWarningSent.reset(); }
    // The sidebar's track deletion, once the pilot confirmed: file and points go, the map shows the
    // empty track, the status line tells.
    void DeleteTrack(uint64_t now);
    // The live report of the flight in progress, brought up to date; empty when no flight is active.
    std::string RefreshLiveReportNow(TLastSample last);

    // What the route stage asks of the flight: the track of a route that changed airports, and the
    // flight record.
    void RouteChanged(uint64_t now);
    void SaveActiveFlightMetrics() { SaveActiveFlightState(); }

    // Shutdown (after the window's controls stop): the record and the track, so that the flight resumes
    // at the next start. Write failures cannot be shown any more.
    void SaveFlightFiles();

    const TFlightState& State() const { return FState; }
    const TTrackState& Track() const { return FTrack; }
    const TRouteCacheState& Route() const { return *FRoute; }
    const std::string& FlightMetricKey() const { return FFlightMetricKey; }
    const TFlightCounters& Counters() const { return FCounters; }

    // Set before the first flight: the service flight lives with the service, so a service set later
    // starts without one.
    void SetFlightService(IFlightService* service) { FService = service ? service : &FNoAccount; }
    // The caption the remote flight lifecycle sets.
    void ApplyCaption(std::string_view caption) { SetCaption(caption); }
    IFlightService& Service() { return *FService; }
    void SetLandingCardView(ILandingCardView* card) { FLandingCard = card; }

private:
    // What the state machine reads of the program for the sample of `now`.
    TFlightActivityInputs ActivityInputs(uint64_t now, const TLocalDateTime& localNow) const;
    // What the state machine and the integrity watch returned, carried out in order. `sample` is the
    // sample the events are about.
    void CarryOut(const TFlightEvents& events, const TAircraftSample& sample);
    // The end-of-flight sequence, with its error shown and logged; the flight then stays where the
    // sequence stopped, and the finish flag stays set so it is not run again.
    void RunEndOfFlight(const TAircraftSample& sample, double rateFpm, bool touchdownMeasured);
    // The held flight's sequence run again from where it stopped; only the first failure is shown.
    void ContinueEndOfFlight(uint64_t now, bool showFailure);
    // Every sample: a sequence a write failure stopped is tried again at its period, and a bounce of the
    // last landing writes its summary again with the new count of touchdowns.
    void KeepFinishedFlightRecords(uint64_t now);
    // Every sample, flight or not: the phase of the aircraft as the sample shows it.
    void NoteFlightPhase(const TAircraftSample& sample);
    void LogLandingFinalizeError(std::string_view kind, std::string_view message);

    void SetCaption(std::string_view caption);
    void LoadActiveFlightState(const std::string& key) override;
    void SaveActiveFlightState() override;
    void DeleteFlightFiles();
    void RecordTelemetryLine(const TAircraftSample& sample);
    void RefreshLiveReportFor(const TAircraftSample& sample);
    void SendEfbRoute(const std::string& routeJson) override;
    void TakeRecordRoute(const TRouteCacheState& route);
    // The track of the flight being left at a key switch; a failure is reported, never raised.
    void SaveTrack(TTrackState& track, uint64_t now) override;
    // Posts a file write; a failure is shown and logged as a save failure after onFailure ran, a success
    // counts as a save that went through when reportSuccess.
    void PostWrite(ESavedFile file, TFileWriteQueue::TWrite write, std::function<void()> onFailure, bool reportSuccess);
    // Waits until every posted write is on disk and takes what they left to do, before the files are
    // read or changed on this thread.
    void FinishFileWrites();
    void PostTrackSave(TTrackState& track, uint64_t now);

    IShellView& FView;
    IClock& FClock;
    TMapPageCalls FPage;
    const TAirportDatabase& FAirports;
    TNoAccountFlightService FNoAccount;
    IFlightService* FService = &FNoAccount;
    ILandingCardView* FLandingCard = nullptr;

    TFlightState FState;
    std::string FFlightMetricKey;
    IRouteOwner* FRouteOwner = nullptr;
    const TRouteCacheState* FRoute; // the owner's route, or an empty one without an owner
    TTrackState FTrack;
    TFlightKeyTracker FKeyTracker;
    TActiveFlightRecord FRecordBuffer;         // reused by every save of the recovery record
    TTelemetryLiveWriter FLiveWriter;          // the live files, on the writer's thread only
    TFileWriteQueue FWriter;                   // after what its writes use: it stops first
    std::string FCaption;                      // last caption sent to the window
    std::optional<bool> FNoFreightWarningSent; // what the page shows; empty: unknown, sent at the next sample
    TFlightCounters FCounters;
    TFlightFinishJob FFinishJob; // the last finished flight, until its records are complete
    // A failed write never stops the sample chain: it is reported here and tried again later.
    TSaveFailureNotice FSaveFailures{
        FView, [this](std::string_view kind, std::string_view message) { LogLandingFinalizeError(kind, message); }};
};

} // namespace vantrel
