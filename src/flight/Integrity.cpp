/*
 * Applies the simulator's pause, rate, repositioning and crash reports to the shared TFlightState
 * and returns the effects the caller must carry out. A pause while airborne in an active flight
 * starts a countdown whose start tick is FPauseRiskSinceTick, where 0 means none.
 * RunPauseCountdown is called each tick and either shows the time left or cancels the flight
 * through AbortFlightForPause. A crash finishes the flight at most once until a reset report
 * clears FCrashFinishTriggered.
 */
#include "flight/Integrity.h"

#include "flight/FlightActivity.h"
#include "util/Format.h"
#include "util/Strings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vantrel {

namespace {

// Airborne for the pause watch: the last sample below 0.5 on ground.
bool AirborneForPause(TLastSample last)
{
    // Counts as airborne only when a sample is stored and it reports not on ground, so no sample
    // means not airborne.
    return last.HasData && last.Data && !last.Data->OnGround;
}

void StopCountdown(TFlightState& st, TFlightEvents& ev)
{
    // Clearing the start tick ends the countdown, and the resumed message is shown only while the
    // flight is still active.
    st.Integrity.FPauseRiskSinceTick = 0;
    if (IsFlightActive(st.Activity))
        ev.Status(kStatusSimResumed, kColourIntegrityResumed);
}

} // namespace

std::string_view FormatPauseCountdown(char (&buf)[64], uint64_t remainingMs)
{
    // For example, 754000 ms gives 12 minutes and 34 seconds, shown as 12:34, and 65000 ms gives
    // 1:05 with the seconds zero-padded.
    const unsigned long long minutes = remainingMs / 60000;
    const unsigned long long seconds = (remainingMs / 1000) % 60;
    const int n = std::snprintf(buf, sizeof buf, "PAUSE SIM - ANNULATION %llu:%2.2llu", minutes, seconds);
    return std::string_view(buf, n > 0 ? std::size_t(n) : 0);
}

TFlightEvents HandlePauseState(TFlightState& st, uint32_t pauseFlags, bool paused, TLastSample last, uint64_t nowTick)
{
    TFlightEvents ev;
    TIntegrityState& i = st.Integrity;
    i.FSimulatorPauseFlags = pauseFlags;
    i.FSimulatorPaused = paused;
    if (paused) {
        if (IsFlightActive(st.Activity) && AirborneForPause(last)) {
            // Repeated pause reports keep the first start tick, so the countdown is not restarted.
            if (i.FPauseRiskSinceTick == 0)
                i.FPauseRiskSinceTick = nowTick;
            ev.Status(kStatusPauseStart, kColourIntegrityWarning);
        }
    } else if (i.FPauseRiskSinceTick != 0) {
        StopCountdown(st, ev);
    }
    return ev;
}

TFlightEvents RunPauseCountdown(TFlightState& st, TLastSample last, bool connected, uint64_t now,
                                TRemoteFlightRef remote, bool hasFlightKey)
{
    TFlightEvents ev;
    TIntegrityState& i = st.Integrity;
    if (IsFlightActive(st.Activity) && AirborneForPause(last) && connected && i.FSimulatorPaused) {
        if (i.FPauseRiskSinceTick == 0)
            i.FPauseRiskSinceTick = now;
        // A tick that goes backwards counts as 0 elapsed. For example, a countdown started at 1000
        // and checked at 601000 has 600000 ms elapsed and shows 10:00.
        const uint64_t elapsed = now >= i.FPauseRiskSinceTick ? now - i.FPauseRiskSinceTick : 0;
        if (elapsed < kPauseCancelMs) {
            char buf[64];
            ev.StatusCopy(FormatPauseCountdown(buf, kPauseCancelMs - elapsed), kColourIntegrityWarning);
        } else {
            // At 1200000 ms or more the flight is cancelled, and the return below keeps
            // StopCountdown from running afterwards.
            AbortFlightForPause(st, remote, hasFlightKey, ev);
        }
        return ev;
    }
    if (i.FPauseRiskSinceTick != 0)
        StopCountdown(st, ev);
    return ev;
}

void AbortFlightForPause(TFlightState& st, TRemoteFlightRef remote, bool hasFlightKey, TFlightEvents& ev)
{
    // The guard stays set after the cancellation and only a reset clears it.
    if (st.Integrity.FPauseAbortTriggered)
        return;
    st.Integrity.FPauseAbortTriggered = true;
    // The service is told only when reporting is possible and the flight id is positive, while the
    // local effects are queued regardless.
    if (remote.ReportingPossible && remote.FlightId > 0)
        ev.AbortRemoteFlight(remote.FlightId);
    // The state is reset below, the service flight with it.
    ev.Add(EFlightEffect::DropRemoteFlight);
    ev.Add(EFlightEffect::AllowRemoteStart);
    if (hasFlightKey)
        ev.Add(EFlightEffect::DeleteFlightFiles);
    ev.Add(EFlightEffect::DiscardTrack);
    st.Telemetry.FFlightTelemetry.clear();
    ev.Add(EFlightEffect::ResetMapPanels);
    ResetFlightState(st);
    MoveFlightActivity(st.Activity, EActivityEvent::Cancelled);
    // Set again after the reset and the activity move, so the guard holds whatever those calls
    // cleared.
    st.Integrity.FPauseAbortTriggered = true;
    ev.Status(kStatusPauseCancelled);
}

TFlightEvents HandleFlightIntegrity(TFlightState& st, std::string_view reason, float value, TLastSample last)
{
    TFlightEvents ev;
    // Reports made on the ground, without a sample, or outside an active flight are ignored.
    if (!IsFlightActive(st.Activity) || !last.HasData || !last.Data || last.Data->OnGround)
        return ev;
    TIntegrityState& i = st.Integrity;
    const bool simRate = SameTextAscii(reason, "SIM_RATE");
    if (simRate)
        ++i.FFigures.FSimRateViolationCount;
    else if (SameTextAscii(reason, "POSITION_CHANGED"))
        ++i.FFigures.FPositionChangeCount;
    // Every report that gets this far drops certification, including reasons other than the two
    // counted above.
    i.FFigures.FFlightCertified = false;
    if (simRate)
        ev.StatusCopy(Format("VOL NON CERTIFIÉ · SIM RATE %.2fx BLOQUÉ", {double(value)}), kColourIntegrityWarning);
    else
        ev.Status(kStatusRepositioned, kColourIntegrityWarning);
    return ev;
}

TFlightEvents HandleCrashState(TFlightState& st, uint32_t crashFlags, bool reset, TLastSample last,
                               const TLocalDateTime& now, bool hasFlightKey)
{
    TFlightEvents ev;
    TIntegrityState& i = st.Integrity;
    if (reset) {
        i.FCrashFinishTriggered = false;
        MoveFlightActivity(st.Activity, EActivityEvent::FinishCleared);
        i.FLastCrashFlags = 0;
        return ev;
    }
    i.FLastCrashFlags = crashFlags;
    const TFlightActivityState& a = st.Activity;
    // Finishes only once per reset, and only after readiness, in an active flight, with a
    // confirmed or estimated takeoff and a recorded takeoff time.
    if (!i.FCrashFinishTriggered && a.FAircraftReady && IsFlightActive(a) &&
        (st.Takeoff.FTakeoffSequenceConfirmed || a.FTakeoffEstimated) && a.FTakeoffTime) {
        i.FCrashFinishTriggered = true;
        static const TAircraftSample kNoSample{};
        FinishCrashedFlight(st, last.HasData && last.Data ? *last.Data : kNoSample, crashFlags, now, hasFlightKey, ev);
    }
    return ev;
}

void FinishCrashedFlight(TFlightState& st, const TAircraftSample& s, uint32_t crashFlags, const TLocalDateTime& now,
                         bool hasFlightKey, TFlightEvents& ev)
{
    TFlightActivityState& a = st.Activity;
    if (!IsFlightActive(a))
        return;
    TRemoteFinishArgs args;
    args.LandedAt = now;
    const int64_t seconds = WholeSecondsBetween(a.FTakeoffTime, args.LandedAt);
    args.FlightSeconds = seconds > 0 ? seconds : 0;
    args.FuelUsedLbs = std::max(0.0, a.FTakeoffFuelLbs - s.FuelWeightLbs);
    args.Crash = true;
    args.CrashFlags = crashFlags;

    const double v = std::fabs(s.TouchdownNormalVelocity);
    // A touchdown velocity above 0.01 is scaled by 60 and stored negative, so 5 gives −300;
    // otherwise the last airborne vertical speed is kept.
    st.Touchdown.FFigures.FLastLandingFpm =
        v > 0.01 ? -std::fabs(s.TouchdownNormalVelocity * 60) : a.FLastAirborneVerticalSpeed;

    ev.Status(kStatusCrash, kColourCrash);
    ev.FinishCrashedFlight(args);

    MoveFlightActivity(a, EActivityEvent::FlightEnded);
    a.FHasFlightDistancePoint = false;
    EndTakeoffTracking(st.Takeoff);

    if (hasFlightKey)
        ev.Add(EFlightEffect::DeleteFlightFiles);
}

} // namespace vantrel
