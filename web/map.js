/* Vantrel live map - the functions the application calls.
 * Each one takes exactly the arguments the application sends; any other value (missing, null, of
 * another kind, hostile text) is tolerated. An error inside one call is recorded and never stops the
 * page: the map is on screen for the whole flight. */
(function (V) {
  'use strict';

  function expose(name, fn) {
    window[name] = function () {
      try {
        return fn.apply(null, arguments);
      } catch (e) {
        V.reportError(name, e);
      }
    };
  }

  // Preferences and map source.
  expose('applyDelphiPreferences', function (p) { V.applyPreferences(p); });
  expose('configureGoogleMaps', function (key, mode) { V.setBaseMode(mode, key); });
  expose('publishPreferencesToDelphi', function () { V.publishPreferences(); });
  expose('setAeroLayerState', function (name, visible) { V.setAeroLayerState(name, visible); });

  // Own aircraft, airports, track.
  expose('updateAircraft', function (d) { V.updateAircraft(d); });
  expose('setNearbyAirports', function (list) { V.setNearbyAirports(list); });
  expose('setAirportDataStatus', function (text) { V.setAirportDataStatus(text); });
  expose('setAircraftTrack', function (points) { V.setTrack(points); });

  // Routes.
  expose('setEfbRoute', function (route) { V.setEfbRoute(route); });
  expose('setFlightPlan', function (points, summary) { V.setFlightPlan(points, summary); });
  expose('setFlightPlanVisible', function (visible) { V.setFlightPlanVisible(visible); });
  expose('setFlightTopBannerVisible', function (visible) { V.setFlightTopBannerVisible(visible); });
  expose('setDirectRoute', function (d) { V.setDirectRoute(d); });
  expose('setAircraftRouteStatus', function (dep, dest) { V.setAircraftRouteStatus(dep, dest); });

  // Window buttons.
  expose('togglePersonalizationPanel', function () { V.togglePersonalizationPanel(); });
  expose('toggleAeroLayersPanel', function () { V.toggleAeroLayersPanel(); });
  expose('toggleLiveFlightDashboard', function () { V.toggleLiveFlightDashboard(); });

  // Traffic.
  expose('beginTrafficCycle', function () { V.beginTrafficCycle(); });
  expose('updateTraffic', function (d) { V.updateTraffic(d); });
  expose('endTrafficCycle', function () { V.endTrafficCycle(); });
  expose('applyTrafficBatch', function (text) { V.applyTrafficBatch(text); });
  expose('focusTraffic', function (id) { V.focusTraffic(id); });

  // Flight panels.
  expose('setFlightTopBanner', function (d) { V.setFlightTopBanner(d); });
  expose('setLiveFlightDashboard', function (d) { V.setLiveFlightDashboard(d); });
  expose('setFlightAssistant', function (d) { V.setFlightAssistant(d); });
  expose('setTopOfDescent', function (d) { V.setTopOfDescent(d); });
  expose('setVerticalNavigation', function (d) { V.setVerticalNavigation(d); });
  expose('setNoFreightPreflightWarning', function (on) { V.setNoFreightPreflightWarning(on); });
  expose('showTakeoffAnalysis', function (d) { V.showTakeoffAnalysis(d); });
  expose('setTouchdownMarker', function (d) { V.setTouchdownMarker(d); });
  expose('showLandingAnalysis', function (d) { V.showLandingAnalysis(d); });
  expose('setPostFlightDebrief', function (d) { V.setPostFlightDebrief(d); });
  expose('resetTransientFlightPanels', function () { V.resetTransientFlightPanels(); });

  window.addEventListener('resize', function () { V.map.invalidateSize(false); });
})(Vantrel);
