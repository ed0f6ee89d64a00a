#pragma once
// The texts of the traffic panel's rows: type and engines, callsign, route, level, distance and
// bearing, speed, status with its colour, and the details line.

#include "companion/TrafficPanelView.h"
#include "sim/AircraftSample.h"
#include "sim/TrafficSample.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vantrel {

struct TTrafficStatus {
    const char* Text;
    uint32_t Colour;
};

// The first matching row of the status table (on the ground, approach, climb, descent, in flight).
TTrafficStatus TrafficStatus(const TTrafficSample& t);
// The simulator's AI state in words ("STATE_TAXI_TO_RUNWAY" -> "ROULAGE DEPART"; unknown states
// without "STATE_" and with blanks for "_").
std::string TrafficStateText(std::string_view state);
// "2x Reacteur": the engine count rounded (halves to even, negative as 0) and the engine type's name.
std::string EngineText(double engineCount, double engineType);
// "FL362" from 1000 ft on, else "999 FT".
void FormatTrafficLevel(char (&out)[32], double altitudeFt);
// A parked aircraft (on the ground, under 1.5 kt, not taxiing, pushing back or taking off) has no row.
bool TrafficParked(const TTrafficSample& t);

// Great-circle distance (NM) and initial bearing (0 to 360) from the user to the traffic.
void TrafficDistanceAndBearing(const TAircraftSample& user, const TTrafficSample& t, double& distanceNm,
                               double& bearingDeg);

// The row of one traffic aircraft; user null without a user sample.
void FillTrafficRowTexts(uint32_t objectId, const TTrafficSample& t, const TAircraftSample* user, double distanceNm,
                         double bearingDeg, TTrafficRowTexts& out);
// The user's own row, refreshed at every sample: written into the strings' kept capacity.
void FillOwnRowTexts(const TAircraftSample& u, TTrafficRowTexts& out);

} // namespace vantrel
