#include "flight/LandingEvaluation.h"

#include "flight/LandingScores.h"
#include "navdata/AirportDatabase.h"
#include "util/Math.h"
#include "util/Strings.h"

#include <cmath>

namespace vantrel {

namespace {

// The EFB's identifier when it has one, otherwise the simulator's; trimmed and upper-cased.
std::string AirportIdent(std::string_view efbIdent, std::string_view simIdent)
{
    std::string id = UpperAscii(Trim(efbIdent));
    if (id.empty())
        id = UpperAscii(Trim(simIdent));
    return id;
}

// Whether the point lies on the runway named `ident` of `airport`, or near it.
bool TouchdownOnRunway(const TAirportDatabase& db, std::string_view airport, std::string_view ident, double lat,
                       double lon)
{
    double thrLat = 0, thrLon = 0, endLat = 0, endLon = 0;
    if (!db.TryGetRunwayEnds(airport, ident, thrLat, thrLon, endLat, endLon))
        return false;
    // A flat picture around the threshold, in NM: runways are short enough for it.
    const double lonScale = 60 * math::Cos(thrLat * 3.14159265358979323846 / 180);
    const double rx = (endLon - thrLon) * lonScale, ry = (endLat - thrLat) * 60;
    const double px = (lon - thrLon) * lonScale, py = (lat - thrLat) * 60;
    const double length = math::Hypot(rx, ry);
    if (!(length > 0))
        return false;
    const double along = (px * rx + py * ry) / length;
    const double offset = std::fabs(px * ry - py * rx) / length;
    return offset <= kRunwayMaxCentrelineOffsetNm && along >= -kRunwayEndMarginNm &&
           along <= length + kRunwayEndMarginNm;
}

} // namespace

TTouchdownEvaluation EvaluateTouchdown(TTouchdownState& s, const TAircraftSample& d, double rate,
                                       const TTouchdownInputs& in)
{
    TTouchdownEvaluation e;
    // Rate, stored negative.
    s.FFigures.FLastLandingFpm = -rate;

    // Airports.
    e.Arrival = AirportIdent(in.FCurrentEfbDestination, d.DestinationAirport());
    e.Departure = AirportIdent(in.FCurrentEfbDeparture, d.DepartureAirport());

    // Runway: without a database the aircraft's own heading stands for the runway's.
    e.RunwayHeading = d.Heading;
    e.DistanceToThresholdNm = 0;
    e.CenterlineErrorDeg = 0;
    if (in.AirportDB != nullptr &&
        in.AirportDB->FindBestRunwayForLanding(e.Arrival, d.Latitude, d.Longitude, d.Heading, e.RunwayIdent,
                                               e.RunwayHeading, e.DistanceToThresholdNm, e.CenterlineErrorDeg) &&
        !TouchdownOnRunway(*in.AirportDB, e.Arrival, e.RunwayIdent, d.Latitude, d.Longitude)) {
        e.RunwayIdent.clear();
        e.RunwayHeading = d.Heading;
        e.DistanceToThresholdNm = 0;
        e.CenterlineErrorDeg = 0;
    }

    // Scores.
    s.FFigures.FLastLandingScore = LandingSmoothnessScore(s.FFigures.FLastLandingFpm);
    s.FFigures.FLastGlobalScore =
        GlobalLandingScore(d, s.FFigures.FLastLandingFpm, e.RunwayHeading, e.DistanceToThresholdNm);

    // Touchdown fields.
    s.FLastTouchdownLat = d.Latitude;
    s.FLastTouchdownLon = d.Longitude;
    s.FLastTouchdownRunway = e.RunwayIdent;
    s.FLastTouchdownG = d.GForce;
    s.FLastTouchdownSpeed = d.GroundSpeed;

    // Crosswind against the runway.
    e.CrosswindKt = CrosswindKt(d.WindVelocity, d.WindDirection, e.RunwayHeading);
    return e;
}

} // namespace vantrel
