#include "flight/FlightState.h"

namespace vantrel {

void ResetFlightState(TFlightState& state)
{
    // Certification and counters, the finish-in-progress and ignore-until-ground flags and the flight
    // keys outlive a reset on purpose: a restored flight is not certified, and a cancelled flight keeps
    // ignoring samples until the aircraft is on the ground.
    TFlightActivityState& a = state.Activity;
    const bool finishInProgress = a.FFlightFinishInProgress;
    const bool ignoreUntilGround = a.FIgnoreFlightUntilGround;
    a = TFlightActivityState{};
    a.FFlightFinishInProgress = finishInProgress;
    a.FIgnoreFlightUntilGround = ignoreUntilGround;

    TIntegrityState& i = state.Integrity;
    i.FPauseRiskSinceTick = 0;
    i.FPauseAbortTriggered = false;
    i.FSimulatorPauseFlags = 0;
    i.FSimulatorPaused = false;
    i.FCrashFinishTriggered = false;
    i.FLastCrashFlags = 0;

    ResetTakeoffState(state.Takeoff);
    ResetApproachState(state.Approach);
    ResetTouchdownState(state.Touchdown);
    ResetTransportState(state.Transport);
    ResetTelemetry(state.Telemetry);

    state.Remote = TRemoteFlightState{};
}

} // namespace vantrel
