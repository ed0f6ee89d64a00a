#pragma once
// The facts of the current route for the map's top banner, and the distance still to fly along the EFB
// route (also read by the dashboard and the descent advisor). The route's points are taken once per
// route document, so the per-sample work is a walk over plain numbers.

#include "navdata/AirportDatabase.h"
#include "sim/AircraftSample.h"
#include "util/DateTime.h"

#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

struct TRoutePoint {
    double Lat = 0;
    double Lon = 0;
    double ToEndNm = 0; // along the line from this point to its last one
};

// The route as a line: departure runway end (else the airport), the resolved legs of the SID, the
// en-route legs, the STAR and the approach without its missed-approach legs, then the destination
// threshold (else the airport). Points closer than 0.02 NM to the previous one are kept once. Empty when
// the text is no route object.
std::vector<TRoutePoint> BuildRoutePolyline(std::string_view routeJson);

// Distance in NM from the aircraft along the line to its end: to the end of the nearest segment (the
// later one on near-ties), then along every following segment. False and 0 with fewer than 2 points.
bool RemainingRouteDistanceNm(const std::vector<TRoutePoint>& line, double lat, double lon, double& distanceNm);

// Keeps the line of the route text last seen: a new document is read once, not at every sample.
class TRouteLineCache {
public:
    const std::vector<TRoutePoint>& LineFor(const std::string& routeJson);

private:
    std::string FSource;
    std::vector<TRoutePoint> FLine;
    bool FValid = false;
};

struct TAirportFacts {
    std::string Ident; // the identifier asked for; details filled when the database knows it
    std::string City, CountryCode, CountryName, Name;
};

// The parts of the banner that follow the aircraft, as shown: the distance, time en route and arrival
// time left (dashes without a route distance), the flight and the aircraft (views into the sample).
struct TRouteBannerFigures {
    char Distance[32] = "-- NM";
    char Ete[16] = "--H--";
    char Eta[16] = "--:--";
    std::string_view Flight;
    std::string_view Aircraft;
};

TRouteBannerFigures RouteBannerFigures(const TAircraftSample& sample, double remainingNm, bool hasRemaining,
                                       const TLocalDateTime& now);

// The figures a banner was last built from, kept so an unchanged banner is not built again.
class TRouteBannerFiguresKept {
public:
    bool Same(const TRouteBannerFigures& f) const;
    void Keep(const TRouteBannerFigures& f);

private:
    std::string FDistance, FEte, FEta, FFlight, FAircraft;
};

} // namespace vantrel
