#include "flight/FlightActivity.h"

#include "flight/ApproachCheckpoints.h"
#include "flight/FlightPhase.h"
#include "flight/Readiness.h"
#include "records/FlightKey.h"
#include "util/Geo.h"
#include "util/Strings.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vantrel {

namespace {

bool OnGround(const TAircraftSample& s)
{
    return s.OnGround;
}

bool Elapsed(uint64_t now, uint64_t since, uint64_t ms)
{
    return now >= since && now - since >= ms;
}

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

// A restored flight goes on: its takeoff time, distance and measurements stay as they were. With
// `keepLastPoint` the distance goes on from the record's last position, so the way flown while the
// program was away counts.
void ResumeRestoredFlight(TFlightState& st, const TAircraftSample& s, bool keepLastPoint, TFlightEvents& ev)
{
    TFlightActivityState& a = st.Activity;
    st.Remote.FRemoteFlightClosedForCurrentFlight = false;
    a.FFlightFinishInProgress = false;
    a.FFlightActive = true;
    if (!keepLastPoint || !a.FHasFlightDistancePoint) {
        a.FFlightLastLat = s.Latitude;
        a.FFlightLastLon = s.Longitude;
    }
    a.FHasFlightDistancePoint = true;
    a.FLastAirborneVerticalSpeed = s.VerticalSpeed;
    a.FStartupResumeExisting = false;
    a.FStartupAirborneCandidate = false;
    st.Takeoff.FTakeoffSequenceConfirmed = true;
    ev.Add(EFlightEffect::SaveRecord);
    if (st.Remote.FRemoteFlightId < 1)
        ev.Add(EFlightEffect::StartRemoteFlight);
}

// The first sample classified after readiness (or after a restore).
void ClassifyFirstSample(TFlightState& st, const TAircraftSample& s, const TFlightActivityInputs& in, TFlightEvents& ev)
{
    TFlightActivityState& a = st.Activity;
    const bool onGround = OnGround(s);
    a.FFlightStateKnown = true;
    a.FWasOnGround = onGround;
    if (a.FFlightActive) {
        // A flight restored from its recovery record.
        const bool here = RestoredFlightIsHere(a, s, in.LocalNow);
        if (onGround && here && WholeSecondsBetween(a.FTakeoffTime, in.LocalNow) >= kMinFlightSecondsForTouchdown) {
            // It landed while the program was away: it ends now from its record, its touchdown unmeasured.
            a.FFlightFinishInProgress = true;
            ev.FinishFlightLandedUnseen();
            return;
        }
        if (onGround) {
            // Nothing to resume (a stale record, or an aircraft somewhere else): its files go.
            a.FFlightActive = false;
            a.FHasFlightDistancePoint = false;
            DropRemoteProgress(st.Remote);
            if (!in.FlightMetricKey.empty())
                ev.Add(EFlightEffect::DeleteFlightFiles);
        } else if (here) {
            // Where the record left it: the flight goes on at once.
            ResumeRestoredFlight(st, s, true, ev);
        } else if (IsAirborneCandidate(s)) {
            // Somewhere else, or from a record that does not say when it was written: the watch decides.
            a.FFlightActive = false;
            a.FStartupResumeExisting = true;
            a.FStartupAirborneCandidate = true;
            a.FStartupAirborneSinceTick = in.NowTick;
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
    if (onGround)
        ev.Add(EFlightEffect::ResetMapPanels);
    if (IsAirborneCandidate(s)) {
        a.FStartupResumeExisting = false;
        a.FStartupAirborneCandidate = true;
        a.FStartupAirborneSinceTick = in.NowTick;
        a.FStartupAirborneStartTime = in.LocalNow;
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

// The 30 s airborne watch, for a new flight or the resume of a restored one.
TWatchResult RunAirborneWatch(TFlightState& st, const TAircraftSample& s, const TFlightActivityInputs& in,
                              TFlightEvents& ev)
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
    if (!Elapsed(in.NowTick, a.FStartupAirborneSinceTick, kAirborneWatchMs))
        return TWatchResult::Stop;

    if (a.FStartupResumeExisting) {
        ResumeRestoredFlight(st, s, false, ev);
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
    if (!in.FlightMetricKey.empty())
        ev.Add(EFlightEffect::DeleteLiveFiles);
    st.Telemetry.FFlightTelemetry.clear();
    a.FStartupAirborneCandidate = false;
    st.Takeoff.FTakeoffSequenceConfirmed = true;
    ev.Add(EFlightEffect::SaveRecord);
    ev.Add(EFlightEffect::StartRemoteFlight);
    return TWatchResult::Continue;
}

// Liftoff after a measured takeoff run.
void StartGroundTakeoff(TFlightState& st, const TAircraftSample& s, const TFlightActivityInputs& in, TFlightEvents& ev)
{
    TFlightActivityState& a = st.Activity;
    StartFlightCommon(st);
    a.FTakeoffTime = in.LocalNow;
    a.FTakeoffEstimated = false;
    a.FFlightDistanceNm = 0;
    a.FTakeoffFuelLbs = s.FuelWeightLbs;
    a.FTakeoffWeightLbs = s.TotalWeightLbs;
    ResetApproachState(st.Approach);
    if (!in.FlightMetricKey.empty())
        ev.Add(EFlightEffect::DeleteLiveFiles);
    st.Telemetry.FFlightTelemetry.clear();
    a.FFlightLastLat = s.Latitude;
    a.FFlightLastLon = s.Longitude;
    a.FHasFlightDistancePoint = true;
    a.FLastAirborneVerticalSpeed = s.VerticalSpeed;
    ResetTouchdownAtTakeoff(st.Touchdown);
    ev.Add(EFlightEffect::SaveRecord);
    ev.Add(EFlightEffect::StartRemoteFlight);
}

// A touchdown at least 20 s after takeoff ends the flight.
void HandleTouchdown(TFlightState& st, const TAircraftSample& s, const TFlightActivityInputs& in, TFlightEvents& ev)
{
    TFlightActivityState& a = st.Activity;
    if (!(st.Takeoff.FTakeoffSequenceConfirmed || a.FTakeoffEstimated) || !a.FTakeoffTime)
        return;
    if (WholeSecondsBetween(a.FTakeoffTime, in.LocalNow) < kMinFlightSecondsForTouchdown)
        return; // a bounce or an aborted takeoff
    // Set before the sequence runs: a sequence that fails is not run again on the next samples.
    a.FFlightFinishInProgress = true;
    // The rate is this first contact's; the contacts of a bounce are counted from here.
    st.Touchdown.FTouchdownCount = 1;
    st.Touchdown.FBounceWatch = true;
    st.Touchdown.FBounceLiftoffTick = 0;
    ev.FinishLandedFlight(TouchdownRateFpm(s, a.FLastAirborneVerticalSpeed));
}

// The landing that ended the flight bounces: each contact after less than the minimum flight time in
// the air is one more touchdown of it.
void WatchLandingBounces(TTouchdownState& t, const TAircraftSample& s, bool wasOnGround, uint64_t now)
{
    constexpr uint64_t kBounceMaxAirborneMs = uint64_t(kMinFlightSecondsForTouchdown) * 1000;
    if (!OnGround(s)) {
        if (wasOnGround)
            t.FBounceLiftoffTick = now;
        else if (Elapsed(now, t.FBounceLiftoffTick, kBounceMaxAirborneMs))
            t.FBounceWatch = false; // it stays up: a go-around or a touch-and-go, not a bounce
        return;
    }
    if (!wasOnGround && !Elapsed(now, t.FBounceLiftoffTick, kBounceMaxAirborneMs))
        ++t.FTouchdownCount;
    if (s.GroundSpeed < kBounceWatchEndSpeedKt)
        t.FBounceWatch = false;
}

// An active flight back on the ground, slow, with no touchdown that ended it: a takeoff aborted after
// liftoff. Nothing of it is kept; the next measured takeoff starts the flight.
void GiveUpAbortedFlight(TFlightState& st, const TFlightActivityInputs& in, TFlightEvents& ev)
{
    TFlightActivityState& a = st.Activity;
    a.FFlightActive = false;
    a.FHasFlightDistancePoint = false;
    a.FTakeoffTime.reset();
    a.FTakeoffEstimated = false;
    a.FFlightDistanceNm = 0;
    EndTakeoffTracking(st.Takeoff);
    st.Telemetry.FFlightTelemetry.clear();
    // Its service flight, when one was opened, does not stay open on the service.
    if (in.ReportingPossible && st.Remote.FRemoteFlightId > 0)
        ev.AbortRemoteFlight(st.Remote.FRemoteFlightId, kTakeoffAbortedReason);
    DropRemoteProgress(st.Remote);
    if (!in.FlightMetricKey.empty())
        ev.Add(EFlightEffect::DeleteFlightFiles);
    ev.Status(kStatusReadyForNewFlight);
}

// Every sample of an active flight: phase, G extremes, approach checkpoints, telemetry line.
void RecordFlightSample(TFlightState& st, const TAircraftSample& s, TFlightEvents& ev)
{
    const char* phase = ComputeFlightPhase(s);
    st.Activity.FFlightPhase = phase; // short texts: no allocation
    UpdateGExtremes(st.Touchdown, s.GForce);
    if (UpdateApproachCheckpoints(st.Approach, s, phase))
        ev.Add(EFlightEffect::SaveRecord);
    ev.Add(EFlightEffect::RecordTelemetryLine);
}

} // namespace

bool RestoredFlightIsHere(const TFlightActivityState& a, const TAircraftSample& s, const TLocalDateTime& now)
{
    if (!a.FFlightActive || !a.FRestoredSaveTime || !a.FHasFlightDistancePoint)
        return false;
    const int64_t ageSeconds = (WallClockMs(now) - WallClockMs(*a.FRestoredSaveTime)) / 1000;
    if (ageSeconds < -60 || ageSeconds > kRestoredRecordMaxAgeSeconds)
        return false;
    const double reachNm =
        kRestoredFlightSlackNm + kRestoredFlightMaxSpeedKt * double(std::max<int64_t>(ageSeconds, 0)) / 3600.0;
    const double d = DistanceNm(a.FFlightLastLat, a.FFlightLastLon, s.Latitude, s.Longitude);
    return d >= 0 && d <= reachNm;
}

TFlightEvents ResumeRestoredFlightEarly(TFlightState& st, const TAircraftSample& s, const TFlightActivityInputs& in)
{
    TFlightActivityState& a = st.Activity;
    TFlightEvents ev;
    if (a.FAircraftReady || in.TrackFlightKey.empty() || OnGround(s) || a.FIgnoreFlightUntilGround ||
        !IsPlausibleAircraftSample(s))
        return ev;
    if (!SameFlightKey(in.FlightMetricKey, in.TrackFlightKey)) {
        ev.Add(EFlightEffect::LoadRecord);
        return ev;
    }
    if (a.FFlightActive && !a.FFlightStateKnown && RestoredFlightIsHere(a, s, in.LocalNow)) {
        a.FAircraftReady = true;
        a.FAircraftReadyTitle = CleanAircraftTitle(s.Title());
        a.FWasOnGround = false;
    }
    return ev;
}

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

TFlightEvents UpdateFlightActivity(TFlightState& st, const TAircraftSample& s, const TFlightActivityInputs& in)
{
    TFlightActivityState& a = st.Activity;
    TFlightEvents ev;

    // Caption.
    ev.Caption(in.ReportingPossible && st.Remote.FRemoteFlightId > 0 ? kCaptionWebTracked : kCaptionPlain);

    // Nothing to follow without readiness and a flight key.
    if (!a.FAircraftReady || in.TrackFlightKey.empty())
        return ev;

    // The record in use must be the one of the key in force.
    if (!SameFlightKey(in.FlightMetricKey, in.TrackFlightKey)) {
        ev.Add(EFlightEffect::LoadRecord);
        return ev;
    }

    const bool onGround = OnGround(s);

    // After a cancelled flight nothing is tracked until the aircraft is on the ground.
    if (a.FIgnoreFlightUntilGround) {
        if (onGround) {
            a.FIgnoreFlightUntilGround = false;
            a.FFlightStateKnown = false;
            a.FWasOnGround = true;
            ev.Status(kStatusReadyForNewFlight);
        }
        return ev;
    }

    // First classified sample.
    if (!a.FFlightStateKnown) {
        ClassifyFirstSample(st, s, in, ev);
        return ev;
    }

    if (st.Touchdown.FBounceWatch)
        WatchLandingBounces(st.Touchdown, s, a.FWasOnGround, in.NowTick);

    // A restored flight that was not yet a candidate becomes one: its watch starts.
    if (a.FStartupResumeExisting && !a.FStartupAirborneCandidate && IsAirborneCandidate(s)) {
        a.FStartupAirborneCandidate = true;
        a.FStartupAirborneSinceTick = in.NowTick;
        a.FStartupAirborneLastLat = s.Latitude;
        a.FStartupAirborneLastLon = s.Longitude;
        a.FLastAirborneVerticalSpeed = s.VerticalSpeed;
        return ev;
    }

    // Airborne watch.
    if (a.FStartupAirborneCandidate && !a.FFlightActive) {
        if (RunAirborneWatch(st, s, in, ev) == TWatchResult::Stop)
            return ev;
    }

    // A liftoff without a measured takeoff run starts nothing.
    if (a.FWasOnGround && !onGround && !a.FFlightActive && !st.Takeoff.FTakeoffSequenceConfirmed &&
        !a.FStartupAirborneCandidate) {
        a.FWasOnGround = false;
        return ev;
    }

    // Ground takeoff.
    if (a.FWasOnGround && !onGround && !a.FFlightActive && st.Takeoff.FTakeoffSequenceConfirmed)
        StartGroundTakeoff(st, s, in, ev);

    // Per-sample bookkeeping.
    if (a.FFlightActive)
        RecordFlightSample(st, s, ev);

    // Airborne distance and the periodic recovery record. Ground movement is not counted. A record
    // already written for this sample counts as the periodic one.
    if (a.FFlightActive && !onGround) {
        if (a.FHasFlightDistancePoint)
            AddStep(a.FFlightDistanceNm, a.FFlightLastLat, a.FFlightLastLon, s.Latitude, s.Longitude);
        a.FFlightLastLat = s.Latitude;
        a.FFlightLastLon = s.Longitude;
        a.FHasFlightDistancePoint = true;
        a.FLastAirborneVerticalSpeed = s.VerticalSpeed;
        if (Elapsed(in.NowTick, a.FLastFlightStateSaveTick, kFlightStateSaveIntervalMs) &&
            !ev.Has(EFlightEffect::SaveRecord))
            ev.Add(EFlightEffect::SaveRecord);
    }

    // Touchdown.
    if (onGround && !a.FWasOnGround && a.FFlightActive && !a.FFlightFinishInProgress)
        HandleTouchdown(st, s, in, ev);

    // A takeoff aborted after liftoff.
    if (onGround && a.FFlightActive && !a.FFlightFinishInProgress && s.GroundSpeed < kAbortedFlightGroundSpeedKt)
        GiveUpAbortedFlight(st, in, ev);

    a.FWasOnGround = onGround;
    return ev;
}

} // namespace vantrel
