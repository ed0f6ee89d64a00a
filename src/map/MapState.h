#pragma once
// What the map side of the window remembers between calls: the throttle of the aircraft update, the
// centre of the last nearby-airport list and the last page message acted upon.

#include <cstdint>
#include <string>

namespace vantrel {

struct TMapState {
    uint64_t FLastMapUpdateTick = 0; // 0 = never, so the first sample updates the map at once
    double FLastAirportLat = 0;
    double FLastAirportLon = 0;
    bool FHasAirportCenter = false; // false until the first nearby list
    std::string FLastWebUiCommand;  // shared by both kinds of page message
    std::string FNearbyCall;        // the nearby-airport call's buffer, kept between lists
};

} // namespace vantrel
