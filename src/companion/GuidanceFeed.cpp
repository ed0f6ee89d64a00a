/*
 * Feeds each aircraft sample to the flight assistant card, the descent panels and the live
 * dashboard, in that order, and returns at once when neither the card view nor the map page is
 * there. Update works out the flight phase, the destination and, only on approach with the card
 * view present, one landing runway; all three consumers then share these values and the route
 * distance passed in. FRunway is cleared at the start of every sample, so the dashboard never sees
 * a runway from an earlier one. DestinationFacts caches one airport's position and elevation,
 * keyed by its ident.
 */
#include "companion/GuidanceFeed.h"

#include "companion/FlightPanels.h"
#include "flight/FlightPhase.h"
#include "util/Geo.h"
#include "util/Strings.h"

namespace vantrel {

std::string_view TGuidanceFeed::Destination(const TAircraftSample& sample) const
{
    // The EFB destination is held in upper case already.
    const std::string_view efb = TrimView(FTracking.Route().FCurrentEfbDestination);
    // A blank EFB destination falls back to the sample's airport. The view points into the tracked
    // route or into the sample, so it is valid only while neither changes.
    return efb.empty() ? TrimView(sample.DestinationAirport()) : efb;
}

const TGuidanceFeed::TDestinationFacts& TGuidanceFeed::DestinationFacts(std::string_view dest)
{
    // A failed lookup is cached too (Looked set, Known false), so an unknown destination is not
    // searched again on every sample, only when the ident changes.
    if (FDestination.Looked && FDestination.Ident == dest)
        return FDestination;
    FDestination.Ident.assign(dest);
    FDestination.Looked = true;
    FDestination.Known = FAirports.TryGetAirportPosition(dest, FDestination.Lat, FDestination.Lon);
    // Elevation is 0 ft when the position is unknown or when a known airport has no elevation
    // entry.
    if (!FDestination.Known || !FAirports.TryGetAirportElevation(dest, FDestination.ElevationFt))
        FDestination.ElevationFt = 0;
    return FDestination;
}

void TGuidanceFeed::Update(const TAircraftSample& d, TRouteRemaining route)
{
    const char* phase = ComputeFlightPhase(d);
    const std::string_view dest = Destination(d);
    const bool mapReady = FPage.Ready();
    const bool cards = FAssistantView != nullptr;
    if (!cards && !mapReady)
        return;

    const double remaining = route.Nm;
    const bool hasRemaining = route.Known;
    // Cleared on every sample, so outside the approach, or after a failed search, the dashboard
    // gets an empty runway.
    FRunway.clear();
    double runwayHeading = 0, thresholdNm = 0, centrelineError = 0;
    // The search runs only on approach and only with cards. A failed search clears whatever it may
    // have written into FRunway.
    if (cards && std::string_view(phase) == phases::kApproach && !dest.empty() &&
        !FAirports.FindBestRunwayForLanding(dest, d.Latitude, d.Longitude, d.Heading, FRunway, runwayHeading,
                                            thresholdNm, centrelineError))
        FRunway.clear();

    if (cards) {
        BuildFlightAssistant(d, phase, FRunway, FTracking.State().Approach, FAssistant);
        FAssistantView->ShowAssistant(FAssistant.Card);
        if (mapReady)
            FPage.SetFlightAssistant(FlightAssistantPanelOf(FAssistant.Alert), FCall);
        FAssistantView->BringCardsToFront();
    }

    if (mapReady) {
        TDescentInputs in;
        // On the ground or without a destination, the inputs stay unknown, but the advisor is
        // still called so its state and panels follow the phase.
        if (!d.OnGround && !dest.empty()) {
            const TDestinationFacts& facts = DestinationFacts(dest);
            if (facts.Known) {
                in.Known = true;
                in.ElevationFt = facts.ElevationFt;
                // The route's remaining distance is used when known; otherwise the distance runs
                // straight from the aircraft to the airport position.
                in.RemainingNm = hasRemaining ? remaining : DistanceNm(d.Latitude, d.Longitude, facts.Lat, facts.Lon);
            }
        }
        const TDescentAdvice advice = ComputeDescentAdvice(FDescent, d, phase, in);
        FPage.SetDescentPanels(DescentPanelsOf(advice, d), FCall, &FDescentNumbers);
    }

    if (cards) {
        if (mapReady) {
            TDashboardInputs in;
            in.Destination = dest;
            in.HasRemaining = hasRemaining;
            in.RemainingNm = remaining;
            in.Runway = FRunway;
            in.CentrelineErrorDeg = centrelineError;
            BuildDashboard(FDashboard, d, phase, FTracking.State(), in);
            FPage.SetLiveFlightDashboard(LiveFlightDashboardOf(FDashboard), FCall);
        }
        // Raised again after the map calls, as at the end of the assistant block.
        FAssistantView->BringCardsToFront();
    }
}

} // namespace vantrel
