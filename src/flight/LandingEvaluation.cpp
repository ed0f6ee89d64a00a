#include "flight/LandingEvaluation.h"

#include "flight/LandingScores.h"
#include "navdata/AirportDatabase.h"
#include "util/Strings.h"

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

} // namespace

TTouchdownEvaluation EvaluateTouchdown(TTouchdownState& s, const TAircraftSample& d, double rate,
                                       const TTouchdownInputs& in)
{
    TTouchdownEvaluation e;
    // Rate, stored negative.
    s.FLastLandingFpm = -rate;

    // Airports.
    e.Arrival = AirportIdent(in.FCurrentEfbDestination, d.DestinationAirport());
    e.Departure = AirportIdent(in.FCurrentEfbDeparture, d.DepartureAirport());

    // Runway: without a database the aircraft's own heading stands for the runway's.
    e.RunwayHeading = d.Heading;
    e.DistanceToThresholdNm = 0;
    e.CenterlineErrorDeg = 0;
    if (in.AirportDB != nullptr)
        in.AirportDB->FindBestRunwayForLanding(e.Arrival, d.Latitude, d.Longitude, d.Heading, e.RunwayIdent,
                                               e.RunwayHeading, e.DistanceToThresholdNm, e.CenterlineErrorDeg);

    // Scores.
    s.FLastLandingScore = LandingSmoothnessScore(s.FLastLandingFpm);
    s.FLastGlobalScore = GlobalLandingScore(d, s.FLastLandingFpm, e.RunwayHeading, e.DistanceToThresholdNm);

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
