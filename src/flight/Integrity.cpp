#include "flight/Integrity.h"

#include "flight/FlightActivity.h"
#include "util/Format.h"
#include "util/Strings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vantrel {

namespace {

constexpr const char* kResetTransientPanels = "resetTransientFlightPanels();";

// Airborne for the pause watch: the last sample below 0.5 on ground.
bool AirborneForPause(TLastSample last) { return last.HasData && last.Data && !last.Data->OnGround; }

void StopCountdown(TFlightState& st, IFlightActivityHost& host)
{
    st.Integrity.FPauseRiskSinceTick = 0;
    if (st.Activity.FFlightActive)
        host.ShowStatus(kStatusSimResumed, kColourIntegrityResumed);
}

} // namespace

std::string_view FormatPauseCountdown(char (&buf)[64], uint64_t remainingMs)
{
    const unsigned long long minutes = remainingMs / 60000;
    const unsigned long long seconds = (remainingMs / 1000) % 60;
    const int n = std::snprintf(buf, sizeof buf, "PAUSE SIM - ANNULATION %llu:%2.2llu", minutes, seconds);
    return std::string_view(buf, n > 0 ? std::size_t(n) : 0);
}

void HandlePauseState(TFlightState& st, uint32_t pauseFlags, bool paused, TLastSample last,
                      IFlightActivityHost& host)
{
    TIntegrityState& i = st.Integrity;
    i.FSimulatorPauseFlags = pauseFlags;
    i.FSimulatorPaused = paused;
    if (paused) {
        if (st.Activity.FFlightActive && AirborneForPause(last)) {
            if (i.FPauseRiskSinceTick == 0)
                i.FPauseRiskSinceTick = host.TickMs();
            host.ShowStatus(kStatusPauseStart, kColourIntegrityWarning);
        }
    } else if (i.FPauseRiskSinceTick != 0) {
        StopCountdown(st, host);
    }
}

void RunPauseCountdown(TFlightState& st, TLastSample last, bool connected, IFlightActivityHost& host)
{
    TIntegrityState& i = st.Integrity;
    if (st.Activity.FFlightActive && AirborneForPause(last) && connected && i.FSimulatorPaused) {
        const uint64_t now = host.TickMs();
        if (i.FPauseRiskSinceTick == 0)
            i.FPauseRiskSinceTick = now;
        const uint64_t elapsed = now >= i.FPauseRiskSinceTick ? now - i.FPauseRiskSinceTick : 0;
        if (elapsed < kPauseCancelMs) {
            char buf[64];
            host.ShowStatus(FormatPauseCountdown(buf, kPauseCancelMs - elapsed), kColourIntegrityWarning);
        } else {
            AbortFlightForPause(st, host);
        }
        return;
    }
    if (i.FPauseRiskSinceTick != 0)
        StopCountdown(st, host);
}

void AbortFlightForPause(TFlightState& st, IFlightActivityHost& host)
{
    // The guard stays set after the cancellation and only a reset clears it.
    if (st.Integrity.FPauseAbortTriggered)
        return;
    st.Integrity.FPauseAbortTriggered = true;
    if (host.ReportingPossible() && st.Remote.FRemoteFlightId > 0)
        host.AbortFlightAsync(st.Remote.FRemoteFlightId, kPauseAbortReason);
    const std::string metricKey = host.FlightMetricKey();
    if (!metricKey.empty()) {
        host.DeleteActiveStateFile(metricKey);
        host.DeleteLiveFiles(metricKey);
    }
    host.DiscardTrack();
    st.Telemetry.FFlightTelemetry.clear();
    if (host.MapReady())
        host.RunMapScript(kResetTransientPanels);
    ResetFlightState(st);
    st.Activity.FIgnoreFlightUntilGround = true;
    st.Integrity.FPauseAbortTriggered = true;
    host.ShowStatus(kStatusPauseCancelled);
}

void HandleFlightIntegrity(TFlightState& st, std::string_view reason, float value, TLastSample last,
                           IFlightActivityHost& host)
{
    if (!st.Activity.FFlightActive || !last.HasData || !last.Data || last.Data->OnGround)
        return;
    TIntegrityState& i = st.Integrity;
    const bool simRate = SameTextAscii(reason, "SIM_RATE");
    if (simRate)
        ++i.FSimRateViolationCount;
    else if (SameTextAscii(reason, "POSITION_CHANGED"))
        ++i.FPositionChangeCount;
    i.FFlightCertified = false;
    if (simRate)
        host.ShowStatus(Format("VOL NON CERTIFIÉ · SIM RATE %.2fx BLOQUÉ", {double(value)}), kColourIntegrityWarning);
    else
        host.ShowStatus(kStatusRepositioned, kColourIntegrityWarning);
}

void HandleCrashState(TFlightState& st, uint32_t crashFlags, bool reset, TLastSample last,
                      IFlightActivityHost& host)
{
    TIntegrityState& i = st.Integrity;
    if (reset) {
        i.FCrashFinishTriggered = false;
        st.Activity.FFlightFinishInProgress = false;
        i.FLastCrashFlags = 0;
        return;
    }
    i.FLastCrashFlags = crashFlags;
    const TFlightActivityState& a = st.Activity;
    if (!i.FCrashFinishTriggered && a.FAircraftReady && a.FFlightActive &&
        (st.Takeoff.FTakeoffSequenceConfirmed || a.FTakeoffEstimated) && a.FTakeoffTime) {
        i.FCrashFinishTriggered = true;
        static const TAircraftSample kNoSample{};
        FinishCrashedFlight(st, last.HasData && last.Data ? *last.Data : kNoSample, crashFlags, host);
    }
}

void FinishCrashedFlight(TFlightState& st, const TAircraftSample& s, uint32_t crashFlags, IFlightActivityHost& host)
{
    TFlightActivityState& a = st.Activity;
    if (!a.FFlightActive)
        return;
    TRemoteFinishArgs args;
    args.LandedAt = host.LocalNow();
    const int64_t seconds = WholeSecondsBetween(a.FTakeoffTime, args.LandedAt);
    args.FlightSeconds = seconds > 0 ? seconds : 0;
    args.FuelUsedLbs = std::max(0.0, a.FTakeoffFuelLbs - s.FuelWeightLbs);
    args.Crash = true;
    args.CrashFlags = crashFlags;

    const double v = std::fabs(s.TouchdownNormalVelocity);
    st.Touchdown.FLastLandingFpm = v > 0.01 ? -std::fabs(s.TouchdownNormalVelocity * 60) : a.FLastAirborneVerticalSpeed;

    host.ShowStatus(kStatusCrash, kColourCrash);
    host.FinishRemoteFlight(s, args);

    a.FFlightActive = false;
    a.FHasFlightDistancePoint = false;
    EndTakeoffTracking(st.Takeoff);

    const std::string& key = host.FlightMetricKey();
    if (!key.empty()) {
        host.DeleteActiveStateFile(key);
        host.DeleteLiveFiles(key);
    }
}

} // namespace vantrel
