#pragma once
// The flight's panels on the map page: what the flight layer measured and decided, handed to the page's
// typed calls. The scores are worked out only when the page is ready to show them.

#include "flight/DescentAdvisor.h"
#include "flight/FlightAssistant.h"
#include "flight/FlightDashboard.h"
#include "flight/FlightHistoryRecord.h"
#include "flight/LandingCard.h"
#include "flight/LandingState.h"
#include "flight/RouteBanner.h"
#include "flight/TakeoffState.h"
#include "map/MapPageCalls.h"
#include "sim/AircraftSample.h"

#include <cstdint>
#include <string_view>

namespace vantrel {

// The takeoff analysis of a completed takeoff.
void ShowTakeoffAnalysis(TMapPageCalls page, const TTakeoffState& s);

// The touchdown marker, once a touchdown position is known.
void SendTouchdownMarker(TMapPageCalls page, const TTouchdownState& s);

// Nothing happens without a card. Otherwise fills it, sends the landing analysis when the page is ready,
// shows the card and starts its timeout (FLandingHideTick).
void ShowLandingCard(TTouchdownState& s, const TAircraftSample& d, std::string_view runwayIdent, double crosswind,
                     double centerlineError, double distanceToThreshold, const TLandingCardInputs& in,
                     ILandingCardView* card, TMapPageCalls page);

// Per sample: hides a visible card once its hide tick is reached.
void ExpireLandingCard(const TTouchdownState& s, ILandingCardView* card, uint64_t nowTick);

// The debrief panel of a finished flight.
void SendPostFlightDebrief(TMapPageCalls page, const TFinishedFlight& f);

// The per-sample panels as the page's calls take them (views into their arguments).
TFlightAssistantPanel FlightAssistantPanelOf(const TAssistantAlert& a);
TDescentPanels DescentPanelsOf(const TDescentAdvice& a, const TAircraftSample& d);
TLiveFlightDashboard LiveFlightDashboardOf(const TDashboardContent& c);
TFlightTopBanner FlightTopBannerOf(const TAirportFacts& dep, const TAirportFacts& dest, const TRouteBannerFigures& f);

} // namespace vantrel
