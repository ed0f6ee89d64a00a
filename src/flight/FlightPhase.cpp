#include "flight/FlightPhase.h"

namespace vantrel {

const char* ComputeFlightPhase(const TAircraftSample& s)
{
    // First matching row wins; there is no landing-roll phase, a fast rollout reads as a takeoff roll.
    if (s.OnGround) {
        if (s.GroundSpeed < 1)
            return phases::kParking;
        if (s.GroundSpeed < 45)
            return phases::kTaxi;
        return phases::kTakeoffRoll;
    }
    if (s.AltitudeAGL < 1200)
        return s.VerticalSpeed < -250 ? phases::kApproach : phases::kInitialClimb;
    if (s.VerticalSpeed > 500)
        return phases::kClimb;
    if (s.VerticalSpeed < -500)
        return phases::kDescent;
    return phases::kCruise;
}

} // namespace vantrel
