/*
 * Turns the flight figures into the map page's panels and the landing card. The show and send
 * functions return silently when the page is not ready. The functions ending in Of only copy
 * fields from one struct to another. ShowLandingCard depends on the card: without one, the landing
 * panel is not sent either. It also notes when the card was shown, so ExpireLandingCard can hide
 * it later.
 */
#include "companion/FlightPanels.h"

#include "flight/LandingMarker.h"
#include "flight/LandingScores.h"
#include "flight/TakeoffAnalysis.h"

#include <string>

namespace vantrel {

void ShowTakeoffAnalysis(TMapPageCalls page, const TTakeoffState& s)
{
    // When the page is not ready, the scores are not even computed.
    if (!page.Ready())
        return;
    const TTakeoffScores sc = ComputeTakeoffScores(s);
    TTakeoffAnalysisPanel p;
    p.Score = sc.Overall;
    p.TaxiScore = sc.Taxi;
    p.RotationScore = sc.Rotation;
    p.BankScore = sc.Bank;
    p.ClimbScore = sc.Climb;
    p.TaxiQuality = sc.TaxiQuality;
    p.RotationQuality = sc.RotationQuality;
    p.ClimbQuality = sc.ClimbQuality;
    p.TaxiTime = s.FFigures.FTaxiDurationSec;
    p.TaxiDistance = s.FFigures.FTaxiDistanceNm;
    p.TaxiMax = s.FFigures.FTaxiMaxSpeedKt;
    p.RollTime = s.FFigures.FTakeoffRollDurationSec;
    p.RollDistance = s.FFigures.FTakeoffRollDistanceNm;
    p.RotationIas = s.FFigures.FRotationIasKt;
    p.RotationGs = s.FFigures.FRotationGsKt;
    p.Pitch = s.FFigures.FRotationPitchDeg;
    p.Bank = s.FFigures.FRotationBankDeg;
    p.Flaps = s.FFigures.FRotationFlaps;
    p.Crosswind = s.FFigures.FTakeoffCrosswindKt;
    p.InitialVs = s.FFigures.FInitialClimbMaxVs;
    p.MaxPitch = s.FFigures.FInitialClimbMaxPitch;
    p.MaxBank = s.FFigures.FInitialClimbMaxBank;
    page.ShowTakeoffAnalysis(p);
}

void SendTouchdownMarker(TMapPageCalls page, const TTouchdownState& s)
{
    // The marker needs the page ready and a touchdown TouchdownMarkerKnown accepts.
    if (!page.Ready() || !TouchdownMarkerKnown(s))
        return;
    TTouchdownMarker m;
    m.Lat = s.FLastTouchdownLat;
    m.Lon = s.FLastTouchdownLon;
    m.Fpm = s.FFigures.FLastLandingFpm;
    m.G = s.FLastTouchdownG;
    m.Gs = s.FLastTouchdownSpeed;
    m.Runway = s.FLastTouchdownRunway;
    m.Score = s.FFigures.FLastGlobalScore;
    page.SetTouchdownMarker(m);
}

void ShowLandingCard(TTouchdownState& s, const TAircraftSample& d, std::string_view runwayIdent, double crosswind,
                     double centerlineError, double distanceToThreshold, const TLandingCardInputs& in,
                     ILandingCardView* card, TMapPageCalls page)
{
    // A null card returns before the page panel, so a ready page also gets no landing analysis.
    if (card == nullptr)
        return;
    const TLandingCardContent content = LandingCardContent(s, d, runwayIdent, crosswind, centerlineError, in);
    if (page.Ready()) {
        // The sub-scores come from the sample, the landing's vertical speed, the centerline error
        // and the threshold distance.
        const TLandingSubScores sub =
            LandingSubScores(d, s.FFigures.FLastLandingFpm, centerlineError, distanceToThreshold);
        const std::string runway = LandingRunwayText(runwayIdent);
        TLandingAnalysisPanel p;
        p.Runway = runway;
        p.Fpm = s.FFigures.FLastLandingFpm;
        p.Global = s.FFigures.FLastGlobalScore;
        p.G = d.GForce;
        p.Gs = d.GroundSpeed;
        p.Pitch = d.PitchDegrees;
        p.Bank = d.BankDegrees;
        p.Crosswind = crosswind;
        p.HeadingError = centerlineError;
        p.Tdz = distanceToThreshold;
        p.Smooth = sub.Smooth;
        p.GScore = sub.GScore;
        p.Align = sub.Align;
        p.Zone = sub.Zone;
        p.Approach = in.FApproachFinalScore;
        page.ShowLandingAnalysis(p);
    }
    card->ShowLandingCard(content);
    // The time stored here is what LandingCardExpired later compares nowTick against.
    NoteLandingCardShown(s, in.NowTick);
}

void ExpireLandingCard(const TTouchdownState& s, ILandingCardView* card, uint64_t nowTick)
{
    if (card == nullptr || !LandingCardExpired(s, nowTick))
        return;
    // The card is hidden only while it is visible, so repeated expiry checks do nothing.
    if (card->LandingCardVisible())
        card->HideLandingCard();
}

void SendPostFlightDebrief(TMapPageCalls page, const TFinishedFlight& f)
{
    if (!page.Ready())
        return;
    // The duration is sent as formatted text, not as seconds.
    const std::string duration = FormatFlightDuration(f.FFlightSeconds);
    TPostFlightDebrief d;
    d.Departure = f.FDepartureIdent;
    d.Arrival = f.FArrivalIdent;
    d.Flight = f.FFlightIdentifier;
    d.Aircraft = f.FAircraftTitle;
    d.Duration = duration;
    d.Distance = f.FFlightDistanceNm;
    d.FuelKg = f.FFuelUsedKg;
    d.FuelKgPerNm = f.FFuelKgPerNm;
    d.FuelCostEur = f.FFuelCostEur;
    d.FlightCertified = f.FIntegrity.FFlightCertified;
    d.SimRateViolations = f.FIntegrity.FSimRateViolationCount;
    d.PositionViolations = f.FIntegrity.FPositionChangeCount;
    d.Runway = f.FRunway;
    d.Fpm = f.FLanding.FLastLandingFpm;
    d.G = f.FSample.GForce;
    d.Global = f.FLanding.FLastGlobalScore;
    d.Approach1000 = f.FApproach.FApproachScore1000;
    d.Approach500 = f.FApproach.FApproachScore500;
    d.ApproachFinal = f.FApproach.FApproachFinalScore;
    d.HeadingError = f.FHeadingErrorDeg;
    d.Crosswind = f.FCrosswindKt;
    d.Passengers = f.FTransport.FTransportPassengers;
    d.FreightKg = f.FTransport.FTransportFreightKg;
    d.PayloadKg = f.FTransport.FTransportPayloadKg;
    d.Tdz = f.FThresholdDistanceNm;
    page.SetPostFlightDebrief(d);
}

TFlightAssistantPanel FlightAssistantPanelOf(const TAssistantAlert& a)
{
    TFlightAssistantPanel p;
    p.Show = a.Show;
    p.Level = a.Level;
    p.Phase = a.Phase;
    p.Title = a.Title;
    p.Detail = a.Detail;
    p.Agl = a.Agl;
    p.Ias = a.Ias;
    p.Vs = a.Vs;
    return p;
}

TDescentPanels DescentPanelsOf(const TDescentAdvice& a, const TAircraftSample& d)
{
    TDescentPanels p;
    p.ShowTod = a.ShowTod;
    p.DistanceToTod = a.DistanceToTod;
    p.Remaining = a.Remaining;
    p.DescentDistance = a.DescentDistance;
    p.EtaMinutes = a.EtaMinutes;
    p.RecommendedVs = a.RecommendedVs;
    p.TargetAlt = a.TargetAlt;
    p.CruiseAlt = a.CruiseAlt;
    p.TodNow = a.TodNow;
    p.PastTod = a.PastTod;
    p.ShowVnav = a.ShowVnav;
    p.VnavActive = a.VnavActive;
    p.DesiredAlt = a.DesiredAlt;
    p.Deviation = a.Deviation;
    p.DestElevation = a.DestElevation;
    // The current altitude, vertical speed and ground speed come from the sample, not from the
    // advice.
    p.CurrentAlt = d.Altitude;
    p.CurrentVs = d.VerticalSpeed;
    p.GroundSpeed = d.GroundSpeed;
    return p;
}

TLiveFlightDashboard LiveFlightDashboardOf(const TDashboardContent& c)
{
    TLiveFlightDashboard d;
    d.Phase = c.Phase;
    d.Left = c.Left;
    // The names differ between the two structs: Centre becomes Center, and Load becomes Transport.
    d.Center = c.Centre;
    d.Right = c.Right;
    d.Footer = c.Footer;
    d.Transport = c.Load;
    d.Stable = c.Stable;
    return d;
}

TFlightTopBanner FlightTopBannerOf(const TAirportFacts& dep, const TAirportFacts& dest, const TRouteBannerFigures& f)
{
    TFlightTopBanner b;
    b.DepCountryCode = dep.CountryCode;
    b.DepIcao = dep.Ident;
    b.DepCity = dep.City;
    b.DepName = dep.Name;
    b.DestCountryCode = dest.CountryCode;
    b.DestIcao = dest.Ident;
    b.DestCity = dest.City;
    b.DestName = dest.Name;
    b.Flight = f.Flight;
    b.Aircraft = f.Aircraft;
    b.Distance = f.Distance;
    b.Ete = f.Ete;
    b.Eta = f.Eta;
    return b;
}

} // namespace vantrel
