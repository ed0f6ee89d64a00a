/*
 * Builds the map's top banner from the route's two airports and the per-sample figures, and sends
 * it only when its text differs from the last one sent. UpdateRouteBanner prefers the EFB route's
 * airports and falls back to the sample's own. It refreshes the airport details only on a change
 * of ident and then marks the banner call stale. The call text is rebuilt when stale or when the
 * figures differ from those it was built from. RemainingRouteDistanceNm measures along the line
 * FLine gives for the held route document.
 */
#include "companion/RouteBannerFeed.h"

#include "companion/FlightPanels.h"
#include "util/Strings.h"

namespace vantrel {

TRouteRemaining TRouteBannerFeed::RemainingRouteDistanceNm(const TAircraftSample& sample)
{
    TRouteRemaining r;
    // Known takes the measuring function's result; Nm is written through the reference and stays 0
    // when the default is untouched.
    r.Known = vantrel::RemainingRouteDistanceNm(FLine.LineFor(FTracking.Route().FLastEfbRouteJson), sample.Latitude,
                                                sample.Longitude, r.Nm);
    return r;
}

bool TRouteBannerFeed::Refresh(TAirportFacts& facts, std::string_view ident)
{
    // A blank ident becomes "----", so two samples without an airport compare equal and cause no
    // refresh.
    if (ident.empty())
        ident = "----";
    if (ident == facts.Ident)
        return false;
    // The facts are reset first, so a failed lookup leaves only the ident and no details of the
    // previous airport.
    facts = TAirportFacts{};
    facts.Ident.assign(ident);
    if (FAirports.Loaded() &&
        FAirports.TryGetAirportDetails(ident, facts.City, facts.CountryCode, facts.CountryName, facts.Name))
        facts.CountryCode = UpperAscii(facts.CountryCode);
    return true;
}

void TRouteBannerFeed::UpdateRouteBanner(const TAircraftSample& sample, TRouteRemaining remaining)
{
    const TRouteCacheState& route = FTracking.Route();
    // The EFB airports are held in upper case already.
    const std::string_view efbDep = TrimView(route.FCurrentEfbDeparture);
    const std::string_view efbDest = TrimView(route.FCurrentEfbDestination);
    // The two refreshes are separate statements, so both airports are brought up to date on the
    // same sample.
    if (Refresh(FDep, efbDep.empty() ? TrimView(sample.DepartureAirport()) : efbDep))
        FCallStale = true;
    if (Refresh(FDest, efbDest.empty() ? TrimView(sample.DestinationAirport()) : efbDest))
        FCallStale = true;
    // Airports are refreshed before this check, so with the page not ready FCallStale stays set
    // and the first ready sample rebuilds.
    if (!FPage.Ready())
        return;
    const TRouteBannerFigures figures = RouteBannerFigures(sample, remaining.Nm, remaining.Known, FClock.LocalNow());
    if (FCallStale || !FBuiltFrom.Same(figures)) {
        WriteFlightTopBannerCall(FCall, FlightTopBannerOf(FDep, FDest, figures));
        FBuiltFrom.Keep(figures);
        FCallStale = false;
    }
    // PageReloaded empties FLastSent, so this comparison fails once and the unchanged banner is
    // sent to the new page.
    if (FCall == FLastSent)
        return;
    FLastSent = FCall;
    FPage.SetFlightTopBanner(FCall);
}

} // namespace vantrel
