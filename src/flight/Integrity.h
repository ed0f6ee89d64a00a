#pragma once
// Flight integrity: a flight counts only when flown in real time, without jumps and to a normal end.
// Pauses in flight start a 20-minute countdown that cancels the flight; rate changes and repositioning
// take the certification away; a crash ends the flight without a logbook line. Each handler changes the
// flight state and returns what the program must do about it, in order.

#include "flight/FlightEvents.h"
#include "flight/FlightState.h"
#include "sim/AircraftSample.h"

#include <cstdint>
#include <string_view>

namespace vantrel {

constexpr uint64_t kPauseCancelMs = 1200000; // 20 minutes
constexpr uint32_t kColourIntegrityWarning = 0xFFFFD33D;
constexpr uint32_t kColourIntegrityResumed = 0xFF49F279;
constexpr uint32_t kColourCrash = 0xFFFF4D4D;
constexpr const char* kStatusPauseStart = "PAUSE SIM - ANNULATION 20:00";
constexpr const char* kStatusSimResumed = "SIM REPRIS - VOL MAINTENU";
constexpr const char* kStatusPauseCancelled = "VOL ANNULE - Pause simulateur superieure a 20 minutes";
constexpr const char* kStatusCrash = "CRASH DÉTECTÉ PAR MSFS / SIMCONNECT";
constexpr const char* kStatusRepositioned = "VOL NON CERTIFIÉ · REPOSITIONNEMENT DÉTECTÉ";
constexpr const char* kPauseAbortReason = "SIM_PAUSE_20M";

// The last stored sample, as the handlers see it.
struct TLastSample {
    bool HasData = false;
    const TAircraftSample* Data = nullptr; // valid when HasData
};

// "PAUSE SIM - ANNULATION m:ss" for the milliseconds left, written into buf (no allocation).
std::string_view FormatPauseCountdown(char (&buf)[64], uint64_t remainingMs);

TFlightEvents HandlePauseState(TFlightState& st, uint32_t pauseFlags, bool paused, TLastSample last, uint64_t nowTick);

// Who is told of a cancelled flight: the web service, about its flight (0: none), when reporting is possible.
struct TRemoteFlightRef {
    bool ReportingPossible = false;
    int64_t FlightId = 0;
};

// One pump tick of the in-flight pause countdown.
TFlightEvents RunPauseCountdown(TFlightState& st, TLastSample last, bool connected, uint64_t nowTick,
                                TRemoteFlightRef remote, bool hasFlightKey);

// Cancels the flight after 20 minutes of pause: the service is told, the files and the track go, and
// nothing is tracked until the aircraft is on the ground. Runs at most once while the guard is set.
void AbortFlightForPause(TFlightState& st, TRemoteFlightRef remote, bool hasFlightKey, TFlightEvents& ev);

TFlightEvents HandleFlightIntegrity(TFlightState& st, std::string_view reason, float value, TLastSample last);

TFlightEvents HandleCrashState(TFlightState& st, uint32_t crashFlags, bool reset, TLastSample last,
                               const TLocalDateTime& now, bool hasFlightKey);

// The crash end: the service is told, the recovery files go, no logbook line is written.
void FinishCrashedFlight(TFlightState& st, const TAircraftSample& sample, uint32_t crashFlags,
                         const TLocalDateTime& now, bool hasFlightKey, TFlightEvents& ev);

} // namespace vantrel
