#pragma once
// Every function of the map page, as one typed call: its name, its arguments, how they are written and
// whether the page is ready to take it, each in one place. The stages call these and never write script
// text. A call made while the page is not ready is dropped (the load replay sends the state again).

#include "map/EfbRouteText.h"
#include "map/MapCalls.h"
#include "map/MapPage.h"
#include "map/MapState.h"
#include "sim/AircraftSample.h"
#include "util/ScriptCallWriter.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vantrel {

struct TPagePreferences;

// The takeoff analysis panel: scores, their words and the measured figures.
struct TTakeoffAnalysisPanel {
    int Score = 0, TaxiScore = 0, RotationScore = 0, BankScore = 0, ClimbScore = 0;
    std::string_view TaxiQuality, RotationQuality, ClimbQuality;
    int TaxiTime = 0;
    double TaxiDistance = 0, TaxiMax = 0;
    int RollTime = 0;
    double RollDistance = 0, RotationIas = 0, RotationGs = 0, Pitch = 0, Bank = 0, Flaps = 0, Crosswind = 0,
           InitialVs = 0, MaxPitch = 0, MaxBank = 0;
};

// The landing analysis panel of a touchdown.
struct TLandingAnalysisPanel {
    std::string_view Runway;
    double Fpm = 0;
    int Global = 0;
    double G = 0, Gs = 0, Pitch = 0, Bank = 0, Crosswind = 0, HeadingError = 0, Tdz = 0;
    int Smooth = 0, GScore = 0, Align = 0, Zone = 0, Approach = 0;
};

// The touchdown marker.
struct TTouchdownMarker {
    double Lat = 0, Lon = 0, Fpm = 0, G = 0, Gs = 0;
    std::string_view Runway;
    int Score = 0;
};

// The debrief panel of a finished flight.
struct TPostFlightDebrief {
    std::string_view Departure, Arrival, Flight, Aircraft, Duration;
    double Distance = 0, FuelKg = 0, FuelKgPerNm = 0, FuelCostEur = 0;
    bool FlightCertified = false;
    int SimRateViolations = 0, PositionViolations = 0;
    std::string_view Runway;
    double Fpm = 0, G = 0;
    int Global = 0, Approach1000 = 0, Approach500 = 0, ApproachFinal = 0;
    double HeadingError = 0, Crosswind = 0;
    int Passengers = 0;
    double FreightKg = 0, PayloadKg = 0, Tdz = 0;
};

// The flight assistant's alert.
struct TFlightAssistantPanel {
    bool Show = false;
    std::string_view Level, Phase, Title, Detail, Agl, Ias, Vs;
};

// The descent advisor's two panels: the top of descent and the vertical navigation.
struct TDescentPanels {
    bool ShowTod = false;
    double DistanceToTod = 0, Remaining = 0, DescentDistance = 0, EtaMinutes = 0, RecommendedVs = 0, TargetAlt = 0,
           CruiseAlt = 0;
    bool TodNow = false, PastTod = false;
    bool ShowVnav = false, VnavActive = false;
    double DesiredAlt = 0, Deviation = 0, DestElevation = 0;
    double CurrentAlt = 0, CurrentVs = 0, GroundSpeed = 0;
};

// The texts of the two descent calls' numbers from one sample to the next, one per figure in call order.
struct TDescentCallNumbers {
    // One kept text per figure: a figure both calls carry is written once for the two.
    TNumberText DistanceToTod, Remaining, DescentDistance, EtaMinutes, RecommendedVs, TargetAlt, CruiseAlt, CurrentAlt,
        DesiredAlt, Deviation, CurrentVs, GroundSpeed, DestElevation;
};

// The live flight dashboard.
struct TLiveFlightDashboard {
    std::string_view Phase, Left, Center, Right, Footer, Transport;
    bool Stable = false;
};

// The top banner of the route.
struct TFlightTopBanner {
    std::string_view DepCountryCode, DepIcao, DepCity, DepName;
    std::string_view DestCountryCode, DestIcao, DestCity, DestName;
    std::string_view Flight, Aircraft, Distance, Ete, Eta;
};

// The per-sample calls, written into buffers kept between samples. With kept, a descent figure unchanged
// since the last call reuses its text.
void WriteFlightAssistantCall(std::string& out, const TFlightAssistantPanel& p);
void WriteTopOfDescentCall(std::string& out, const TDescentPanels& p, TDescentCallNumbers* kept = nullptr);
void WriteVerticalNavigationCall(std::string& out, const TDescentPanels& p, TDescentCallNumbers* kept = nullptr);
void WriteLiveFlightDashboardCall(std::string& out, const TLiveFlightDashboard& d);
void WriteFlightTopBannerCall(std::string& out, const TFlightTopBanner& b);

// The texts of the one-off calls, for the tests that compare them character for character.
std::string TakeoffAnalysisCallText(const TTakeoffAnalysisPanel& p);
std::string LandingAnalysisCallText(const TLandingAnalysisPanel& p);
std::string TouchdownMarkerCallText(const TTouchdownMarker& m);
std::string PostFlightDebriefCallText(const TPostFlightDebrief& d);

// applyTrafficBatch('<json>'); with the batch as a single-quoted script string, written into out.
void WriteTrafficBatchCall(std::string& out, std::string_view json);

class TMapPageCalls {
public:
    explicit TMapPageCalls(IMapPage& page) : FPage(page) {}

    bool Ready() const { return FPage.Ready(); }

    // Aircraft, airports, track and layers (see MapCalls.h).
    void UpdateAircraft(const TAircraftSample& data, std::string& callBuffer)
    {
        UpdateMapAircraft(FPage, data, callBuffer);
    }
    void UpdateNearbyAirports(TMapState& state, const TAirportDatabase* db, const TAircraftSample& data, bool force)
    {
        vantrel::UpdateNearbyAirports(FPage, state, db, data, force);
    }
    template <typename TPoints>
    void SetAircraftTrack(const TPoints& points)
    {
        SendAircraftTrack(FPage, points);
    }
    void SetAeroLayerState(std::string_view name, bool visible) { SendAeroLayerState(FPage, name, visible); }

    // Preferences at load completion: applyDelphiPreferences, configureGoogleMaps, the publish request.
    void ApplyPreferences(const TPagePreferences& p);
    void ConfigureGoogleMaps(const TPagePreferences& p);
    void PublishPreferences();

    // EFB route: the route as the core writes it again (calls kept in cache), or none.
    void SetEfbRoute(TEfbRouteCallCache& cache, std::string_view routeJson);
    void ClearEfbRoute();
    void SetFlightPlanVisible(bool visible);
    void SetFlightTopBannerVisible(bool visible);
    // The flight plan drawn from a plan file (its points as JSON and its summary), the free-flight plan
    // and the plan that failed to read.
    void SetFlightPlan(std::string_view pointsJson, std::string_view summary);
    void ShowFreeFlightPlan();
    void ShowFlightPlanError(std::string_view message);
    void SetDirectRoute(std::string_view depId, std::string_view destId, double depLat, double depLon, double destLat,
                        double destLon);
    void ClearDirectRoute();
    void SetAircraftRouteStatus(std::string_view dep, std::string_view dest);

    // Flight panels.
    void ResetTransientFlightPanels();
    void SetNoFreightPreflightWarning(bool shown);
    void ShowTakeoffAnalysis(const TTakeoffAnalysisPanel& p);
    void ShowLandingAnalysis(const TLandingAnalysisPanel& p);
    void SetTouchdownMarker(const TTouchdownMarker& m);
    void SetPostFlightDebrief(const TPostFlightDebrief& d);

    // The per-sample panels, written into callBuffer (kept between samples).
    void SetFlightAssistant(const TFlightAssistantPanel& p, std::string& callBuffer);
    // The descent advisor's two calls, top of descent then vertical navigation. Defined here: it runs on
    // every sample, and a call of its own around each write cost more than the page's readiness test.
    void SetDescentPanels(const TDescentPanels& p, std::string& callBuffer, TDescentCallNumbers* kept)
    {
        if (!FPage.Ready())
            return;
        WriteTopOfDescentCall(callBuffer, p, kept);
        FPage.RunScript(callBuffer);
        WriteVerticalNavigationCall(callBuffer, p, kept);
        FPage.RunScript(callBuffer);
    }
    void SetLiveFlightDashboard(const TLiveFlightDashboard& d, std::string& callBuffer);
    // A banner written by WriteFlightTopBannerCall: the banner stage keeps its text, to send it only when
    // it changed.
    void SetFlightTopBanner(const std::string& bannerCall);

    // Traffic: one batch of aircraft (JSON), written into callBuffer; the map centred on one aircraft.
    void ApplyTrafficBatch(std::string_view batchJson, std::string& callBuffer);
    void FocusTraffic(uint32_t objectId);

    // The window's sidebar buttons and its resize.
    void ToggleLiveFlightDashboard();
    void ToggleAeroLayersPanel();
    void TogglePersonalizationPanel();
    void InvalidateMapSize();

private:
    void Send(std::string_view call);

    IMapPage& FPage;
};

// The sidebar's page calls as the window's button table names them.
inline constexpr const char* kToggleLiveFlightDashboardCall = "toggleLiveFlightDashboard();";
inline constexpr const char* kToggleAeroLayersPanelCall = "toggleAeroLayersPanel();";
inline constexpr const char* kTogglePersonalizationPanelCall = "togglePersonalizationPanel();";
inline constexpr const char* kInvalidateMapSizeCall =
    "setTimeout(function(){if(window.map&&map.invalidateSize){map.invalidateSize(true);}},80);";

} // namespace vantrel
