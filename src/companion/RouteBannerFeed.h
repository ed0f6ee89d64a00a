#pragma once
// The route banner stage: at each sample, the top banner of the map with the route's airports, the
// flight, the aircraft and the distance, time en route and arrival time still ahead along the EFB route.
// It reads the route held by the flight tracking; airport details are looked up when an airport changes,
// and the banner is sent when its text changes, so a sample in cruise allocates nothing.

#include "companion/FlightTracking.h"
#include "flight/RouteBanner.h"
#include "map/MapPage.h"
#include "map/MapPageCalls.h"
#include "navdata/AirportDatabase.h"
#include "platform/Clock.h"
#include "sim/AircraftSample.h"

#include <string>

namespace vantrel {

// The distance still to fly along the EFB route from one sample's position: measured once per sample
// and read by the guidance and the banner.
struct TRouteRemaining {
    bool Known = false; // false without a usable route
    double Nm = 0;
};

class TRouteBannerFeed {
public:
    TRouteBannerFeed(IClock& clock, IMapPage& map, const TAirportDatabase& airports, const TFlightTracking& tracking)
        : FClock(clock), FPage(map), FAirports(airports), FTracking(tracking)
    {}

    void UpdateRouteBanner(const TAircraftSample& sample, TRouteRemaining remaining);
    // Along the held EFB route, from the sample's position; unknown and 0 without a usable route.
    TRouteRemaining RemainingRouteDistanceNm(const TAircraftSample& sample);
    // The page was loaded again: the next sample sends the banner even when unchanged.
    void PageReloaded() { FLastSent.clear(); }

private:
    // True when the airport changed.
    bool Refresh(TAirportFacts& facts, std::string_view ident);

    IClock& FClock;
    TMapPageCalls FPage;
    const TAirportDatabase& FAirports;
    const TFlightTracking& FTracking;
    TRouteLineCache FLine;
    TAirportFacts FDep, FDest;
    std::string FCall, FLastSent;
    // FCall is rebuilt only when an airport or a figure changed since it was built.
    TRouteBannerFiguresKept FBuiltFrom;
    bool FCallStale = true;
};

} // namespace vantrel
