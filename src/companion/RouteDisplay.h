#pragma once
// The route display stage: the messages of the EFB channel (bridge announce, "no route", route
// documents), completed and kept as the current route, drawn on the map, restored from its cache and
// saved to it. It owns the route: the flight tracking reads it (and saves it with the flight) and asks
// this stage to take the route a flight record brings.

#include "companion/FlightTracking.h"
#include "companion/RouteOwner.h"
#include "companion/ShellView.h"
#include "map/EfbRouteText.h"
#include "map/MapPage.h"
#include "map/MapPageCalls.h"
#include "navdata/AirportDatabase.h"
#include "navdata/FlightPlanParser.h"
#include "platform/Clock.h"
#include "sim/AircraftSample.h"

#include <functional>
#include <string>
#include <string_view>

namespace vantrel {

class TRouteDisplay final : public IRouteOwner {
public:
    TRouteDisplay(IShellView& view, IClock& clock, IMapPage& map, const TAirportDatabase& airports,
                  TFlightTracking& tracking);
    ~TRouteDisplay() override;
    TRouteDisplay(const TRouteDisplay&) = delete;
    TRouteDisplay& operator=(const TRouteDisplay&) = delete;

    // The route held.
    const TRouteCacheState& Route() const { return FRoute; }

    // One message of the EFB channel. Never throws: a message that is no usable route is reported in the
    // status line and the diagnostic file, and the route held stays (or, for a text that is not JSON,
    // the page gets no route).
    void HandleEfbRouteJson(const std::string& text, TLastSample last);

    // The simulator's flight plan file in use ("" when none). The plan is read once per new path.
    void HandleFlightPlanPath(const std::string& fileName, TLastSample last, uint64_t now);
    // Reads and draws a flight plan file, with the direct route between its airports.
    void ShowFlightPlanFile(const std::string& path);
    // Part of the throttled map update: the aircraft's own departure and destination, sent when they change.
    void UpdateAircraftRouteStatus(const TAircraftSample& sample);
    // A simulator session opened: for 15 s an empty plan path does not erase a route restored in flight.
    void SessionOpened(uint64_t now) { FEfbResumeGraceUntilTick = now + 15000; }
    // The session was lost: the EFB route is dropped (the flight keeps its plan file).
    void SessionLost();

    // Sample chain: without a route, the one the route cache holds for this aircraft, drawn on the map.
    void RestoreActiveRouteCache(const TAircraftSample& sample);
    // Pump tick: the EFB route sent to the map again every 2 s while airborne.
    void RefreshEfbRouteOnMap(TLastSample last, uint64_t now);
    // The route caches (the route and its procedures), at each route change and at shutdown.
    void SaveRouteCaches(const TAircraftSample* last);

    // The route drawn on the map: always the document as the core writes it.
    void ShowEfbRoute() override;
    void TakeRoute(const TRouteCacheState& route) override { FRoute = route; }

    // Called once a route is stored while a flight is active and a sample exists: the place where the
    // web service starts the remote flight or sends its updated plan. Unset: nothing to tell.
    std::function<void(const TAircraftSample&)> OnRouteStoredInFlight;
    // Called once a route is stored or dropped. Unset: nothing to tell.
    std::function<void()> OnRouteChanged;

private:
    void HandleNoRoute(TLastSample last);
    void HandleRouteDocument(const std::string& text, TLastSample last);
    void StoreRoute(std::string route, TLastSample last);
    void SendDirectRoute(const std::string& depId, const std::string& destId, double depLat, double depLon,
                         double destLat, double destLon, bool depKnown, bool destKnown);
    bool RestoreRouteFromCache(const TAircraftSample& sample);

    IShellView& FView;
    IClock& FClock;
    TMapPageCalls FPage;
    const TAirportDatabase& FAirports;
    TFlightTracking& FTracking;
    TRouteCacheState FRoute;
    TEfbRouteCallCache FEfbRouteCall;
    TFlightPlanParser FPlanParser;
    // The aircraft the route cache last failed to match (flight number, departure, destination): the
    // cache is looked up again only when these change or after a route was held.
    bool FRouteLookupFailed = false;
    std::string FRouteLookupNumber, FRouteLookupDeparture, FRouteLookupDestination;
    std::string FRouteCachePath;
    std::string FRouteProceduresCachePath;
    uint64_t FLastEfbWebRefreshTick = 0;
    uint64_t FEfbResumeGraceUntilTick = 0;
    std::string FLastAircraftDeparture;
    std::string FLastAircraftDestination;
};

} // namespace vantrel
