#pragma once
// The per-flight state of the companion, grouped by subsystem. Every field keeps the name the rest of
// the system knows it by; the groups only say who writes them.

#include "flight/ApproachState.h"
#include "flight/LandingState.h"
#include "flight/TakeoffState.h"
#include "flight/TelemetryRecorder.h"
#include "flight/TransportClassification.h"
#include "records/IntegrityFigures.h"
#include "util/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vantrel {

// Phases, readiness and the flight activity state machine.
struct TFlightActivityState {
    std::string FFlightPhase = "PARKING";
    bool FAircraftReady = false;
    uint64_t FAircraftReadySinceTick = 0;
    std::string FAircraftReadyTitle;
    bool FFlightStateKnown = false;
    bool FWasOnGround = true;
    bool FFlightActive = false;
    bool FIgnoreFlightUntilGround = false;

    bool FStartupAirborneCandidate = false;
    uint64_t FStartupAirborneSinceTick = 0;
    std::optional<TLocalDateTime> FStartupAirborneStartTime;
    double FStartupAirborneDistanceNm = 0;
    double FStartupAirborneLastLat = 0;
    double FStartupAirborneLastLon = 0;
    double FStartupAirborneFuelLbs = 0;
    bool FStartupResumeExisting = false;

    std::optional<TLocalDateTime> FTakeoffTime;
    bool FTakeoffEstimated = false;
    double FTakeoffFuelLbs = 0;
    double FTakeoffWeightLbs = 0;
    double FFlightDistanceNm = 0;
    double FFlightLastLat = 0;
    double FFlightLastLon = 0;
    bool FHasFlightDistancePoint = false;
    double FLastAirborneVerticalSpeed = 0;
    uint64_t FLastFlightStateSaveTick = 0;
    bool FFlightFinishInProgress = false;
    // When the restored recovery record was written (unset: no record, or one that does not say).
    std::optional<TLocalDateTime> FRestoredSaveTime;
};

// Pauses, integrity violations and crashes.
struct TIntegrityState {
    uint32_t FSimulatorPauseFlags = 0;
    bool FSimulatorPaused = false;
    uint64_t FPauseRiskSinceTick = 0;
    bool FPauseAbortTriggered = false;
    // Certification and violation counts.
    TIntegrityFigures FFigures;
    bool FCrashFinishTriggered = false;
    uint32_t FLastCrashFlags = 0;
};

// The flight's counterpart on the web service.
struct TRemoteFlightState {
    int64_t FRemoteFlightId = 0;
    bool FRemoteFlightStartPending = false;
    bool FRemoteFlightAckShown = false;
    bool FRemoteFlightStartErrorShown = false;
    bool FRemoteFlightClosedForCurrentFlight = false;
    std::string FLastRemotePlanJson;
};

struct TFlightState {
    TFlightActivityState Activity;
    TTakeoffState Takeoff;
    TApproachState Approach;
    TTouchdownState Touchdown; // also the G extremes of the flight
    TTransportState Transport;
    TIntegrityState Integrity;
    TTelemetryState Telemetry;
    TRemoteFlightState Remote;
};

// Clears every per-flight field. Leaves the certification and its counters, the finish-in-progress
// flag, the ignore-until-ground flag and the flight keys alone.
void ResetFlightState(TFlightState& state);

} // namespace vantrel
