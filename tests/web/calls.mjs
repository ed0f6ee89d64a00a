// Call texts written the way the application writes them: numbers in the general form, strings
// between double quotes with backslash, quote, CR, LF and tab handled as its escaping does, objects
// with unquoted keys.
export function jsEscape(s) {
  return String(s).replace(/\\/g, '\\\\').replace(/"/g, '\\"').replace(/[\r\n\t]/g, ' ');
}
function lit(v) {
  if (v === null) return 'null';
  if (typeof v === 'number') return Number.isInteger(v) ? String(v) : String(+v.toPrecision(15)).replace('e', 'E');
  if (typeof v === 'boolean') return v ? 'true' : 'false';
  if (typeof v === 'string') return '"' + jsEscape(v) + '"';
  if (Array.isArray(v)) return '[' + v.map(lit).join(',') + ']';
  if (v && v.__json) return v.__json; // a JSON document inserted as it is
  return '{' + Object.entries(v).map(([k, x]) => k + ':' + lit(x)).join(',') + '}';
}
export const json = (doc) => ({ __json: JSON.stringify(doc) });
export const call = (name, ...args) => name + '(' + args.map(lit).join(',') + ');';

export const CONTRACT = [
  'applyDelphiPreferences', 'configureGoogleMaps', 'publishPreferencesToDelphi', 'setAeroLayerState', 'updateAircraft',
  'setNearbyAirports', 'setAirportDataStatus', 'setAircraftTrack', 'setEfbRoute', 'setFlightPlan', 'setFlightPlanVisible',
  'setFlightTopBannerVisible', 'setDirectRoute', 'setAircraftRouteStatus', 'togglePersonalizationPanel',
  'toggleAeroLayersPanel', 'toggleLiveFlightDashboard', 'beginTrafficCycle', 'updateTraffic', 'endTrafficCycle',
  'applyTrafficBatch', 'focusTraffic', 'setFlightTopBanner', 'setLiveFlightDashboard', 'setFlightAssistant', 'setTopOfDescent',
  'setVerticalNavigation', 'setNoFreightPreflightWarning', 'showTakeoffAnalysis', 'setTouchdownMarker',
  'showLandingAnalysis', 'setPostFlightDebrief', 'resetTransientFlightPanels',
];

export const airports = [
  { ident: 'LFML', icao: 'LFML', iata: 'MRS', type: 'large_airport', name: 'Marseille Provence', municipality: 'Marseille',
    countryCode: 'FR', countryName: 'France', lat: 43.4393, lon: 5.2214, elev: 74, distance: 2.1,
    runways: [{ lengthFt: 11483, widthFt: 148, surface: 'ASP', lighted: true, le: '13L', leLat: 43.4492, leLon: 5.2066,
      leHeading: 134, he: '31R', heLat: 43.4251, heLon: 5.2402, heHeading: 314 }] },
  { ident: 'LFMA', icao: 'LFMA', iata: '', type: 'small_airport', name: 'Aix Les Milles', municipality: 'Aix',
    countryCode: 'FR', countryName: 'France', lat: 43.5054, lon: 5.3678, elev: 367, distance: 8.2, runways: [] },
];

export const efbRoute = {
  departure: 'LFML', destination: 'LFMN', departureProcedure: 'FJR6W', arrivalProcedure: 'MEDI1W',
  legs: [{ ident: 'LFML', airport: 'LFML', lat: 43.438088, lon: 5.2125 }, { ident: 'SEA01', lat: 43.196369, lon: 5.411232 },
    { ident: 'IAF04', lat: 43.50521, lon: 7.007641 }, { ident: 'LFMN', airport: 'LFMN', lat: 43.658401, lon: 7.21587 }],
  approachLegs: [{ ident: 'FAF04', lat: 43.481596, lon: 6.975255, resolved: true },
    { ident: 'MAP01', lat: 43.7, lon: 7.3, resolved: true, source: 'missed' }],
  depLat: 43.4393, depLon: 5.2214, destLat: 43.6584, destLon: 7.2159,
  depRunwayIdent: '31R', depRunwayThresholdLat: 43.4251, depRunwayThresholdLon: 5.2402, depRunwayEndLat: 43.4492,
  depRunwayEndLon: 5.2066, destRunwayIdent: '04R', destRunwayThresholdLat: 43.6489, destRunwayThresholdLon: 7.2003,
};

export function traffic(id, lat, lon, extra = {}) {
  return call('updateTraffic', Object.assign({ id, lat, lon, alt: 12000, heading: 90, gs: 300, vs: 0, onGround: false,
    engineType: 1, engineCount: 2, title: 'A320', category: 'Airplane', objectClass: 'Airplane', atc: 'F-GAAA',
    flight: 'AFR' + id, airline: 'Air France', state: 'enroute' }, extra));
}
