/*
 * Decides when an aircraft's telemetry can be trusted, using plausibility checks on each sample
 * and a timer that runs while the cleaned title stays the same, kept in TFlightActivityState.
 */
#include "flight/Readiness.h"

#include "util/Strings.h"

#include <cmath>

namespace vantrel {

namespace {

// Strictly more than 7999 ms: with a wait started at 1000, a sample at 9000 makes the aircraft
// ready but one at 8999 does not.
constexpr uint64_t kReadyAfterMs = 7999; // "more than 7999 ms": 8 s of stable samples

std::string CleanTitle(const TAircraftSample& s)
{
    return CleanAircraftTitle(s.Title());
}

bool PlausibleNumbers(const TAircraftSample& s)
{
    // Written so that a NaN fails every test.
    const double g = std::fabs(s.GForce);
    return s.Latitude >= -90 && s.Latitude <= 90 && s.Longitude >= -180 && s.Longitude <= 180 && g >= 0.2 && g <= 4 &&
           s.GroundSpeed >= 0 && s.GroundSpeed < 900 && s.Airspeed >= 0 && s.Airspeed < 900 &&
           std::fabs(s.VerticalSpeed) < 15000;
}

} // namespace

bool IsPlausibleAircraftSample(const TAircraftSample& sample)
{
    return PlausibleNumbers(sample) && !CleanTitle(sample).empty();
}

bool CheckAircraftReady(TFlightActivityState& state, const TAircraftSample& sample, uint64_t now)
{
    if (state.FAircraftReady)
        return false;
    if (!PlausibleNumbers(sample)) {
        state.FAircraftReadySinceTick = 0;
        state.FAircraftReadyTitle.clear();
        return false;
    }
    std::string title = CleanTitle(sample);
    if (title.empty()) {
        state.FAircraftReadySinceTick = 0;
        state.FAircraftReadyTitle.clear();
        return false;
    }
    // A new or changed title, compared without ASCII case, restarts the wait from this sample.
    if (!SameTextAscii(title, state.FAircraftReadyTitle)) {
        state.FAircraftReadyTitle = std::move(title);
        state.FAircraftReadySinceTick = now;
        return false;
    }
    // A start tick of 0 means no wait has started yet, so the wait begins here.
    if (state.FAircraftReadySinceTick == 0) {
        state.FAircraftReadySinceTick = now;
        return false;
    }
    if (now >= state.FAircraftReadySinceTick && now - state.FAircraftReadySinceTick > kReadyAfterMs) {
        state.FAircraftReady = true;
        MoveFlightActivity(state, EActivityEvent::Ready);
        // The aircraft that has just become ready is treated as starting on the ground.
        state.FWasOnGround = true;
        return true;
    }
    return false;
}

} // namespace vantrel
