#pragma once
// The route display stage: the messages of the EFB channel (bridge announce, "no route", route
// documents), completed and kept as the current route, shared with the flight records and drawn on the
// map. The route fields themselves live with the flight tracking, which saves them with the flight.

#include "companion/FlightTracking.h"
#include "companion/ShellView.h"
#include "map/MapPage.h"
#include "navdata/AirportDatabase.h"
#include "navdata/FlightPlanParser.h"
#include "platform/Clock.h"
#include "sim/AircraftSample.h"

#include <functional>
#include <string>
#include <string_view>

namespace vantrel {

class TRouteDisplay {
public:
    TRouteDisplay(IShellView& view, IClock& clock, IMapPage& map, const TAirportDatabase& airports,
                  TFlightTracking& tracking);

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

    IShellView& FView;
    IClock& FClock;
    IMapPage& FMap;
    const TAirportDatabase& FAirports;
    TFlightTracking& FTracking;
    TFlightPlanParser FPlanParser;
    uint64_t FEfbResumeGraceUntilTick = 0;
    std::string FLastAircraftDeparture;
    std::string FLastAircraftDestination;
};

} // namespace vantrel
