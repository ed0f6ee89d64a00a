#include "flight/FlightActivity.h"

#include "flight/ApproachCheckpoints.h"
#include "flight/FlightPhase.h"
#include "records/FlightKey.h"
#include "util/Errors.h"
#include "util/Geo.h"

#include <cmath>
#include <exception>
#include <stdexcept>
#include <system_error>
#include <string>

namespace vantrel {

namespace {

constexpr const char* kResetTransientPanels = "resetTransientFlightPanels();";

bool OnGround(const TAircraftSample& s) { return s.OnGround; }

bool Elapsed(uint64_t now, uint64_t since, uint64_t ms) { return now >= since && now - since >= ms; }

void AddStep(double& total, double lat1, double lon1, double lat2, double lon2)
{
    const double d = DistanceNm(lat1, lon1, lat2, lon2);
    if (d >= 0 && d <= kMaxDistanceStepNm)
        total += d;
}

void DropRemoteProgress(TRemoteFlightState& r)
{
    r.FRemoteFlightId = 0;
    r.FRemoteFlightStartPending = false;
    r.FRemoteFlightAckShown = false;
    r.FRemoteFlightStartErrorShown = false;
    r.FLastRemotePlanJson.clear();
}

// Step 5: the first sample classified after readiness (or after a restore).
void ClassifyFirstSample(TFlightState& st, const TAircraftSample& s, IFlightActivityHost& host)
{
    TFlightActivityState& a = st.Activity;
    const bool onGround = OnGround(s);
    a.FFlightStateKnown = true;
    a.FWasOnGround = onGround;
    if (a.FFlightActive) {
        // A flight restored from its recovery record.
        if (onGround) {
            // It ended while the program was away: nothing to resume, its files go.
            a.FFlightActive = false;
            a.FHasFlightDistancePoint = false;
            DropRemoteProgress(st.Remote);
            const std::string& key = host.FlightMetricKey();
            if (!key.empty()) {
                host.DeleteActiveStateFile(key);
                host.DeleteLiveFiles(key);
            }
        } else if (IsAirborneCandidate(s)) {
            a.FFlightActive = false;
            a.FStartupResumeExisting = true;
            a.FStartupAirborneCandidate = true;
            a.FStartupAirborneSinceTick = host.TickMs();
            a.FStartupAirborneStartTime = a.FTakeoffTime;
            a.FStartupAirborneLastLat = s.Latitude;
            a.FStartupAirborneLastLon = s.Longitude;
            a.FLastAirborneVerticalSpeed = s.VerticalSpeed;
        } else {
            a.FFlightActive = false;
            a.FStartupResumeExisting = true;
            a.FStartupAirborneCandidate = false;
        }
        return;
    }
    if (onGround && host.MapReady())
        host.RunMapScript(kResetTransientPanels);
    if (IsAirborneCandidate(s)) {
        a.FStartupResumeExisting = false;
        a.FStartupAirborneCandidate = true;
        a.FStartupAirborneSinceTick = host.TickMs();
        a.FStartupAirborneStartTime = host.LocalNow();
        a.FStartupAirborneDistanceNm = 0;
        a.FStartupAirborneLastLat = s.Latitude;
        a.FStartupAirborneLastLon = s.Longitude;
        a.FStartupAirborneFuelLbs = s.FuelWeightLbs;
        a.FLastAirborneVerticalSpeed = s.VerticalSpeed;
    }
}

void StartFlightCommon(TFlightState& st)
{
    st.Remote.FRemoteFlightClosedForCurrentFlight = false;
    st.Activity.FFlightFinishInProgress = false;
    st.Integrity.FFlightCertified = true;
    st.Integrity.FSimRateViolationCount = 0;
    st.Integrity.FPositionChangeCount = 0;
    st.Activity.FFlightActive = true;
}

enum class TWatchResult { Stop, Continue };

// Step 7: the 30 s airborne watch, for a new flight or the resume of a restored one.
TWatchResult RunAirborneWatch(TFlightState& st, const TAircraftSample& s, IFlightActivityHost& host)
{
    TFlightActivityState& a = st.Activity;
    if (!IsAirborneCandidate(s)) {
        a.FStartupAirborneCandidate = false;
        a.FStartupAirborneSinceTick = 0;
        a.FStartupAirborneDistanceNm = 0;
        a.FWasOnGround = OnGround(s);
        if (a.FWasOnGround)
            a.FStartupResumeExisting = false;
        return TWatchResult::Stop;
    }
    AddStep(a.FStartupAirborneDistanceNm, a.FStartupAirborneLastLat, a.FStartupAirborneLastLon, s.Latitude,
            s.Longitude);
    a.FStartupAirborneLastLat = s.Latitude;
    a.FStartupAirborneLastLon = s.Longitude;
    a.FLastAirborneVerticalSpeed = s.VerticalSpeed;
    a.FWasOnGround = false;
    if (!Elapsed(host.TickMs(), a.FStartupAirborneSinceTick, kAirborneWatchMs))
        return TWatchResult::Stop;

    if (a.FStartupResumeExisting) {
        // The restored takeoff time, distance and measurements stay as they were.
        st.Remote.FRemoteFlightClosedForCurrentFlight = false;
        a.FFlightFinishInProgress = false;
        a.FFlightActive = true;
        a.FFlightLastLat = s.Latitude;
        a.FFlightLastLon = s.Longitude;
        a.FHasFlightDistancePoint = true;
        a.FStartupResumeExisting = false;
        a.FStartupAirborneCandidate = false;
        st.Takeoff.FTakeoffSequenceConfirmed = true;
        host.SaveActiveFlightState();
        if (st.Remote.FRemoteFlightId < 1)
            host.StartRemoteFlight(s);
        return TWatchResult::Stop;
    }

    // A new flight whose takeoff time is the start of the watch.
    StartFlightCommon(st);
    a.FTakeoffTime = a.FStartupAirborneStartTime;
    a.FTakeoffEstimated = true;
    a.FFlightDistanceNm = a.FStartupAirborneDistanceNm;
    a.FTakeoffFuelLbs = a.FStartupAirborneFuelLbs;
    a.FTakeoffWeightLbs = s.TotalWeightLbs;
    a.FFlightLastLat = s.Latitude;
    a.FFlightLastLon = s.Longitude;
    a.FHasFlightDistancePoint = true;
    ResetApproachFlags(st.Approach);
    if (!host.FlightMetricKey().empty())
        host.DeleteLiveFiles(host.FlightMetricKey());
    st.Telemetry.FFlightTelemetry.clear();
    a.FStartupAirborneCandidate = false;
    st.Takeoff.FTakeoffSequenceConfirmed = true;
    host.SaveActiveFlightState();
    host.StartRemoteFlight(s);
    return TWatchResult::Continue;
}

// Step 9: liftoff after a measured takeoff run.
void StartGroundTakeoff(TFlightState& st, const TAircraftSample& s, IFlightActivityHost& host)
{
    TFlightActivityState& a = st.Activity;
    StartFlightCommon(st);
    a.FTakeoffTime = host.LocalNow();
    a.FTakeoffEstimated = false;
    a.FFlightDistanceNm = 0;
    a.FTakeoffFuelLbs = s.FuelWeightLbs;
    a.FTakeoffWeightLbs = s.TotalWeightLbs;
    ResetApproachState(st.Approach);
    if (!host.FlightMetricKey().empty())
        host.DeleteLiveFiles(host.FlightMetricKey());
    st.Telemetry.FFlightTelemetry.clear();
    a.FFlightLastLat = s.Latitude;
    a.FFlightLastLon = s.Longitude;
    a.FHasFlightDistancePoint = true;
    a.FLastAirborneVerticalSpeed = s.VerticalSpeed;
    ResetTouchdownAtTakeoff(st.Touchdown);
    host.SaveActiveFlightState();
    host.StartRemoteFlight(s);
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

// Step 12: a touchdown at least 20 s after takeoff ends the flight.
void HandleTouchdown(TFlightState& st, const TAircraftSample& s, IFlightActivityHost& host)
{
    TFlightActivityState& a = st.Activity;
    if (!(st.Takeoff.FTakeoffSequenceConfirmed || a.FTakeoffEstimated) || !a.FTakeoffTime)
        return;
    if (WholeSecondsBetween(a.FTakeoffTime, host.LocalNow()) < kMinFlightSecondsForTouchdown)
        return; // a bounce or an aborted takeoff
    const double rate = TouchdownRateFpm(s, a.FLastAirborneVerticalSpeed);
    a.FFlightFinishInProgress = true;
    try {
        host.FinalizeLanding(s, rate);
    } catch (const std::exception& e) {
        // The flight stays where the sequence stopped; the finish flag stays set so it is not re-run.
        std::string text = kLandingFinalizeErrorPrefix;
        text += e.what();
        host.ShowStatus(text, kColourLandingFinalizeError);
        host.LogLandingFinalizeError(ErrorKindName(e), e.what());
    }
}

} // namespace

bool IsAirborneCandidate(const TAircraftSample& s)
{
    return !OnGround(s) && s.AltitudeAGL >= 150 && s.GroundSpeed >= 40 && s.Airspeed >= 40;
}

double TouchdownRateFpm(const TAircraftSample& s, double lastAirborneVerticalSpeed)
{
    const double v = std::fabs(s.TouchdownNormalVelocity);
    return v > 0.01 ? v * 60 : std::fabs(lastAirborneVerticalSpeed);
}

int64_t WholeSecondsBetween(const std::optional<TLocalDateTime>& from, const TLocalDateTime& to)
{
    if (!from)
        return 0;
    return (WallClockMs(to) - WallClockMs(*from)) / 1000;
}

void RecordFlightSample(TFlightState& st, const TAircraftSample& s, IFlightActivityHost& host)
{
    const char* phase = ComputeFlightPhase(s);
    st.Activity.FFlightPhase = phase; // short texts: no allocation
    UpdateGExtremes(st.Touchdown, s.GForce);
    if (UpdateApproachCheckpoints(st.Approach, s, phase))
        host.SaveActiveFlightState();
    host.RecordTelemetryLine(s);
}

void UpdateFlightActivity(TFlightState& st, const TAircraftSample& s, IFlightActivityHost& host)
{
    TFlightActivityState& a = st.Activity;

    // 1. Caption.
    host.SetCaption(host.ReportingPossible() && st.Remote.FRemoteFlightId > 0 ? kCaptionWebTracked : kCaptionPlain);

    // 2. Nothing to follow without readiness and a flight key.
    const std::string& trackKey = host.TrackFlightKey();
    if (!a.FAircraftReady || trackKey.empty())
        return;

    // 3. The record in use must be the one of the key in force. The restore clears the readiness, so the
    // restored flight is judged once the aircraft is ready again.
    if (!SameFlightKey(host.FlightMetricKey(), trackKey)) {
        host.LoadActiveFlightState(trackKey);
        if (!a.FAircraftReady)
            return;
    }

    const bool onGround = OnGround(s);

    // 4. After a cancelled flight nothing is tracked until the aircraft is on the ground.
    if (a.FIgnoreFlightUntilGround) {
        if (onGround) {
            a.FIgnoreFlightUntilGround = false;
            a.FFlightStateKnown = false;
            a.FWasOnGround = true;
            host.ShowStatus(kStatusReadyForNewFlight);
        }
        return;
    }

    // 5. First classified sample.
    if (!a.FFlightStateKnown) {
        ClassifyFirstSample(st, s, host);
        return;
    }

    // 6. A restored flight that was not yet a candidate becomes one: its watch starts.
    if (a.FStartupResumeExisting && !a.FStartupAirborneCandidate && IsAirborneCandidate(s)) {
        a.FStartupAirborneCandidate = true;
        a.FStartupAirborneSinceTick = host.TickMs();
        a.FStartupAirborneLastLat = s.Latitude;
        a.FStartupAirborneLastLon = s.Longitude;
        a.FLastAirborneVerticalSpeed = s.VerticalSpeed;
        return;
    }

    // 7. Airborne watch.
    if (a.FStartupAirborneCandidate && !a.FFlightActive) {
        if (RunAirborneWatch(st, s, host) == TWatchResult::Stop)
            return;
    }

    // 8. A liftoff without a measured takeoff run starts nothing.
    if (a.FWasOnGround && !onGround && !a.FFlightActive && !st.Takeoff.FTakeoffSequenceConfirmed &&
        !a.FStartupAirborneCandidate) {
        a.FWasOnGround = false;
        return;
    }

    // 9. Ground takeoff.
    if (a.FWasOnGround && !onGround && !a.FFlightActive && st.Takeoff.FTakeoffSequenceConfirmed)
        StartGroundTakeoff(st, s, host);

    // 10. Per-sample bookkeeping.
    if (a.FFlightActive)
        RecordFlightSample(st, s, host);

    // 11. Airborne distance and the periodic recovery record. Ground movement is not counted.
    if (a.FFlightActive && !onGround) {
        if (a.FHasFlightDistancePoint)
            AddStep(a.FFlightDistanceNm, a.FFlightLastLat, a.FFlightLastLon, s.Latitude, s.Longitude);
        a.FFlightLastLat = s.Latitude;
        a.FFlightLastLon = s.Longitude;
        a.FHasFlightDistancePoint = true;
        a.FLastAirborneVerticalSpeed = s.VerticalSpeed;
        if (Elapsed(host.TickMs(), a.FLastFlightStateSaveTick, kFlightStateSaveIntervalMs))
            host.SaveActiveFlightState();
    }

    // 12. Touchdown.
    if (onGround && !a.FWasOnGround && a.FFlightActive && !a.FFlightFinishInProgress)
        HandleTouchdown(st, s, host);

    // 13.
    a.FWasOnGround = onGround;
}

} // namespace vantrel
