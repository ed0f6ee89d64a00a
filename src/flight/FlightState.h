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

// Where the flight activity stands: one state at a time, moved only by NextFlightActivity.
enum class EFlightActivity : uint8_t {
    Unclassified,              // no flight; the next sample once ready says where the aircraft is
    Restored,                  // a flight brought back by its recovery record, not yet judged
    IgnoreUntilGround,         // a cancelled flight: nothing is followed until the aircraft is on the ground
    RestoredIgnoreUntilGround, // the same, with a flight restored meanwhile (judged once on the ground)
    Idle,                      // no flight: waiting for a liftoff after a measured takeoff run
    AirborneWatch,             // an aircraft found in the air, watched 30 s before its flight starts
    ResumeWait,                // a restored flight in the air, not yet fast and high enough for the watch
    ResumeWatch,               // a restored flight watched 30 s before it goes on
    Active,                    // a flight flies
    Finishing,                 // its touchdown handed it to the end-of-flight sequence
    // A flight started by a measured takeoff while a restored flight still waited for its watch: that
    // watch stays armed (and runs once this flight has ended), the rest is as Active and Finishing.
    ActiveResumeWait,
    ActiveResumeWatch,
    FinishingResumeWait,
    FinishingResumeWatch,
};
static_assert(unsigned(EFlightActivity::FinishingResumeWatch) < 32, "HoldsFlight keeps the states in one mask");

// What moves the flight activity from one state to the next.
enum class EActivityEvent : uint8_t {
    Reset,             // the flight state is cleared (a record load, a cancelled flight)
    RecordRestored,    // a recovery record brings back an active flight
    Cancelled,         // a flight cancelled for a long pause: nothing is followed until on the ground
    Ready,             // the aircraft became ready: its next sample is judged afresh
    BackOnGround,      // the aircraft of a cancelled flight is on the ground
    Classified,        // judged: no flight (restored: in the air, below the watch's figures)
    Candidate,         // judged or seen a candidate for the airborne watch: the watch starts
    LandedUnseen,      // a restored flight on the ground where its record left it: it ends unmeasured
    Dropped,           // a restored flight with nothing to resume
    Resumed,           // a restored flight goes on
    WatchLost,         // the watched aircraft is no longer a candidate, still in the air
    WatchLostOnGround, // the same, on the ground
    Started,           // a new flight: the airborne watch ran its 30 s, or a liftoff after a measured run
    Touchdown,         // a touchdown hands the flight to the end-of-flight sequence
    FlightEnded,       // the end-of-flight sequence, a crash, or a takeoff aborted after liftoff ended it
    FinishCleared,     // the simulator's crash reset: the touchdown no longer holds the flight
};

// Phases, readiness and the flight activity state machine.
struct TFlightActivityState {
    std::string FFlightPhase = "PARKING";
    bool FAircraftReady = false;
    uint64_t FAircraftReadySinceTick = 0;
    std::string FAircraftReadyTitle;
    EFlightActivity FActivity = EFlightActivity::Unclassified;
    bool FWasOnGround = true;
    // A touchdown started the end-of-flight sequence and no flight started since. It outlives the end
    // of the flight and a reset: a pending end-of-flight sequence tells its own flight from a newer one
    // by it.
    bool FFinishStarted = false;

    // The airborne watch.
    uint64_t FStartupAirborneSinceTick = 0;
    std::optional<TLocalDateTime> FStartupAirborneStartTime;
    double FStartupAirborneDistanceNm = 0;
    double FStartupAirborneLastLat = 0;
    double FStartupAirborneLastLon = 0;
    double FStartupAirborneFuelLbs = 0;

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

struct TFlightState {
    TFlightActivityState Activity;
    TTakeoffState Takeoff;
    TApproachState Approach;
    TTouchdownState Touchdown; // also the G extremes of the flight
    TTransportState Transport;
    TIntegrityState Integrity;
    TTelemetryState Telemetry;
};

// The one transition of the flight activity. An event that does not apply to a state leaves it.
EFlightActivity NextFlightActivity(EFlightActivity state, EActivityEvent event);

// Moves the activity by `event`, and keeps FFinishStarted with it.
void MoveFlightActivity(TFlightActivityState& activity, EActivityEvent event);

// A flight is held: restored, flying or finishing. Asked several times per sample, so a mask, inline.
constexpr bool HoldsFlight(EFlightActivity state)
{
    using S = EFlightActivity;
    constexpr auto bit = [](S s) { return 1u << unsigned(s); };
    constexpr unsigned kHolding = bit(S::Restored) | bit(S::RestoredIgnoreUntilGround) | bit(S::Active) |
                                  bit(S::Finishing) | bit(S::ActiveResumeWait) | bit(S::ActiveResumeWatch) |
                                  bit(S::FinishingResumeWait) | bit(S::FinishingResumeWatch);
    return (kHolding >> unsigned(state)) & 1u;
}
constexpr bool IsFlightActive(const TFlightActivityState& activity)
{
    return HoldsFlight(activity.FActivity);
}

// Nothing is followed until the aircraft is on the ground.
constexpr bool IgnoresUntilGround(EFlightActivity state)
{
    return state == EFlightActivity::IgnoreUntilGround || state == EFlightActivity::RestoredIgnoreUntilGround;
}
constexpr bool IsIgnoringUntilGround(const TFlightActivityState& activity)
{
    return IgnoresUntilGround(activity.FActivity);
}

// Clears every per-flight field. Leaves the certification and its counters, the finish-started flag,
// the ignore-until-ground state and the flight keys alone.
void ResetFlightState(TFlightState& state);

} // namespace vantrel
