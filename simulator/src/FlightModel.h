#pragma once
// The user aircraft: flies the scenario's profile segment after segment and keeps every variable
// consistent (position from heading and ground speed, altitude from vertical speed, weights, fuel...).

#include "Scenario.h"
#include "SimObjectState.h"

#include <cstddef>

namespace vantrel::standin {

class TFlightModel {
public:
    explicit TFlightModel(const TScenario& scenario);

    // Advances the aircraft by dt simulated seconds (already multiplied by the simulation rate).
    void Step(double dt);

    const TSimObjectState& State() const { return FState; }
    bool ProfileDone() const { return FSegment >= FScenario.Profile.size(); }
    size_t SegmentIndex() const { return FSegment; }
    double SimSeconds() const { return FSimTime; }
    int Touchdowns() const { return FTouchdowns; }

    void SetTitle(const std::string& title) { FState.Title = title; }
    void Reposition(const TScenarioEvent& ev);
    void Crash();
    // Back on the ground at the start position, engines off; the rest of the profile is abandoned.
    void CrashReset();
    bool Crashed() const { return FCrashed; }

private:
    struct TCommand {
        bool Ground = true;
        double Speed = 0;    // ground: ground speed; air: indicated airspeed
        double Accel = 2;    // kt/s towards Speed
        double Vs = 0;       // air: commanded vertical speed
        double VsRate = 500; // fpm/s towards Vs
        double Heading = 0;
        bool HasHeading = false;
        bool MoveTowardPoint = false; // taxi: the path goes straight to the next point
        double PointBearing = 0;
        double BurnPerHour = 0;
    };

    void RunSegment(double dt, TCommand& cmd);
    void NextSegment();
    void Integrate(double dt, const TCommand& cmd);
    void UpdateDerived();
    void Touchdown(double fpm, double g);
    double GroundElevationAt(double lat, double lon) const;
    double Headwind() const;
    double DensityFactor() const { return 1.0 + 0.02 * FState.AltitudeFt / 1000.0; }
    void HoldG(double g, double seconds)
    {
        FState.GForce = g;
        FGTimer = seconds;
    }
    void SetEngines(bool on);
    void FlapsToward(int target, double dt, double secondsPerNotch);
    void SteerTo(TCommand& cmd, const TSegment& seg);

    const TScenario& FScenario;
    TSimObjectState FState;
    double FSimTime = 0;
    double FGroundElev = 0;
    double FIasCmd = 0;

    size_t FSegment = 0;
    double FSegTime = 0;
    double FSegDist = 0;
    int FSubState = 0;
    size_t FPointIndex = 0;
    double FHoldAltitude = 0;
    double FSubTimer = 0;
    int FBouncesLeft = 0; // landing: bounces still to come
    bool FPassedPoint = false;
    double FFlapsTimer = 0;
    double FGTimer = 0;
    int FTouchdowns = 0;
    bool FCrashed = false;
};

} // namespace vantrel::standin
