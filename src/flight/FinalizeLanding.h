#pragma once
// The end-of-flight sequence after the touchdown that ends a flight: the touchdown evaluation, then the
// logbook line, final telemetry and report, summary, marker, landing card, debrief, remote finish and
// the removal of the recovery files, in that order. Errors propagate to the state machine, which shows
// and logs them.

#include "flight/FlightActivityHost.h"
#include "flight/FlightState.h"
#include "flight/LandingCard.h"
#include "map/MapPage.h"
#include "sim/AircraftSample.h"
#include "util/DateTime.h"

#include <cstdint>
#include <functional>
#include <string>

namespace vantrel {

class TAirportDatabase;

struct TFinalizeLandingContext {
    std::string FlightMetricKey;
    std::string FCurrentEfbDeparture;
    std::string FCurrentEfbDestination;
    const TAirportDatabase* AirportDB = nullptr; // null: no runway, no countries
    IMapPage* Map = nullptr;
    ILandingCardView* LandingCard = nullptr;     // null: no card to show
    TLocalDateTime Now{};                        // read once at the start of the sequence
    uint64_t NowTick = 0;
    // The remote finish (not crashed); empty when there is nothing to tell.
    std::function<void(const TAircraftSample&, const TRemoteFinishArgs&)> FinishRemoteFlight;
};

void FinalizeLanding(TFlightState& state, const TAircraftSample& sample, double rateFpm,
                     const TFinalizeLandingContext& ctx);

} // namespace vantrel
