#pragma once
// The guidance stage: at each sample, the flight assistant, the descent advisor and the live flight
// dashboard, in this order. The assistant and the dashboard run once the window has its assistant card;
// the descent advisor runs whenever the map is ready. One route evaluation and at most one runway search
// per sample serve all three, and every text is written into buffers kept between samples.

#include "companion/FlightTracking.h"
#include "companion/RouteBannerFeed.h"
#include "flight/DescentAdvisor.h"
#include "flight/FlightAssistant.h"
#include "flight/FlightDashboard.h"
#include "map/MapPage.h"
#include "map/MapPageCalls.h"
#include "navdata/AirportDatabase.h"
#include "sim/AircraftSample.h"

#include <string>
#include <string_view>

namespace vantrel {

class TGuidanceFeed {
public:
    TGuidanceFeed(IMapPage& map, const TAirportDatabase& airports, const TFlightTracking& tracking)
        : FPage(map), FAirports(airports), FTracking(tracking)
    {}

    void SetAssistantView(IFlightAssistantView* view) { FAssistantView = view; }
    // Whether this sample's work needs the distance along the route.
    bool NeedsRouteDistance() const { return FAssistantView != nullptr || FPage.Ready(); }

    // UpdateFlightAssistant, UpdateDescentAdvisor and UpdateDashboard for one sample.
    void Update(const TAircraftSample& sample, TRouteRemaining remaining);

    // A connection, a disconnection, a route stored or dropped: the descent is planned afresh.
    void ClearDescentState() { FDescent = TDescentAdvisorState{}; }
    const TDescentAdvisorState& DescentState() const { return FDescent; }

private:
    std::string_view Destination(const TAircraftSample& sample) const;
    // The destination's position and elevation, looked up when the destination changes (the database
    // is loaded once, at start-up).
    struct TDestinationFacts {
        std::string Ident;
        bool Looked = false;
        bool Known = false;
        double Lat = 0, Lon = 0, ElevationFt = 0;
    };
    const TDestinationFacts& DestinationFacts(std::string_view dest);

    TMapPageCalls FPage;
    const TAirportDatabase& FAirports;
    const TFlightTracking& FTracking;
    IFlightAssistantView* FAssistantView = nullptr;
    TDescentAdvisorState FDescent;
    TAssistantOutputs FAssistant;
    TDashboardContent FDashboard;
    std::string FRunway;
    std::string FCall;
    TDescentCallNumbers FDescentNumbers;
    TDestinationFacts FDestination;
};

} // namespace vantrel
