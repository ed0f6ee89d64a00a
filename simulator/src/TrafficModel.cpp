/*
 * Computes each AI aircraft's state from its spec and the simulated time alone, so any moment can
 * be reached directly without stepping through earlier ones. The constructor copies the fixed
 * identity fields once and then runs Update(0). Each Update rebuilds position, altitude, speeds
 * and presence from scratch. Only a reference to the spec vector is kept, so that vector must
 * outlive the model.
 */
#include "TrafficModel.h"

#include "GeoMath.h"

#include <algorithm>

namespace vantrel::standin {

TTrafficModel::TTrafficModel(const std::vector<TTrafficSpec>& traffic)
    : FSpecs(traffic), FStates(traffic.size()), FPresent(traffic.size(), true)
{
    for (size_t i = 0; i < traffic.size(); ++i) {
        const auto& t = traffic[i];
        auto& s = FStates[i];
        s.Title = t.Title;
        s.AtcId = t.AtcId;
        s.FlightNumber = t.FlightNumber;
        s.Airline = t.Airline;
        s.Category = t.Category;
        s.ObjectClass = t.ObjectClass;
        s.TrafficState = t.State;
        s.FromAirport = t.Departure;
        s.ToAirport = t.Destination;
        s.EngineType = t.EngineType;
        s.EngineCount = t.EngineCount;
        s.HeadingDeg = NormalizeDeg(t.HeadingDeg);
        s.OnGround = t.OnGround ? 1 : 0;
        s.GearHandle = t.OnGround ? 1 : 0;
        // Engines beyond EngineCount, and every engine of a parked aircraft, report no combustion;
        // at most four engines are tracked.
        for (int e = 0; e < 4; ++e)
            s.Combustion[e] = (e < t.EngineCount && t.State != "parked") ? 1 : 0;
    }
    Update(0);
}

void TTrafficModel::Update(double simSeconds)
{
    for (size_t i = 0; i < FSpecs.size(); ++i) {
        const auto& t = FSpecs[i];
        auto& s = FStates[i];
        // Appearing is inclusive and leaving exclusive; a LeaveAtSec of zero or less means the
        // aircraft never leaves.
        FPresent[i] = simSeconds >= t.AppearAtSec && (t.LeaveAtSec <= 0 || simSeconds < t.LeaveAtSec);
        const double since = std::max(0.0, simSeconds - t.AppearAtSec);
        // Motion is capped at StopAfterSec: with StopAfterSec 120 and 300 s since appearing, the
        // aircraft stays where it was at 120 s, with zero ground and vertical speed.
        const double moving = t.StopAfterSec > 0 ? std::min(since, t.StopAfterSec) : since;
        const bool stopped = t.StopAfterSec > 0 && since >= t.StopAfterSec;
        s.Lat = t.Pos.Lat;
        s.Lon = t.Pos.Lon;
        // The distance passed is ground speed times elapsed hours: 240 kt over 90 s gives 6,
        // measured from the spec position along its heading.
        MoveAlong(s.Lat, s.Lon, t.HeadingDeg, t.GroundSpeedKt * moving / 3600.0);
        s.GroundSpeedKt = stopped ? 0 : t.GroundSpeedKt;
        double alt = t.AltitudeFt + t.VsFpm * moving / 60.0;
        double vs = stopped ? 0 : t.VsFpm;
        // A climb or descent holds at LevelAltitudeFt once it is crossed: from 3000 ft at +1500
        // fpm with a level of 5000, 120 s gives 6000, clamped to 5000 with VS 0.
        if (t.HasLevel && ((t.VsFpm > 0 && alt >= t.LevelAltitudeFt) || (t.VsFpm < 0 && alt <= t.LevelAltitudeFt))) {
            alt = t.LevelAltitudeFt;
            vs = 0;
        }
        s.AltitudeFt = alt;
        s.VsFpm = vs;
        s.AirspeedKt = s.GroundSpeedKt;
    }
}

} // namespace vantrel::standin
