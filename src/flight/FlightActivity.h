#pragma once
// The flight activity state machine: when a flight starts (a measured takeoff run, or an aircraft found
// airborne for 30 s), when a flight interrupted by a restart is resumed, how far it flies, and the
// touchdown that hands over to the end-of-flight sequence. Its states are EFlightActivity (FlightState.h),
// moved only by NextFlightActivity. It decides only: what the program must do about it comes back as
// events, in order.

#include "flight/FlightEvents.h"
#include "flight/FlightState.h"
#include "sim/AircraftSample.h"
#include "util/DateTime.h"
#include "util/ProductInfo.h"

#include <string>

namespace vantrel {

constexpr const char* kCaptionPlain = kProductCaption;
constexpr const char* kCaptionWebTracked = kProductCaptionWebTracked;
constexpr const char* kStatusReadyForNewFlight = "Pret pour un nouveau vol";
// Why the service flight of a takeoff aborted after liftoff is aborted.
constexpr const char* kTakeoffAbortedReason = "TAKEOFF_ABORTED";

// Airborne watch length, minimum flight time before a touchdown counts, recovery record cadence.
constexpr uint64_t kAirborneWatchMs = 30000;
constexpr int64_t kMinFlightSecondsForTouchdown = 20;
constexpr uint64_t kFlightStateSaveIntervalMs = 5000;
// A restored flight is taken up where it stands only from a record at most this old, and with the
// aircraft no farther from the record's last position than this speed (plus the slack) could have
// taken it since; otherwise the airborne watch decides, and a flight on the ground is given up.
constexpr int64_t kRestoredRecordMaxAgeSeconds = 30 * 60;
constexpr double kRestoredFlightMaxSpeedKt = 600;
constexpr double kRestoredFlightSlackNm = 5;
// An active flight whose aircraft is back on the ground below this speed without a touchdown that ended
// it (a takeoff aborted after liftoff) is given up: the next takeoff is the flight.
constexpr double kAbortedFlightGroundSpeedKt = 30;
// The bounce watch after a landing ends once the roll-out is slower than this: no wheel leaves the
// ground again below it.
constexpr double kBounceWatchEndSpeedKt = 40;
// Position steps outside 0..5 NM (slews, teleports, bad samples) are not counted.
constexpr double kMaxDistanceStepNm = 5;

// Not on ground, at least 150 ft above ground, 40 kt ground speed and 40 kt airspeed.
bool IsAirborneCandidate(const TAircraftSample& sample);

// What the state machine reads of the program for one sample.
struct TFlightActivityInputs {
    uint64_t NowTick = 0;
    TLocalDateTime LocalNow{};
    const std::string& TrackFlightKey;  // the key in force
    const std::string& FlightMetricKey; // the key of the active-flight record
    bool ReportingPossible = false;
    int64_t RemoteFlightId = 0; // the service flight of the flight in progress (0: none)
};

// Whether the restored flight's record is fresh and the aircraft where that record left it.
bool RestoredFlightIsHere(const TFlightActivityState& state, const TAircraftSample& sample, const TLocalDateTime& now);

// Every sample before readiness: an aircraft in the air under the key of a recovery record gets the
// record now (LoadRecord) and, when that flight is here, is ready at once so the flight resumes on this
// sample instead of after the readiness delay.
TFlightEvents ResumeRestoredFlightEarly(TFlightState& state, const TAircraftSample& sample,
                                        const TFlightActivityInputs& in);

// Every sample while the aircraft is ready, after the takeoff measurement. A LoadRecord event ends the
// sample: the restore clears the readiness, so the restored flight is judged on a later sample.
TFlightEvents UpdateFlightActivity(TFlightState& state, const TAircraftSample& sample, const TFlightActivityInputs& in);

// The positive touchdown rate in ft/min: the simulator's touchdown normal velocity when it holds one,
// else the last airborne vertical speed.
double TouchdownRateFpm(const TAircraftSample& sample, double lastAirborneVerticalSpeed);

// Whole seconds from `from` to `to` (truncated), 0 when `from` is unset; may be negative.
int64_t WholeSecondsBetween(const std::optional<TLocalDateTime>& from, const TLocalDateTime& to);

} // namespace vantrel
