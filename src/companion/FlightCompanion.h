#pragma once
// The one orchestrator of the program: it owns the long-lived objects and composes the stages, each with
// one job, and runs them in a fixed order. It holds no Qt object, so whole flights run in tests and in
// the headless runner.
//
//   Stages                 job
//   FLink      simulator link: session, automatic/manual connection, requests, connection texts
//   FTracking  flight tracking: flight state, key, record, track, telemetry, integrity, the end-of-flight
//              sequence
//   FRoutes    route display: EFB channel messages, flight plan files, the route completed, kept, cached
//              and drawn (the route's owner)
//   FRouteBanner  the map's top banner: airports, flight, distance and times left along the route
//   FGuidance  flight assistant, descent advisor and live flight dashboard
//   FTraffic   traffic cycles: the aircraft around the user sent to the map
//   FMapFeed   map feed: aircraft and airports (200 ms throttle), page messages, load replay, traffic panel
//   FService   web service feed: start-of-session reports, live position
//   FRemote    the flight on the web service (with an account): start, route, finish, abort
//   FPrefs     preferences: settings, accent, banners, what the window keeps at close
//   FResults   results of other threads, applied on this thread
//
//   Pump tick (PumpTimerTick)                    Per sample (HandleAircraftData)
//    1 map page messages            FMapFeed      1 the sample becomes the current one
//    2 simulator messages, plan     FLink         2 route from its cache             FRoutes
//    3 results of other threads     FResults      3 pending track point              FTracking
//    4 start-of-session reports     FService      4 flight key derivation, switch    FTracking
//    5 pause countdown              FTracking     5 track point, periodic save       FTracking
//    6 live position                FService      6 readiness, takeoff, activity     FTracking
//    7 traffic request              FLink         7 passengers/freight, warning      FTracking
//      traffic rows slid out        FTraffic
//    8 clock banner                 FPrefs          assistant, descent, dashboard    FGuidance
//                                                  8 landing card expiry              FTracking
//                                                  route banner                     FRouteBanner
//                                                  own traffic row                  FTraffic
//    9 accent colour                FPrefs        9 telemetry banner                 FPrefs
//   10 EFB route to the map         FRoutes      10 aircraft and airports on the map FMapFeed
//                                                  aircraft route status            FRoutes
//
// A new feature is a new stage (its own file pair here, with its own small view interface when it shows
// something): it becomes a member below and takes its step in the tick order of PumpTimerTick or
// HandleAircraftData, or handles its session event.

#include "companion/FlightTracking.h"
#include "companion/GuidanceFeed.h"
#include "companion/MapFeed.h"
#include "companion/Preferences.h"
#include "companion/RemoteFlightLifecycle.h"
#include "companion/RouteBannerFeed.h"
#include "companion/RouteDisplay.h"
#include "companion/ServiceFeed.h"
#include "companion/Settings.h"
#include "companion/ShellView.h"
#include "companion/SimulatorLink.h"
#include "companion/TrafficFeed.h"
#include "companion/TrafficPanelView.h"
#include "flight/FlightService.h"
#include "flight/FlightState.h"
#include "flight/LandingCard.h"
#include "map/MapBrowser.h"
#include "map/MapMessages.h"
#include "navdata/AirportDatabase.h"
#include "platform/Clock.h"
#include "records/RouteCache.h"
#include "records/TrackRecorder.h"
#include "sim/AircraftSample.h"
#include "sim/SimConnectManager.h"
#include "util/ResultQueue.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace vantrel {

struct TCompanionOptions {
    std::string SimLibraryName = "SimConnect.dll";
    // The airport database file; unset: "airports_world.dat" beside the executable, when present.
    std::optional<std::string> AirportsFile;
    // The flight files written on a thread of their own, so a sample never waits for the disk; off, they
    // are written at once (tests that read them after each step).
    bool BackgroundFileWrites = false;
};

class TFlightCompanion final : public ISimulatorEvents {
public:
    // Start-up steps that need no window: initial values, flight state reset, the settings and the
    // airport database. The map browser is called only once it exists and its page is ready.
    TFlightCompanion(IShellView& view, IClock& clock, IMapBrowser& map, TCompanionOptions options = {});
    ~TFlightCompanion() override;
    TFlightCompanion(const TFlightCompanion&) = delete;
    TFlightCompanion& operator=(const TFlightCompanion&) = delete;

    // Start-up, called by the window once its controls exist.
    void ApplyAccent() { FPrefs.ApplyAccent(); }
    // Creates the simulator session, attaches the nine handlers and announces the search.
    void StartSimulatorLink() { FLink.Start(*this); }

    // The timers and the connect button.
    void PumpTimerTick();
    void AutoConnectTimerTick() { FLink.AutoConnectTick(); }
    void ConnectButtonClick() { FLink.ConnectButtonClick(); }

    // Shutdown: results of other threads stop, preferences and settings file, route caches, the
    // window's timers, flight record and track, then the simulator session. Runs once.
    void Shutdown();

    // Handlers of the simulator session.
    void HandleSimConnection(bool connected, const std::string& msg) override;
    void HandleAircraftData(const TAircraftSample& data) override;
    void HandleSimDebugMessage(const std::string& msg) override { FLink.ShowDebugMessage(msg); }
    void HandleTrafficData(uint32_t objectID, uint32_t entryNumber, uint32_t outOf,
                           const TTrafficSample& data) override;
    void HandlePauseState(uint32_t pauseFlags, bool paused) override;
    void HandleCrashState(uint32_t crashFlags, bool reset) override;
    void HandleFlightIntegrity(const std::string& reason, float value) override;
    void HandleFlightPlanPath(const std::string& fileName) override;
    void HandleEfbRouteJson(const std::string& json) override;

    // Sidebar actions that reach the flight: the confirmed track deletion, and the live report of the
    // flight in progress brought up to date (empty when none).
    void DeleteTrack() { FTracking.DeleteTrack(FClock.TickMs()); }
    std::string RefreshLiveReport() { return FTracking.RefreshLiveReportNow(LastSample()); }

    void UpdateBanners(const TAircraftSample& data) { FPrefs.UpdateTelemetryBanner(data, FTracking.State().Touchdown); }
    void UpdateClock() { FPrefs.UpdateClock(FHasData, FLastData); }

    // The map browser's events: the page finished loading (the whole map state is sent again), and
    // the address changed (a page message may have come in).
    void MapLoaded();
    void MapUrlChanging(const std::string& url) { HandleMapMessages(FMapFeed.UrlChanging(url)); }
    bool TrafficPanelVisible() const { return FMapFeed.TrafficPanelVisible(); }

    TSettings& Settings() { return FPrefs.Settings(); }
    const TSettings& Settings() const { return FPrefs.Settings(); }
    // Null before StartSimulatorLink and after Shutdown.
    TSimConnectManager* Sim() { return FLink.Sim(); }
    bool IsConnected() const { return FLink.Connected(); }
    bool HasData() const { return FHasData; }
    const TAircraftSample& LastData() const { return FLastData; }
    bool AutoConnectEnabled() const { return FLink.AutoConnectEnabled(); }
    uint64_t LastMapUpdateTick() const { return FMapFeed.LastUpdateTick(); }

    const TFlightState& FlightState() const { return FTracking.State(); }
    const TTrackState& Track() const { return FTracking.Track(); }
    const TRouteCacheState& Route() const { return FRoutes.Route(); }
    const std::string& FlightMetricKey() const { return FTracking.FlightMetricKey(); }
    const TAirportDatabase& AirportDB() const { return FAirportDB; }
    const TFlightCounters& Counters() const { return FTracking.Counters(); }

    // Where worker threads post their results for this thread.
    TResultQueue& Results() { return FResults; }

    // The web service client once an account exists (it must outlive the companion); the no-account
    // form until then.
    void SetFlightService(IFlightService* service) { FTracking.SetFlightService(service); }
    // The pilot's account (its owner keeps it alive longer than the companion): from now on flights are
    // reported through it, `validated` telling whether its session was accepted at start-up. Null: no
    // account any more.
    void AttachAccount(TVantrelAccount* account, bool validated);
    // The account window closed: the session is trusted as it stands; with one, the connection report
    // goes and a flight in progress that holds a route is opened on the service.
    void AccountChanged();
    // The attached account and its flight lifecycle; null without an account.
    TVantrelAccount* Account() { return FRemote ? &FRemote->Account() : nullptr; }
    TRemoteFlightLifecycle* RemoteFlights() { return FRemote.get(); }
    // The window's cards and panels; none in the headless runner.
    void SetLandingCardView(ILandingCardView* card) { FTracking.SetLandingCardView(card); }
    void SetTrafficPanelView(ITrafficPanelView* panel)
    {
        FMapFeed.SetTrafficPanelView(panel);
        FTraffic.SetPanelView(panel);
    }
    // A click on a traffic panel row: the map is focused on that aircraft (0: the user's own).
    void TrafficRowClick(uint32_t objectId) { FTraffic.TrafficRowClick(objectId); }
    const TTrafficFeed& Traffic() const { return FTraffic; }
    void SetAssistantView(IFlightAssistantView* card) { FGuidance.SetAssistantView(card); }
    const TDescentAdvisorState& DescentState() const { return FGuidance.DescentState(); }

private:
    void LoadAirportDatabase(const std::optional<std::string>& file);
    void HandleMapMessages(const TMapMessageResult& result);
    TLastSample LastSample() const { return TLastSample{FHasData, &FLastData}; }
    const TAircraftSample* LastDataOrNull() const { return FHasData ? &FLastData : nullptr; }

    IShellView& FView;
    IClock& FClock;
    IMapBrowser& FMap;
    bool FShutDown = false;

    // The current sample, shared by every stage.
    TAircraftSample FLastData{};
    bool FHasData = false;
    TAirportDatabase FAirportDB;

    // The stages, in the order they are built (the simulator link is closed first, by the destructor).
    TPreferences FPrefs;
    TFlightTracking FTracking;
    TRouteDisplay FRoutes;
    TRouteBannerFeed FRouteBanner;
    TGuidanceFeed FGuidance;
    TTrafficFeed FTraffic;
    TMapFeed FMapFeed;
    TServiceFeed FService;
    TResultQueue FResults;
    TSimulatorLink FLink;
    // Last: it reads the stages above and its worker's answers go to FResults.
    std::unique_ptr<TRemoteFlightLifecycle> FRemote;
};

} // namespace vantrel
