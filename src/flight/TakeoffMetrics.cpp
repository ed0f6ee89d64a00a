/*
 * Advances the takeoff state by one sample, comparing its on-ground flag with the previous
 * sample's. The steps run in a fixed order: landing roll-out flag, abandoned roll, taxi, roll
 * start, roll distance, liftoff, initial climb. Each step therefore sees the flags that earlier
 * steps set on the same sample. Taxi and roll sum the distance from stored last positions, liftoff
 * snapshots the rotation values, and the analysis is reported once after the climb window.
 */
#include "flight/TakeoffMetrics.h"

#include "flight/LandingScores.h"
#include "util/Geo.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

// Adds the step from the last position unless it is a jump (or not a number).
void AddStep(double& total, double lastLat, double lastLon, double lat, double lon)
{
    // A NaN distance fails both comparisons, so it adds nothing.
    const double d = DistanceNm(lastLat, lastLon, lat, lon);
    if (d >= 0 && d <= kTakeoffMaxStepNm)
        total += d;
}

// Whole seconds between two local date-times, truncated.
int WholeSecondsBetween(const TLocalDateTime& from, const TLocalDateTime& to)
{
    // Integer division truncates: 2.9 s gives 2.
    return static_cast<int>((WallClockMs(to) - WallClockMs(from)) / 1000);
}

} // namespace

TTakeoffUpdateResult UpdateTakeoffMetrics(TTakeoffState& s, const TAircraftSample& d, const TTakeoffInputs& in)
{
    TTakeoffUpdateResult result;
    const bool onGround = d.OnGround;

    // A touchdown starts a roll-out that lasts until the aircraft is back at taxi speed.
    if (onGround && !in.FWasOnGround)
        s.FLandingRollout = true;
    else if (onGround && d.GroundSpeed < kRollStartSpeedKt)
        s.FLandingRollout = false;

    // A roll slowed down on the ground without lifting off is over: the next run starts afresh.
    if (onGround && s.FTakeoffRollTracking && d.GroundSpeed < kRollEndSpeedKt) {
        s.FTakeoffRollTracking = false;
        s.FTakeoffRollHasPoint = false;
    }

    // Taxi.
    if (onGround && d.GroundSpeed >= 1 && d.GroundSpeed < kRollStartSpeedKt && !s.FTakeoffRollTracking) {
        // The first taxi sample resets the taxi figures. Tracking then continues through stops
        // below 1 kt, since only liftoff clears it here.
        if (!s.FTaxiTracking) {
            s.FTaxiTracking = true;
            s.FTaxiStartTime = in.LocalNow;
            s.FFigures.FTaxiDistanceNm = 0;
            s.FFigures.FTaxiMaxSpeedKt = 0;
            s.FTaxiLastLat = d.Latitude;
            s.FTaxiLastLon = d.Longitude;
            s.FTaxiHasPoint = true;
        }
        if (d.GroundSpeed > s.FFigures.FTaxiMaxSpeedKt)
            s.FFigures.FTaxiMaxSpeedKt = d.GroundSpeed;
        // The last position is updated even when a jump is dropped, so the next step starts from
        // the new position.
        AddStep(s.FFigures.FTaxiDistanceNm, s.FTaxiLastLat, s.FTaxiLastLon, d.Latitude, d.Longitude);
        s.FTaxiLastLat = d.Latitude;
        s.FTaxiLastLon = d.Longitude;
    }

    // Roll start.
    if (onGround && in.FWasOnGround && !s.FLandingRollout && d.GroundSpeed >= kRollStartSpeedKt &&
        !s.FTakeoffRollTracking) {
        // A touchdown sample fails the in.FWasOnGround test, and FLandingRollout blocks the ground
        // run after it, so a landing at 120 kt does not start a takeoff roll.
        s.FTakeoffRollTracking = true;
        s.FTakeoffRollStartTime = in.LocalNow;
        s.FFigures.FTakeoffRollDistanceNm = 0;
        s.FTakeoffRollLastLat = d.Latitude;
        s.FTakeoffRollLastLon = d.Longitude;
        s.FTakeoffRollHasPoint = true;
        // Taxi time runs from the first taxi sample to the roll start.
        if (s.FTaxiTracking && s.FTaxiStartTime)
            s.FFigures.FTaxiDurationSec = WholeSecondsBetween(*s.FTaxiStartTime, in.LocalNow);
    }

    // Roll distance.
    if (onGround && s.FTakeoffRollTracking) {
        // The roll-start sample adds a zero step, since its last position was just set to the same
        // point.
        AddStep(s.FFigures.FTakeoffRollDistanceNm, s.FTakeoffRollLastLat, s.FTakeoffRollLastLon, d.Latitude,
                d.Longitude);
        s.FTakeoffRollLastLat = d.Latitude;
        s.FTakeoffRollLastLon = d.Longitude;
    }

    // Liftoff: only a liftoff after a real roll counts as a takeoff.
    if (in.FWasOnGround && !onGround) {
        // A liftoff after 0.01 NM of roll or less, or without a tracked roll, clears the
        // confirmation and the pending analysis instead of measuring anything.
        if (s.FTakeoffRollTracking && s.FTakeoffRollStartTime && s.FFigures.FTakeoffRollDistanceNm > 0.01) {
            s.FFigures.FTakeoffRollDurationSec = WholeSecondsBetween(*s.FTakeoffRollStartTime, in.LocalNow);
            s.FFigures.FRotationIasKt = d.Airspeed;
            s.FFigures.FRotationGsKt = d.GroundSpeed;
            s.FFigures.FRotationPitchDeg = d.PitchDegrees;
            s.FFigures.FRotationBankDeg = d.BankDegrees;
            s.FFigures.FRotationFlaps = d.FlapsHandleIndex;
            s.FFigures.FTakeoffCrosswindKt = CrosswindKt(d.WindVelocity, d.WindDirection, d.Heading);
            // The climb maxima are seeded from the liftoff sample; a negative vertical speed
            // counts as 0.
            s.FFigures.FInitialClimbMaxVs = std::max(0.0, d.VerticalSpeed);
            s.FFigures.FInitialClimbMaxPitch = std::fabs(d.PitchDegrees);
            s.FFigures.FInitialClimbMaxBank = std::fabs(d.BankDegrees);
            s.FTakeoffSequenceConfirmed = true;
            s.FFreightWarningTakeoffOccurred = true;
            s.FTakeoffAnalysisPending = true;
            s.FTakeoffAnalysisShown = false;
            s.FTakeoffAnalysisStartTick = in.NowTick;
            s.FTaxiTracking = false;
        } else {
            s.FTakeoffSequenceConfirmed = false;
            s.FTakeoffAnalysisPending = false;
        }
    }

    // Initial climb, then the analysis once the window has passed.
    if (s.FTakeoffSequenceConfirmed && s.FTakeoffAnalysisPending && !onGround) {
        if (d.VerticalSpeed > s.FFigures.FInitialClimbMaxVs)
            s.FFigures.FInitialClimbMaxVs = d.VerticalSpeed;
        if (std::fabs(d.PitchDegrees) > s.FFigures.FInitialClimbMaxPitch)
            s.FFigures.FInitialClimbMaxPitch = std::fabs(d.PitchDegrees);
        if (std::fabs(d.BankDegrees) > s.FFigures.FInitialClimbMaxBank)
            s.FFigures.FInitialClimbMaxBank = std::fabs(d.BankDegrees);
        // The first test keeps the unsigned subtraction from wrapping when the tick is earlier
        // than the liftoff tick.
        if (in.NowTick >= s.FTakeoffAnalysisStartTick &&
            in.NowTick - s.FTakeoffAnalysisStartTick >= kInitialClimbWindowMs && !s.FTakeoffAnalysisShown) {
            s.FTakeoffAnalysisShown = true;
            s.FTakeoffAnalysisPending = false;
            result.AnalysisCompleted = true;
            result.SaveActiveFlightState = in.FFlightActive;
        }
    }

    // Back on the ground after being airborne, slow: the roll is over.
    if (onGround && s.FTakeoffRollTracking && d.GroundSpeed < 10 && !in.FWasOnGround) {
        s.FTakeoffRollTracking = false;
        s.FTakeoffRollHasPoint = false;
    }

    return result;
}

} // namespace vantrel
