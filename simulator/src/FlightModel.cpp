// A deliberately simple point-mass model: each segment sets targets (speed, vertical speed, heading) and
// the integrator moves the state towards them at plausible rates, so every value follows from the others.

#include "FlightModel.h"

#include "GeoMath.h"
#include "util/Math.h"

#include <algorithm>
#include <cmath>

namespace vantrel::standin {

namespace {

// Converts a ground speed in knots into horizontal feet per minute, so that multiplying by a glide
// slope's tangent gives a descent rate; e.g. 140 kt on a 3° slope gives 140 × 101.27 × 0.0524 ≈
// 743 fpm.
constexpr double FPM_PER_KT = 101.2686; // 1 kt expressed in ft/min

// Moves value toward target by at most maxStep and never past it; e.g. Approach(100, 110, 4) = 104
// and Approach(108, 110, 4) = 110. The integrator uses it for every rate-limited quantity.
double Approach(double value, double target, double maxStep)
{
    if (value < target)
        return std::min(target, value + maxStep);
    return std::max(target, value - maxStep);
}

// fmod keeps the sign of its argument, so a negative input such as -3600 comes back as -3600 and
// is shifted to 82800; the result is always in 0..86400.
double WrapDay(double seconds)
{
    double r = std::fmod(seconds, 86400.0);
    return r < 0 ? r + 86400.0 : r;
}

} // namespace

TFlightModel::TFlightModel(const TScenario& scenario) : FScenario(scenario)
{
    const auto& ac = scenario.Aircraft;
    FState.Title = ac.Title;
    FState.AtcId = ac.AtcId;
    FState.FlightNumber = ac.FlightNumber;
    FState.Airline = ac.Airline;
    FState.FromAirport = ac.Departure;
    FState.ToAirport = ac.Destination;
    FState.Category = "Airplane";
    FState.ObjectClass = "Airplane";
    FState.TrafficState = "";
    FState.EngineType = ac.EngineType;
    FState.EngineCount = ac.EngineCount;
    FState.EmptyWeightLbs = ac.EmptyWeightLbs;
    FState.MaxZeroFuelWeightLbs = ac.MaxZeroFuelWeightLbs;
    FState.FuelLbs = ac.FuelLbs;
    // StationCount is stored as a double like the other variables, and the loop fills one array
    // slot per scenario station, so the station arrays must hold at least that many entries.
    FState.StationCount = static_cast<double>(ac.Stations.size());
    for (size_t i = 0; i < ac.Stations.size(); ++i) {
        FState.StationNames[i] = ac.Stations[i].Name;
        FState.StationWeightLbs[i] = ac.Stations[i].WeightLbs;
        FState.StationObjects[i] = ac.Stations[i].Objects;
    }
    FState.WindKt = scenario.WindKt;
    FState.WindDirDeg = NormalizeDeg(scenario.WindDirDeg);

    FState.Lat = scenario.StartPos.Lat;
    FState.Lon = scenario.StartPos.Lon;
    FState.HeadingDeg = NormalizeDeg(scenario.StartHeadingDeg);
    // Ground elevation has to be known before altitude is set, because a ground start is placed
    // exactly on it.
    FGroundElev = GroundElevationAt(FState.Lat, FState.Lon);
    if (scenario.StartOnGround) {
        FState.OnGround = 1;
        FState.AltitudeFt = FGroundElev;
        FState.GroundSpeedKt = scenario.StartSpeedKt;
        FState.GearHandle = 1;
    } else {
        FState.OnGround = 0;
        FState.AltitudeFt = scenario.StartAltitudeFt;
        FState.VsFpm = scenario.StartVsFpm;
        // FIasCmd is the airspeed the airborne integrator chases; on the ground it stays 0 and
        // airspeed is derived from ground speed instead.
        FIasCmd = scenario.StartSpeedKt;
        FState.AirspeedKt = scenario.StartSpeedKt;
        FState.GearHandle = 0;
    }
    FState.FlapsIndex = scenario.StartFlaps;
    SetEngines(scenario.StartEngines);
    // With no segment active, Step holds this altitude, so it starts at the initial altitude to
    // keep an aircraft that has no profile level where it began.
    FHoldAltitude = FState.AltitudeFt;
    UpdateDerived();
    if (!scenario.StartOnGround) {
        // Runs after UpdateDerived because that only derives airspeed on the ground; in the air,
        // ground speed is true airspeed minus headwind, floored at 0, the same formula Integrate
        // uses.
        FState.GroundSpeedKt = std::max(0.0, FState.AirspeedKt * DensityFactor() - Headwind());
        FState.PitchDeg = 2.5;
    }
}

// If neither airport is known, a ground start treats its start altitude as terrain and an airborne
// start assumes 0 ft; if only one is known, its elevation applies everywhere.
double TFlightModel::GroundElevationAt(double lat, double lon) const
{
    const auto& dep = FScenario.Departure;
    const auto& dest = FScenario.Destination;
    if (!dep.Known && !dest.Known)
        return FScenario.StartOnGround ? FScenario.StartAltitudeFt : 0.0;
    if (!dest.Known)
        return dep.ElevationFt;
    if (!dep.Known)
        return dest.ElevationFt;
    // Flat around each airport, a straight slope between them.
    const double dd = DistanceNm(lat, lon, dep.Pos.Lat, dep.Pos.Lon);
    const double da = DistanceNm(lat, lon, dest.Pos.Lat, dest.Pos.Lon);
    if (dd <= 5)
        return dep.ElevationFt;
    if (da <= 5)
        return dest.ElevationFt;
    // f is the share of the slope already covered beyond each 5 NM flat zone; e.g. 15 NM from
    // departure and 35 NM from destination gives f = 10 / (10 + 30) = 0.25, so the elevation lies
    // a quarter of the way from departure to destination.
    const double f = (dd - 5) / ((dd - 5) + (da - 5));
    return dep.ElevationFt + (dest.ElevationFt - dep.ElevationFt) * f;
}

double TFlightModel::Headwind() const
{
    // Positive for a headwind: wind direction is where the wind comes from, so wind from 270 on
    // heading 270 gives cos 0 = the full wind speed, and wind from 090 gives its negative, a
    // tailwind.
    return FState.WindKt * math::Cos((FState.WindDirDeg - FState.HeadingDeg) * DEG);
}

// Combustion has four slots; engines at or beyond EngineCount always read 0, even when on is true.
void TFlightModel::SetEngines(bool on)
{
    for (int i = 0; i < 4; ++i)
        FState.Combustion[i] = (on && i < FScenario.Aircraft.EngineCount) ? 1.0 : 0.0;
}

// Moves one notch each time secondsPerNotch has elapsed and resets the timer once the target is
// reached; e.g. going from 3 to 0 at 8 s per notch takes 24 s.
void TFlightModel::FlapsToward(int target, double dt, double secondsPerNotch)
{
    if (FState.FlapsIndex == target) {
        FFlapsTimer = 0;
        return;
    }
    FFlapsTimer += dt;
    if (FFlapsTimer >= secondsPerNotch) {
        FFlapsTimer = 0;
        FState.FlapsIndex += FState.FlapsIndex < target ? 1 : -1;
    }
}

// A toward-point steers by bearing until the aircraft first comes within 1 NM of it. After that
// the segment's fixed heading applies if it has one, and otherwise cmd keeps whatever heading it
// already carried.
void TFlightModel::SteerTo(TCommand& cmd, const TSegment& seg)
{
    if (seg.HasToward && !FPassedPoint) {
        if (DistanceNm(FState.Lat, FState.Lon, seg.Toward.Lat, seg.Toward.Lon) < 1.0)
            FPassedPoint = true;
        cmd.Heading = BearingDeg(FState.Lat, FState.Lon, seg.Toward.Lat, seg.Toward.Lon);
        cmd.HasHeading = true;
    } else if (seg.HasHeading) {
        cmd.Heading = seg.HeadingDeg;
        cmd.HasHeading = true;
    }
}

void TFlightModel::Reposition(const TScenarioEvent& ev)
{
    FState.Lat = ev.Pos.Lat;
    FState.Lon = ev.Pos.Lon;
    if (ev.HasHeading)
        FState.HeadingDeg = NormalizeDeg(ev.HeadingDeg);
    FGroundElev = GroundElevationAt(FState.Lat, FState.Lon);
    // A requested altitude is never allowed below terrain, and an aircraft on the ground always
    // snaps to terrain whatever altitude the event asks for.
    if (ev.HasAltitude)
        FState.AltitudeFt = std::max(ev.AltitudeFt, FGroundElev);
    if (FState.OnGround > 0.5)
        FState.AltitudeFt = FGroundElev;
    // The hold altitude follows the new position so that Step does not climb or descend back to
    // the old one.
    FHoldAltitude = FState.AltitudeFt;
    UpdateDerived();
}

void TFlightModel::Crash()
{
    // While FCrashed is set, Step only advances the clocks, so the aircraft stays frozen where it
    // crashed until CrashReset.
    FCrashed = true;
    FState.GroundSpeedKt = 0;
    FState.VsFpm = 0;
    FState.AirspeedKt = 0;
    FState.BankDeg = 0;
    SetEngines(false);
}

void TFlightModel::CrashReset()
{
    FCrashed = false;
    // Setting the index to the profile size makes ProfileDone true, so no further segment runs
    // after the reset.
    FSegment = FScenario.Profile.size();
    FState.Lat = FScenario.StartPos.Lat;
    FState.Lon = FScenario.StartPos.Lon;
    FState.HeadingDeg = NormalizeDeg(FScenario.StartHeadingDeg);
    FGroundElev = GroundElevationAt(FState.Lat, FState.Lon);
    FState.AltitudeFt = FGroundElev;
    FState.OnGround = 1;
    FState.GroundSpeedKt = 0;
    FState.VsFpm = 0;
    FState.PitchDeg = 0;
    FState.BankDeg = 0;
    FState.GearHandle = 1;
    FState.FlapsIndex = 0;
    FState.GForce = 1;
    FGTimer = 0;
    SetEngines(false);
    UpdateDerived();
}

void TFlightModel::Touchdown(double fpm, double g)
{
    // The simulator reports the sink rate at contact as a positive number of feet per second.
    FState.TouchdownNormalFps = fpm / 60.0;
    FState.OnGround = 1;
    FState.AltitudeFt = FGroundElev;
    FState.VsFpm = 0;
    FState.BankDeg = 0;
    HoldG(g, 0.3);
    // Counts every contact, bounces included.
    ++FTouchdowns;
}

void TFlightModel::NextSegment()
{
    ++FSegment;
    FSegTime = 0;
    FSegDist = 0;
    FSubState = 0;
    FPointIndex = 0;
    FSubTimer = 0;
    FPassedPoint = false;
    // The next segment starts from the current altitude as its hold value, so a segment that
    // commands no vertical change flies level.
    FHoldAltitude = FState.AltitudeFt;
}

// Steps run in a fixed order: advance the clocks (even when crashed), build a default command, let
// the current segment override it, integrate, expire any held G, burn fuel and recompute derived
// values.
void TFlightModel::Step(double dt)
{
    if (dt <= 0)
        return;
    FSimTime += dt;
    FState.LocalTimeSec = WrapDay(FScenario.LocalStartSec + FSimTime);
    FState.ZuluTimeSec = WrapDay(FScenario.UtcStartSec + FSimTime);
    if (FCrashed)
        return;

    TCommand cmd;
    cmd.Ground = FState.OnGround > 0.5;
    // These defaults apply when no segment overrides them: on the ground the aircraft stops, and
    // in the air it keeps its current airspeed command.
    cmd.Speed = cmd.Ground ? 0 : FIasCmd;
    cmd.Vs = 0;
    cmd.BurnPerHour = cmd.Ground ? FScenario.Aircraft.Burn.Ground : FScenario.Aircraft.Burn.Cruise;
    if (!cmd.Ground)
        cmd.Vs = std::clamp((FHoldAltitude - FState.AltitudeFt) * 5.0, -1000.0, 1000.0);
    if (FSegment < FScenario.Profile.size())
        RunSegment(dt, cmd);
    Integrate(dt, cmd);

    if (FGTimer > 0) {
        FGTimer -= dt;
        if (FGTimer <= 0)
            FState.GForce = 1.0;
    }
    int running = 0;
    for (double c : FState.Combustion)
        running += c > 0.5 ? 1 : 0;
    // Burn scales with the share of engines lit, so a twin with one engine running burns half the
    // per-hour figure; max(1, …) keeps an EngineCount of 0 from dividing by zero.
    const double burn = cmd.BurnPerHour * running / std::max(1, FScenario.Aircraft.EngineCount);
    FState.FuelLbs = std::max(0.0, FState.FuelLbs - burn * dt / 3600.0);
    UpdateDerived();
}

void TFlightModel::RunSegment(double dt, TCommand& cmd)
{
    const TSegment& seg = FScenario.Profile[FSegment];
    const auto& ac = FScenario.Aircraft;
    const auto& burn = ac.Burn;
    FSegTime += dt;
    const double agl = FState.AltitudeFt - FGroundElev;

    switch (seg.Type) {
    case TSegmentType::Park:
        // FSegTime <= dt is only true on the segment's first step, so engines are switched once. A
        // negative Engines value leaves them as they are.
        if (FSegTime <= dt && seg.Engines >= 0)
            SetEngines(seg.Engines == 1);
        cmd.Ground = true;
        cmd.Speed = 0;
        if (FSegTime >= seg.Seconds)
            NextSegment();
        break;

    case TSegmentType::Engines: {
        // Engines light one after the other over the segment.
        const double total = seg.Seconds > 0 ? seg.Seconds : 30;
        // Engine i lights at total·(i+1)/(n+1); e.g. two engines over 30 s light at 10 s and 20 s.
        // All of them are forced on when the segment ends.
        for (int i = 0; i < ac.EngineCount; ++i)
            if (FSegTime >= total * (i + 1) / (ac.EngineCount + 1))
                FState.Combustion[i] = 1;
        cmd.Ground = FState.OnGround > 0.5;
        cmd.Speed = 0;
        if (FSegTime >= total) {
            SetEngines(true);
            NextSegment();
        }
        break;
    }

    case TSegmentType::Shutdown: {
        const double total = seg.Seconds > 0 ? seg.Seconds : 10;
        for (int i = 0; i < ac.EngineCount; ++i)
            if (FSegTime >= total * (i + 1) / (ac.EngineCount + 1))
                FState.Combustion[i] = 0;
        cmd.Speed = 0;
        if (FSegTime >= total) {
            SetEngines(false);
            NextSegment();
        }
        break;
    }

    case TSegmentType::Taxi: {
        cmd.Ground = true;
        // Drop the points already reached, then head straight for the next one.
        while (FPointIndex < seg.Points.size() &&
               DistanceNm(FState.Lat, FState.Lon, seg.Points[FPointIndex].Lat, seg.Points[FPointIndex].Lon) < 0.004)
            ++FPointIndex;
        // Once every point has been reached, speed is capped at 2 kt and the segment ends. The
        // break leaves the default ground command (speed 0) for this step.
        if (FPointIndex >= seg.Points.size()) {
            FState.GroundSpeedKt = std::min(FState.GroundSpeedKt, 2.0);
            NextSegment();
            break;
        }
        const auto& p = seg.Points[FPointIndex];
        double remaining = DistanceNm(FState.Lat, FState.Lon, p.Lat, p.Lon);
        // remaining is the distance to the current point plus every leg after it, so the slowdown
        // aims at the final point, not the next one.
        for (size_t i = FPointIndex + 1; i < seg.Points.size(); ++i)
            remaining += DistanceNm(seg.Points[i - 1].Lat, seg.Points[i - 1].Lon, seg.Points[i].Lat, seg.Points[i].Lon);
        const double decel = 1.5;
        // v = √(2·a·d) gives the speed from which braking at 1.5 kt/s stops exactly at the last
        // point; 3600 turns NM into kt·s. E.g. 0.05 NM left gives √540 ≈ 23 kt.
        cmd.Speed = std::min(seg.SpeedKt, std::sqrt(2 * decel * 3600 * remaining));
        // The 3 kt floor keeps the aircraft creeping toward points that are very close.
        cmd.Speed = std::max(cmd.Speed, 3.0);
        cmd.Accel = FState.GroundSpeedKt < cmd.Speed ? 1.5 : decel;
        cmd.MoveTowardPoint = true;
        // With MoveTowardPoint set, position advances straight along this bearing while the
        // heading turns gradually, so turning lag cannot pull the path off the points.
        cmd.PointBearing = BearingDeg(FState.Lat, FState.Lon, p.Lat, p.Lon);
        cmd.Heading = cmd.PointBearing;
        cmd.HasHeading = true;
        break;
    }

    case TSegmentType::Takeoff: {
        cmd.BurnPerHour = burn.Takeoff;
        FState.FlapsIndex = seg.Flaps >= 0 ? seg.Flaps : ac.TakeoffFlaps;
        FState.GearHandle = 1;
        if (seg.Runway.Known) {
            cmd.Heading = seg.Runway.HeadingDeg;
            cmd.HasHeading = true;
        }
        // FSubState 0 is the roll, 1 the rotation on the wheels and 2 the initial climb after
        // liftoff.
        if (FSubState < 2) {
            // Roll, then rotation on the ground until the wheels leave it.
            cmd.Ground = true;
            // The speed target is far above any rotation speed, so the roll keeps accelerating at
            // AccelKtPerSec until rotation takes over. Ground airspeed includes the headwind, so a
            // headwind reaches rotation speed at a lower ground speed.
            cmd.Speed = 400;
            cmd.Accel = seg.AccelKtPerSec;
            if (FSubState == 0 && FState.AirspeedKt >= seg.RotationSpeedKt) {
                FSubState = 1;
                HoldG(1.12, 4);
            }
            if (FSubState == 1) {
                // Pitch rises at 3°/s, and liftoff comes at 75% of the rotation pitch; e.g. a 10°
                // rotation pitch lifts off at 7.5°, after 2.5 s.
                FState.PitchDeg = std::min(seg.RotationPitchDeg, FState.PitchDeg + 3.0 * dt);
                if (FState.PitchDeg >= seg.RotationPitchDeg * 0.75) {
                    FSubState = 2;
                    FState.OnGround = 0;
                    // The airborne speed command starts from the current airspeed so the
                    // integrator does not jump.
                    FIasCmd = FState.AirspeedKt;
                    HoldG(1.15, 1.0);
                }
            }
        }
        if (FSubState == 2) {
            cmd.Ground = false;
            cmd.Speed = seg.RotationSpeedKt + 15;
            cmd.Accel = 1.5;
            cmd.Vs = seg.InitialClimbFpm;
            cmd.VsRate = 600;
            if (agl >= 35)
                NextSegment();
        }
        break;
    }

    case TSegmentType::Climb:
    case TSegmentType::GoAround:
    case TSegmentType::Descent:
    case TSegmentType::Cruise: {
        cmd.Ground = false;
        const bool isClimb = seg.Type == TSegmentType::Climb || seg.Type == TSegmentType::GoAround;
        if (seg.Type == TSegmentType::GoAround && FSubState == 0) {
            FSubState = 1;
            HoldG(1.15, 1.5);
            // Flaps can only come in here, to at most one notch above the takeoff setting.
            FState.FlapsIndex = std::min<double>(FState.FlapsIndex, ac.TakeoffFlaps + 1);
        }
        cmd.BurnPerHour = isClimb ? burn.Climb : seg.Type == TSegmentType::Descent ? burn.Descent : burn.Cruise;
        if (seg.SpeedKt > 0)
            cmd.Speed = seg.SpeedKt;
        // When the segment gives no speed, cmd.Speed keeps the default, the current command. Speed
        // rises at 1.5 kt/s and falls at 1.0 kt/s.
        cmd.Accel = cmd.Speed >= FState.AirspeedKt ? 1.5 : 1.0;
        const double target = seg.Type == TSegmentType::Cruise && !seg.HasAltitude ? FHoldAltitude : seg.AltitudeFt;
        const double vsMax = seg.Type == TSegmentType::Cruise ? 1000 : seg.VsFpm;
        // The command is 5 fpm per foot of error, capped by the segment's VsFpm (1000 for cruise);
        // e.g. 4000 ft below with VsFpm 1800 gives 1800, and the rate only tapers within 360 ft of
        // the target.
        cmd.Vs = std::clamp((target - FState.AltitudeFt) * 5.0, -vsMax, vsMax);
        SteerTo(cmd, seg);
        // The gear comes up above 300 ft AGL while climbing, and flaps retract one notch per 8 s
        // above 1500 ft.
        if (isClimb && agl > 300 && FState.VsFpm > 0)
            FState.GearHandle = 0;
        if (isClimb && agl > 1500)
            FlapsToward(0, dt, 8);
        FSegDist += FState.GroundSpeedKt * dt / 3600.0;
        bool done = false;
        if (seg.Type == TSegmentType::Cruise) {
            done = (seg.Seconds > 0 && FSegTime >= seg.Seconds) || (seg.DistanceNm > 0 && FSegDist >= seg.DistanceNm) ||
                   (seg.HasToward && FPassedPoint) ||
                   (seg.HasToward && seg.EndWithinNm > 0 &&
                    DistanceNm(FState.Lat, FState.Lon, seg.Toward.Lat, seg.Toward.Lon) <= seg.EndWithinNm);
        } else {
            // Climbs, go-arounds and descents end within 30 ft of their target altitude.
            done = std::abs(target - FState.AltitudeFt) < 30;
        }
        if (done) {
            NextSegment();
            // NextSegment captured the current altitude; overwriting it with the target makes the
            // next step level off exactly there.
            FHoldAltitude = target;
        }
        break;
    }

    case TSegmentType::Approach: {
        cmd.Ground = false;
        cmd.BurnPerHour = burn.Approach;
        FState.GearHandle = 1;
        FlapsToward(seg.Flaps >= 0 ? seg.Flaps : ac.LandingFlaps, dt, 10);
        cmd.Speed = seg.SpeedKt;
        cmd.Accel = 1.0;
        const auto& rw = seg.Runway;
        // Track the extended centre line: aim at a point on it 2 NM ahead of the aircraft's abeam point.
        const double d = DistanceNm(rw.Pos.Lat, rw.Pos.Lon, FState.Lat, FState.Lon);
        // off is the angle between the bearing from the runway to the aircraft and the approach
        // course, so along is the distance out along the extended centre line, positive on the
        // approach side.
        const double off = (BearingDeg(rw.Pos.Lat, rw.Pos.Lon, FState.Lat, FState.Lon) - (rw.HeadingDeg + 180)) * DEG;
        const double along = d * math::Cos(off);
        if (along > 0.5) {
            double aimLat = rw.Pos.Lat, aimLon = rw.Pos.Lon;
            // The aim point sits 2 NM nearer the runway than the abeam point, or on the runway
            // point once along is under 2 NM; inside 0.5 NM the aircraft simply flies runway
            // heading.
            MoveAlong(aimLat, aimLon, rw.HeadingDeg + 180, std::max(0.0, along - 2.0));
            cmd.Heading = BearingDeg(FState.Lat, FState.Lon, aimLat, aimLon);
        } else {
            cmd.Heading = rw.HeadingDeg;
        }
        cmd.HasHeading = true;
        // A runway elevation of exactly 0 is treated as unknown, and the destination's elevation
        // is used instead.
        const double elev = rw.ElevationFt != 0 ? rw.ElevationFt : FScenario.Destination.ElevationFt;
        const double slope = math::Tan(seg.GlideSlopeDeg * DEG);
        // The path crosses the threshold 50 ft above it and rises by the slope's tangent for every
        // foot further out.
        const double pathAlt = elev + 50 + std::max(0.0, along) * FEET_PER_NM * slope;
        const double nominal = -FState.GroundSpeedKt * FPM_PER_KT * slope;
        // The command is the nominal glide rate plus 4 fpm per foot above the path, never climbing
        // and never beyond 2500 fpm down; e.g. 743 fpm nominal and 100 ft high gives -1143 fpm.
        cmd.Vs = std::clamp(nominal + (pathAlt - FState.AltitudeFt) * 4.0, -2500.0, 0.0);
        const double endAgl = seg.MinimumsAglFt > 0 ? seg.MinimumsAglFt : seg.FlareAglFt;
        if (agl <= endAgl)
            NextSegment();
        break;
    }

    case TSegmentType::Landing: {
        cmd.BurnPerHour = burn.Approach;
        FState.GearHandle = 1;
        // FSubState 0 is the flare, 1 the first contact, 2 the bounce flight and 3 the settle on
        // the wheels.
        if (FSubState == 0) {
            // Flare: the sink rate eases to the touchdown rate, reached a few feet above the runway.
            cmd.Ground = false;
            cmd.Speed = std::max(0.0, FIasCmd - 1.0 * dt);
            // A touchdown at 0 ft/min still needs a little sink to reach the runway; the contact reports 0.
            const double flareFpm = std::max(seg.TouchdownFpm, 30.0);
            cmd.Vs = -flareFpm;
            const double sink = -FState.VsFpm;
            if (sink > flareFpm) {
                const double room = std::max(1.0, agl - 5.0);
                // This is the constant easing that brings the sink down to flareFpm at 5 ft. From
                // v² − v0² = 2ah with fpm converted to ft/s, the rate is (sink² −
                // flare²)/(120·room); e.g. 700, 150 and 45 ft give ≈ 87 fpm/s.
                cmd.VsRate = std::max(50.0, (sink * sink - flareFpm * flareFpm) / (120.0 * room));
            }
            // Contact is declared when the next step at the current vertical speed would reach the
            // ground.
            if (FState.AltitudeFt + FState.VsFpm / 60.0 * dt <= FGroundElev) {
                Touchdown(seg.TouchdownFpm, seg.TouchdownG);
                cmd.Ground = true;
                cmd.Speed = FState.GroundSpeedKt;
                // With bounce time set the landing goes through the bounce states; otherwise it
                // goes straight to settling. A BounceCount of 1 gives one bounce.
                FSubState = seg.BounceSeconds > 0 ? 1 : 3;
                FBouncesLeft = seg.BounceCount;
                FSubTimer = 0;
            }
        } else if (FSubState == 1) {
            // First contact: stay on the wheels long enough to be sampled, then bounce.
            cmd.Ground = true;
            cmd.Speed = FState.GroundSpeedKt;
            FSubTimer += dt;
            if (FSubTimer >= 0.1) {
                FSubState = 2;
                FSubTimer = 0;
                FState.VsFpm = seg.BounceTouchdownFpm;
                FIasCmd = FState.AirspeedKt;
                cmd.Ground = false;
                cmd.Speed = FIasCmd;
                cmd.Vs = seg.BounceTouchdownFpm;
            }
        } else if (FSubState == 2) {
            // Airborne again: the vertical speed falls linearly from +V to -V, landing after the bounce time.
            cmd.Ground = false;
            FSubTimer += dt;
            const double flight = std::max(0.2, seg.BounceSeconds - 0.1);
            // Vertical speed falls linearly from +V to −V over the flight; e.g. V = 300 and flight
            // = 1.9 s gives 0 fpm at 0.95 s.
            cmd.Vs = seg.BounceTouchdownFpm * (1 - 2 * std::min(1.0, FSubTimer / flight));
            // The huge rate makes the vertical speed follow the command exactly on each step.
            cmd.VsRate = 1e9;
            cmd.Speed = FIasCmd;
            if (FSubTimer >= flight || FState.AltitudeFt + cmd.Vs / 60.0 * dt <= FGroundElev) {
                // The bounce contact keeps 80% of the excess G; e.g. a TouchdownG of 1.5 gives
                // 1.4.
                Touchdown(seg.BounceTouchdownFpm, 1.0 + (seg.TouchdownG - 1.0) * 0.8);
                cmd.Ground = true;
                FSubState = --FBouncesLeft > 0 ? 1 : 3;
                FSubTimer = 0;
            }
        } else {
            cmd.Ground = true;
            // Settling slows to 1 kt below the current ground speed for one second before the
            // segment ends.
            cmd.Speed = std::max(0.0, FState.GroundSpeedKt - 1);
            cmd.Accel = 1.0;
            FSubTimer += dt;
            if (FSubTimer >= 1.0)
                NextSegment();
        }
        break;
    }

    case TSegmentType::Rollout:
        cmd.Ground = true;
        cmd.Speed = seg.ExitSpeedKt;
        cmd.Accel = seg.DecelKtPerSec;
        // The segment ends within 0.1 kt of exit speed, and the flaps retract all at once.
        if (FState.GroundSpeedKt <= seg.ExitSpeedKt + 0.1) {
            FState.FlapsIndex = 0;
            NextSegment();
        }
        break;
    }
}

void TFlightModel::Integrate(double dt, const TCommand& cmd)
{
    auto& s = FState;
    if (cmd.Ground) {
        s.OnGround = 1;
        s.GroundSpeedKt = std::max(0.0, Approach(s.GroundSpeedKt, cmd.Speed, cmd.Accel * dt));
        const double dist = s.GroundSpeedKt * dt / 3600.0;
        if (cmd.HasHeading) {
            const double err = SignedAngleDeg(cmd.Heading - s.HeadingDeg);
            // On the ground the heading turns at up to 30°/s toward the command.
            s.HeadingDeg = NormalizeDeg(s.HeadingDeg + std::clamp(err, -30.0 * dt, 30.0 * dt));
        }
        MoveAlong(s.Lat, s.Lon, cmd.MoveTowardPoint ? cmd.PointBearing : s.HeadingDeg, dist);
        FGroundElev = GroundElevationAt(s.Lat, s.Lon);
        s.AltitudeFt = FGroundElev;
        s.VsFpm = 0;
        s.BankDeg = 0;
        // Pitch relaxes to 0 at 2°/s, except during takeoff rotation and liftoff, where RunSegment
        // drives it.
        if (FSegment >= FScenario.Profile.size() || FScenario.Profile[FSegment].Type != TSegmentType::Takeoff ||
            FSubState == 0)
            s.PitchDeg = Approach(s.PitchDeg, 0, 2.0 * dt);
        s.GearHandle = 1;
        // On the ground the airspeed command is cleared, and takeoff seeds it again from airspeed
        // at liftoff.
        FIasCmd = 0;
        return;
    }

    s.OnGround = 0;
    FIasCmd = Approach(FIasCmd, cmd.Speed, cmd.Accel * dt);
    s.AirspeedKt = FIasCmd;
    // Turns: bank towards the heading error, standard rate-of-turn physics, bank limited to 25 degrees.
    double targetBank = 0;
    if (cmd.HasHeading)
        targetBank = std::clamp(SignedAngleDeg(cmd.Heading - s.HeadingDeg) * 2.0, -25.0, 25.0);
    s.BankDeg = Approach(s.BankDeg, targetBank, 5.0 * dt);
    // True airspeed adds 2% per 1000 ft to indicated airspeed; the 60 kt floor keeps the turn rate
    // bounded at low speed.
    const double tas = std::max(60.0, s.AirspeedKt * DensityFactor());
    // Turn rate in deg/s is 1091·tan(bank)/TAS; e.g. 25° of bank at 200 kt gives 1091 × 0.466 /
    // 200 ≈ 2.5°/s.
    const double turnRate = 1091.0 * math::Tan(s.BankDeg * DEG) / tas;
    s.HeadingDeg = NormalizeDeg(s.HeadingDeg + turnRate * dt);

    const double vsOld = s.VsFpm;
    s.VsFpm = Approach(s.VsFpm, cmd.Vs, cmd.VsRate * dt);
    // Altitude uses the average of the old and new vertical speed over the step (trapezoid rule).
    s.AltitudeFt += (vsOld + s.VsFpm) / 2.0 / 60.0 * dt;
    FGroundElev = GroundElevationAt(s.Lat, s.Lon);
    if (s.AltitudeFt < FGroundElev)
        s.AltitudeFt = FGroundElev;

    s.GroundSpeedKt = std::max(0.0, s.AirspeedKt * DensityFactor() - Headwind());
    MoveAlong(s.Lat, s.Lon, s.HeadingDeg, s.GroundSpeedKt * dt / 3600.0);

    // Attitude: a body angle that grows as the aircraft slows, plus the flight path angle.
    const double aoa = std::clamp(2.0 + (250.0 - s.AirspeedKt) * 0.03, 1.0, 6.0);
    // The flight path angle is the atan of vertical over horizontal feet per minute, converted to
    // degrees.
    const double fpa = math::Atan2(s.VsFpm, std::max(1.0, s.GroundSpeedKt) * FPM_PER_KT) / DEG;
    s.PitchDeg = Approach(s.PitchDeg, aoa + fpa, 3.0 * dt);
}

void TFlightModel::UpdateDerived()
{
    auto& s = FState;
    // On the ground AGL is forced to 0 and airspeed is ground speed plus headwind. Total weight is
    // empty weight plus fuel plus the weights of the scenario's stations.
    s.AglFt = std::max(0.0, s.AltitudeFt - FGroundElev);
    if (s.OnGround > 0.5) {
        s.AglFt = 0;
        s.AirspeedKt = std::max(0.0, s.GroundSpeedKt + Headwind());
    }
    double payload = 0;
    for (size_t i = 0; i < FScenario.Aircraft.Stations.size(); ++i)
        payload += s.StationWeightLbs[i];
    s.TotalWeightLbs = s.EmptyWeightLbs + s.FuelLbs + payload;
}

} // namespace vantrel::standin
