#pragma once
// The live flight dashboard of the map page: four figures chosen by the phase, a footer line, the load
// line (weights, fuel, freight) and the certification state of the flight.

#include "flight/FlightState.h"
#include "sim/AircraftSample.h"

#include <cstddef>
#include <string_view>

namespace vantrel {

struct TDashboardInputs {
    std::string_view Destination; // "" when unknown
    bool HasRemaining = false;    // a distance along the route
    double RemainingNm = 0;
    std::string_view Runway; // the landing runway found in approach, "" when none
    double CentrelineErrorDeg = 0;
};

// The dashboard's texts for one sample, kept between samples (fixed buffers: nothing allocates).
struct TDashboardContent {
    static constexpr std::size_t kTextSize = 200;
    const char* Phase = "";
    char Left[kTextSize] = "", Centre[kTextSize] = "", Right[kTextSize] = "", Footer[kTextSize] = "",
         Load[kTextSize] = "";
    bool Stable = false;
};

void BuildDashboard(TDashboardContent& out, const TAircraftSample& d, const char* phase, const TFlightState& flight,
                    const TDashboardInputs& in);

} // namespace vantrel
