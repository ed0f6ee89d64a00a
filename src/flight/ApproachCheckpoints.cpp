/*
 * Scores the approach at two heights above ground and keeps the figures in TApproachState.
 * UpdateApproachCheckpoints arms on a real descent from above 1500 ft. It then takes each
 * checkpoint once, when an approach sample falls in that height's band. EvaluateApproachCheckpoint
 * scores the checkpoint with ApproachCheckpointScore and updates the final score.
 */
#include "flight/ApproachCheckpoints.h"

#include "util/NumberFormat.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

int ApproachCheckpointScore(const TAircraftSample& d, TApproachHeight height)
{
    // Tighter limits closer to the ground.
    const double vLimit = height == TApproachHeight::Ft1000 ? 1000 : 900;
    const double bLimit = height == TApproachHeight::Ft1000 ? 20 : 15;

    // The four parts add up to at most 100 (35, 25, 25, 15). At 500 ft a sink of 1350 fpm is past
    // 1300 and earns 8, so with 5° bank, gear down and 140 kt the score is 73, not stable. At 1000
    // ft the same sink earns 20, for a score of 85.
    int points = 0;
    const double vs = std::fabs(d.VerticalSpeed);
    if (vs <= vLimit)
        points += 35;
    else if (vs <= vLimit + 400)
        points += 20;
    else if (vs <= vLimit + 700)
        points += 8;

    const double bank = std::fabs(d.BankDegrees);
    if (bank <= bLimit)
        points += 25;
    else if (bank <= bLimit + 10)
        points += 12;

    if (d.GearHandleDown)
        points += 25;
    if (d.Airspeed > 50)
        points += 15;
    return std::clamp(points, 0, 100);
}

void EvaluateApproachCheckpoint(TApproachState& s, const TAircraftSample& d, TApproachHeight height)
{
    const int score = ApproachCheckpointScore(d, height);
    const bool stable = score >= 80 && d.GearHandleDown;
    if (height == TApproachHeight::Ft1000) {
        s.FFigures.FApproachScore1000 = score;
        s.FFigures.FApproachVS1000 = d.VerticalSpeed;
        s.FFigures.FApproachIAS1000 = d.Airspeed;
        s.FFigures.FApproachBank1000 = d.BankDegrees;
        s.FFigures.FApproachGear1000 = d.GearHandleDown ? 1.0 : 0.0;
        s.FFigures.FApproachFlaps1000 = d.FlapsHandleIndex;
        s.FApproachChecked1000 = true;
        s.FFigures.FApproachStable1000 = stable;
    } else {
        s.FFigures.FApproachScore500 = score;
        s.FFigures.FApproachVS500 = d.VerticalSpeed;
        s.FFigures.FApproachIAS500 = d.Airspeed;
        s.FFigures.FApproachBank500 = d.BankDegrees;
        s.FFigures.FApproachGear500 = d.GearHandleDown ? 1.0 : 0.0;
        s.FFigures.FApproachFlaps500 = d.FlapsHandleIndex;
        s.FApproachChecked500 = true;
        s.FFigures.FApproachStable500 = stable;
    }

    // With both heights checked, the final score is their average rounded half to even, so 85 and
    // 72 give 78; with one height alone, its own score is used.
    if (s.FApproachChecked1000 && s.FApproachChecked500)
        s.FFigures.FApproachFinalScore =
            static_cast<int>(RoundHalfEven((s.FFigures.FApproachScore1000 + s.FFigures.FApproachScore500) / 2.0));
    else if (s.FApproachChecked1000)
        s.FFigures.FApproachFinalScore = s.FFigures.FApproachScore1000;
    else
        s.FFigures.FApproachFinalScore = s.FFigures.FApproachScore500;
}

bool UpdateApproachCheckpoints(TApproachState& s, const TAircraftSample& d, std::string_view flightPhase)
{
    const bool onGround = d.OnGround;
    const bool inDescentOrApproach = flightPhase == "DESCENT" || flightPhase == "APPROACH";

    // Arming needs a real descent from above 1500 ft; it is never undone during the flight.
    if (!onGround && d.AltitudeAGL > 1500 && d.VerticalSpeed < -300 && inDescentOrApproach)
        s.FApproachArmed = true;

    // A checkpoint needs the approach phase, a sink faster than 100 fpm and the aircraft in the
    // air; arming alone never takes one.
    if (!s.FApproachArmed || flightPhase != "APPROACH" || !(d.VerticalSpeed < -100) || onGround)
        return false;

    bool taken = false;
    // Each band, 850 to 1000 ft and 350 to 500 ft above ground, takes its checkpoint on the first
    // qualifying sample only.
    if (d.AltitudeAGL > 850 && d.AltitudeAGL <= 1000 && !s.FApproachChecked1000) {
        EvaluateApproachCheckpoint(s, d, TApproachHeight::Ft1000);
        taken = true;
    }
    if (d.AltitudeAGL > 350 && d.AltitudeAGL <= 500 && !s.FApproachChecked500) {
        EvaluateApproachCheckpoint(s, d, TApproachHeight::Ft500);
        taken = true;
    }
    return taken;
}

} // namespace vantrel
