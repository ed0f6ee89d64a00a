#include "flight/FlightActivity.h"

#include "flight/ApproachCheckpoints.h"
#include "flight/FlightPhase.h"
#include "flight/Readiness.h"
#include "records/FlightKey.h"
#include "util/Elapsed.h"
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

// A flight flies whose touchdown has not yet handed it to the end-of-flight sequence.
bool FliesNotFinishing(const TFlightActivityState& a)
{
    return a.FActivity == EFlightActivity::Active || a.FActivity == EFlightActivity::ActiveResumeWait ||
           a.FActivity == EFlightActivity::ActiveResumeWatch;
}

void AddStep(double& total, double lat1, double lon1, double lat2, double lon2)
{
    const double d = DistanceNm(lat1, lon1, lat2, lon2);
    if (d >= 0 && d <= kMaxDistanceStepNm)
        total += d;
}

// A restored flight goes on: its takeoff time, distance and measurements stay as they were. With
// `keepLastPoint` the distance goes on from the record's last position, so the way flown while the
// program was away counts.
void ResumeRestoredFlight(TFlightState& st, const TAircraftSample& s, const TFlightActivityInputs& in,
                          bool keepLastPoint, TFlightEvents& ev)
{
    TFlightActivityState& a = st.Activity;
    ev.Add(EFlightEffect::AllowRemoteStart);
    MoveFlightActivity(a, EActivityEvent::Resumed);
    if (!keepLastPoint || !a.FHasFlightDistancePoint) {
        a.FFlightLastLat = s.Latitude;
        a.FFlightLastLon = s.Longitude;
    }
    a.FHasFlightDistancePoint = true;
    a.FLastAirborneVerticalSpeed = s.VerticalSpeed;
    st.Takeoff.FTakeoffSequenceConfirmed = true;
    ev.Add(EFlightEffect::SaveRecord);
    if (in.RemoteFlightId < 1)
        ev.Add(EFlightEffect::StartRemoteFlight);
}

// The watch starts on this sample. A restored flight's watch keeps the distance and the takeoff it has.
void StartAirborneWatch(TFlightActivityState& a, const TAircraftSample& s, uint64_t nowTick)
{
    MoveFlightActivity(a, EActivityEvent::Candidate);
    a.FStartupAirborneSinceTick = nowTick;
    a.FStartupAirborneLastLat = s.Latitude;
    a.FStartupAirborneLastLon = s.Longitude;
    a.FLastAirborneVerticalSpeed = s.VerticalSpeed;
}

// The first sample judged after readiness (or after a restore), with a flight restored from its
// recovery record.
void ClassifyRestoredFlight(TFlightState& st, const TAircraftSample& s, const TFlightActivityInputs& in,
                            TFlightEvents& ev)
{
    TFlightActivityState& a = st.Activity;
    const bool onGround = OnGround(s);
    const bool here = RestoredFlightIsHere(a, s, in.LocalNow);
    if (onGround && here && WholeSecondsBetween(a.FTakeoffTime, in.LocalNow) >= kMinFlightSecondsForTouchdown) {
        // It landed while the program was away: it ends now from its record, its touchdown unmeasured.
        MoveFlightActivity(a, EActivityEvent::LandedUnseen);
        ev.FinishFlightLandedUnseen();
    } else if (onGround) {
        // Nothing to resume (a stale record, or an aircraft somewhere else): its files go.
        MoveFlightActivity(a, EActivityEvent::Dropped);
        a.FHasFlightDistancePoint = false;
        ev.Add(EFlightEffect::DropRemoteFlight);
        if (!in.FlightMetricKey.empty())
            ev.Add(EFlightEffect::DeleteFlightFiles);
    } else if (here) {
        // Where the record left it: the flight goes on at once.
        ResumeRestoredFlight(st, s, in, true, ev);
    } else if (IsAirborneCandidate(s)) {
        // Somewhere else, or from a record that does not say when it was written: the watch decides.
        StartAirborneWatch(a, s, in.NowTick);
        a.FStartupAirborneStartTime = a.FTakeoffTime;
    } else {
        MoveFlightActivity(a, EActivityEvent::Classified);
    }
}

// The first sample judged after readiness, without a flight.
void ClassifyFirstSample(TFlightActivityState& a, const TAircraftSample& s, const TFlightActivityInputs& in,
                         TFlightEvents& ev)
{
    if (OnGround(s))
        ev.Add(EFlightEffect::ResetMapPanels);
    if (!IsAirborneCandidate(s)) {
        MoveFlightActivity(a, EActivityEvent::Classified);
        return;
    }
    StartAirborneWatch(a, s, in.NowTick);
    a.FStartupAirborneStartTime = in.LocalNow;
    a.FStartupAirborneDistanceNm = 0;
    a.FStartupAirborneFuelLbs = s.FuelWeightLbs;
}

void StartFlightCommon(TFlightState& st, TFlightEvents& ev)
{
    ev.Add(EFlightEffect::AllowRemoteStart);
    st.Integrity.FFigures.FFlightCertified = true;
    st.Integrity.FFigures.FSimRateViolationCount = 0;
    st.Integrity.FFigures.FPositionChangeCount = 0;
    MoveFlightActivity(st.Activity, EActivityEvent::Started);
}

enum class TWatchResult { Stop, Continue };

// The 30 s airborne watch, for a new flight or the resume of a restored one.
TWatchResult RunAirborneWatch(TFlightState& st, const TAircraftSample& s, const TFlightActivityInputs& in,
                              TFlightEvents& ev)
{
    TFlightActivityState& a = st.Activity;
    if (!IsAirborneCandidate(s)) {
        a.FStartupAirborneSinceTick = 0;
        a.FStartupAirborneDistanceNm = 0;
        a.FWasOnGround = OnGround(s);
        MoveFlightActivity(a, a.FWasOnGround ? EActivityEvent::WatchLostOnGround : EActivityEvent::WatchLost);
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

    if (a.FActivity == EFlightActivity::ResumeWatch) {
        ResumeRestoredFlight(st, s, in, false, ev);
        return TWatchResult::Stop;
    }

    // A new flight whose takeoff time is the start of the watch.
    StartFlightCommon(st, ev);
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
    st.Takeoff.FTakeoffSequenceConfirmed = true;
    ev.Add(EFlightEffect::SaveRecord);
    ev.Add(EFlightEffect::StartRemoteFlight);
    return TWatchResult::Continue;
}

// Liftoff after a measured takeoff run.
void StartGroundTakeoff(TFlightState& st, const TAircraftSample& s, const TFlightActivityInputs& in, TFlightEvents& ev)
{
    TFlightActivityState& a = st.Activity;
    StartFlightCommon(st, ev);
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
    MoveFlightActivity(a, EActivityEvent::Touchdown);
    // The rate is this first contact's; the contacts of a bounce are counted from here.
    st.Touchdown.FFigures.FTouchdownCount = 1;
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
        ++t.FFigures.FTouchdownCount;
    if (s.GroundSpeed < kBounceWatchEndSpeedKt)
        t.FBounceWatch = false;
}

// An active flight back on the ground, slow, with no touchdown that ended it: a takeoff aborted after
// liftoff. Nothing of it is kept; the next measured takeoff starts the flight.
void GiveUpAbortedFlight(TFlightState& st, const TFlightActivityInputs& in, TFlightEvents& ev)
{
    TFlightActivityState& a = st.Activity;
    MoveFlightActivity(a, EActivityEvent::FlightEnded);
    a.FHasFlightDistancePoint = false;
    a.FTakeoffTime.reset();
    a.FTakeoffEstimated = false;
    a.FFlightDistanceNm = 0;
    EndTakeoffTracking(st.Takeoff);
    st.Telemetry.FFlightTelemetry.clear();
    // Its service flight, when one was opened, does not stay open on the service.
    if (in.ReportingPossible && in.RemoteFlightId > 0)
        ev.AbortRemoteFlight(in.RemoteFlightId, kTakeoffAbortedReason);
    ev.Add(EFlightEffect::DropRemoteFlight);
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
    if (!IsFlightActive(a) || !a.FRestoredSaveTime || !a.FHasFlightDistancePoint)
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
    if (a.FAircraftReady || in.TrackFlightKey.empty() || OnGround(s) || IsIgnoringUntilGround(a) ||
        !IsPlausibleAircraftSample(s))
        return ev;
    if (!SameFlightKey(in.FlightMetricKey, in.TrackFlightKey)) {
        ev.Add(EFlightEffect::LoadRecord);
        return ev;
    }
    if (a.FActivity == EFlightActivity::Restored && RestoredFlightIsHere(a, s, in.LocalNow)) {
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
    ev.Caption(in.ReportingPossible && in.RemoteFlightId > 0 ? kCaptionWebTracked : kCaptionPlain);

    // Nothing to follow without readiness and a flight key.
    if (!a.FAircraftReady || in.TrackFlightKey.empty())
        return ev;

    // The record in use must be the one of the key in force.
    if (!SameFlightKey(in.FlightMetricKey, in.TrackFlightKey)) {
        ev.Add(EFlightEffect::LoadRecord);
        return ev;
    }

    const bool onGround = OnGround(s);

    switch (a.FActivity) {
    case EFlightActivity::IgnoreUntilGround:
    case EFlightActivity::RestoredIgnoreUntilGround:
        // After a cancelled flight nothing is followed until the aircraft is on the ground.
        if (onGround) {
            MoveFlightActivity(a, EActivityEvent::BackOnGround);
            a.FWasOnGround = true;
            ev.Status(kStatusReadyForNewFlight);
        }
        return ev;
    case EFlightActivity::Unclassified:
        a.FWasOnGround = onGround;
        ClassifyFirstSample(a, s, in, ev);
        return ev;
    case EFlightActivity::Restored:
        a.FWasOnGround = onGround;
        ClassifyRestoredFlight(st, s, in, ev);
        return ev;
    default:
        break;
    }

    if (st.Touchdown.FBounceWatch)
        WatchLandingBounces(st.Touchdown, s, a.FWasOnGround, in.NowTick);

    switch (a.FActivity) {
    case EFlightActivity::ResumeWait:
    case EFlightActivity::ActiveResumeWait:
    case EFlightActivity::FinishingResumeWait:
        // A restored flight that was not yet a candidate becomes one: its watch starts.
        if (IsAirborneCandidate(s)) {
            StartAirborneWatch(a, s, in.NowTick);
            return ev;
        }
        break;
    case EFlightActivity::AirborneWatch:
    case EFlightActivity::ResumeWatch:
        if (RunAirborneWatch(st, s, in, ev) == TWatchResult::Stop)
            return ev;
        break;
    default:
        break;
    }

    // A liftoff without a flight: a measured takeoff run makes it a flight, else it starts nothing.
    if ((a.FActivity == EFlightActivity::Idle || a.FActivity == EFlightActivity::ResumeWait) && a.FWasOnGround &&
        !onGround) {
        if (!st.Takeoff.FTakeoffSequenceConfirmed) {
            a.FWasOnGround = false;
            return ev;
        }
        StartGroundTakeoff(st, s, in, ev);
    }

    // Per-sample bookkeeping.
    if (IsFlightActive(a))
        RecordFlightSample(st, s, ev);

    // Airborne distance and the periodic recovery record. Ground movement is not counted. A record
    // already written for this sample counts as the periodic one.
    if (IsFlightActive(a) && !onGround) {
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
    if (onGround && !a.FWasOnGround && FliesNotFinishing(a))
        HandleTouchdown(st, s, in, ev);

    // A takeoff aborted after liftoff.
    if (onGround && FliesNotFinishing(a) && s.GroundSpeed < kAbortedFlightGroundSpeedKt)
        GiveUpAbortedFlight(st, in, ev);

    a.FWasOnGround = onGround;
    return ev;
}

} // namespace vantrel
