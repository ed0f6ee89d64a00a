/*
 * Moves the flight activity state machine and clears the per-flight state. NextFlightActivity is a
 * pure transition from a state and an event. MoveFlightActivity applies it and keeps
 * FFinishStarted in step with the event. ResetFlightState sends the Reset event through the same
 * transition before it clears the subsystem groups, so the activity after a reset comes from the
 * table and not from a default.
 */
#include "flight/FlightState.h"

namespace vantrel {

EFlightActivity NextFlightActivity(EFlightActivity state, EActivityEvent event)
{
    using S = EFlightActivity;
    using E = EActivityEvent;
    // A reset, a cancellation and readiness leave every state the same way: they keep only whether a
    // flight is held and whether samples are ignored until the aircraft is on the ground.
    switch (event) {
    case E::Reset:
        // RestoredIgnoreUntilGround also falls back to IgnoreUntilGround here, so a reset forgets
        // the restored flight but keeps the ignoring.
        return IgnoresUntilGround(state) ? S::IgnoreUntilGround : S::Unclassified;
    case E::Cancelled:
        // Any holding state, Active and Finishing included, becomes RestoredIgnoreUntilGround, so
        // the flight is judged again once the aircraft is on the ground.
        return HoldsFlight(state) ? S::RestoredIgnoreUntilGround : S::IgnoreUntilGround;
    case E::Ready:
        if (IgnoresUntilGround(state))
            return state;
        // A flying or finishing flight returns to Restored here and is judged afresh by the next
        // sample, like a flight brought back from its record.
        return HoldsFlight(state) ? S::Restored : S::Unclassified;
    default:
        break;
    }

    // Only events other than Reset, Cancelled and Ready reach this table.
    switch (state) {
    case S::Unclassified:
        if (event == E::RecordRestored)
            return S::Restored;
        if (event == E::Classified)
            return S::Idle;
        if (event == E::Candidate)
            return S::AirborneWatch;
        break;
    case S::Restored:
        switch (event) {
        case E::LandedUnseen:
            // A restored flight that landed unseen goes straight to the end-of-flight sequence,
            // without a Touchdown event.
            return S::Finishing;
        case E::Dropped:
            return S::Idle;
        case E::Resumed:
            return S::Active;
        case E::Candidate:
            return S::ResumeWatch;
        case E::Classified:
            return S::ResumeWait;
        case E::FlightEnded:
            return S::Unclassified;
        default:
            break;
        }
        break;
    case S::IgnoreUntilGround:
        if (event == E::RecordRestored)
            return S::RestoredIgnoreUntilGround;
        // Unclassified, not Idle, so the first sample on the ground is classified afresh.
        if (event == E::BackOnGround)
            return S::Unclassified;
        break;
    case S::RestoredIgnoreUntilGround:
        if (event == E::BackOnGround)
            return S::Restored;
        if (event == E::FlightEnded)
            return S::IgnoreUntilGround;
        break;
    case S::Idle:
        if (event == E::Started)
            return S::Active;
        break;
    case S::AirborneWatch:
        if (event == E::WatchLost || event == E::WatchLostOnGround)
            return S::Idle;
        if (event == E::Started)
            return S::Active;
        break;
    case S::ResumeWait:
        if (event == E::Candidate)
            return S::ResumeWatch;
        if (event == E::Started)
            return S::ActiveResumeWait;
        break;
    case S::ResumeWatch:
        if (event == E::WatchLost)
            return S::ResumeWait;
        // On the ground the restored flight cannot go on, so the state drops to Idle and not back
        // to ResumeWait.
        if (event == E::WatchLostOnGround)
            return S::Idle;
        if (event == E::Resumed)
            return S::Active;
        break;
    case S::Active:
        if (event == E::Touchdown)
            return S::Finishing;
        if (event == E::FlightEnded)
            return S::Idle;
        break;
    case S::Finishing:
        if (event == E::FlightEnded)
            return S::Idle;
        // The simulator's crash reset gives the flight back to Active.
        if (event == E::FinishCleared)
            return S::Active;
        break;
    case S::ActiveResumeWait:
        if (event == E::Candidate)
            return S::ActiveResumeWatch;
        // In the combined states Touchdown and FlightEnded act on the flying part only;
        // FlightEnded returns the resume part alone, which then runs.
        if (event == E::Touchdown)
            return S::FinishingResumeWait;
        if (event == E::FlightEnded)
            return S::ResumeWait;
        break;
    case S::ActiveResumeWatch:
        if (event == E::Touchdown)
            return S::FinishingResumeWatch;
        if (event == E::FlightEnded)
            return S::ResumeWatch;
        break;
    case S::FinishingResumeWait:
        if (event == E::Candidate)
            return S::FinishingResumeWatch;
        if (event == E::FlightEnded)
            return S::ResumeWait;
        if (event == E::FinishCleared)
            return S::ActiveResumeWait;
        break;
    case S::FinishingResumeWatch:
        if (event == E::FlightEnded)
            return S::ResumeWatch;
        if (event == E::FinishCleared)
            return S::ActiveResumeWatch;
        break;
    }
    // Every event without a row leaves the state as it was.
    return state;
}

void MoveFlightActivity(TFlightActivityState& a, EActivityEvent event)
{
    a.FActivity = NextFlightActivity(a.FActivity, event);
    // The flag follows the event itself, whether or not the transition changed the state.
    switch (event) {
    case EActivityEvent::Touchdown:
    case EActivityEvent::LandedUnseen:
        a.FFinishStarted = true;
        break;
    case EActivityEvent::Started:
    case EActivityEvent::Resumed:
    case EActivityEvent::FinishCleared:
        a.FFinishStarted = false;
        break;
    default:
        break;
    }
}

void ResetFlightState(TFlightState& state)
{
    // Certification and counters, the finish-started flag, the ignore-until-ground state and the flight
    // keys outlive a reset on purpose: a restored flight is not certified, and a cancelled flight keeps
    // ignoring samples until the aircraft is on the ground.
    TFlightActivityState& a = state.Activity;
    // Worked out before the struct is cleared, because the transition needs the old activity.
    const EFlightActivity activity = NextFlightActivity(a.FActivity, EActivityEvent::Reset);
    const bool finishStarted = a.FFinishStarted;
    a = TFlightActivityState{};
    a.FActivity = activity;
    a.FFinishStarted = finishStarted;

    // Only the pause and crash fields are cleared; FFigures, with the certification and its
    // counts, stays as it was.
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
}

} // namespace vantrel
