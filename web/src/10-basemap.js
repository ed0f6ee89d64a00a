/* Base map: the Leaflet map, the tile sources of the eight map modes and the offline world map that
 * takes over whenever tiles cannot be fetched. */
(function (V) {
  'use strict';

  var OSM = '\u00a9 contributeurs OpenStreetMap';
  var FREE = [
    { name: 'Sombre', url: 'https://{s}.basemaps.cartocdn.com/dark_all/{z}/{x}/{y}{r}.png',
      opts: { subdomains: 'abcd', maxZoom: 19, attribution: OSM + ' \u00a9 CARTO' } },
    { name: 'Plan', url: 'https://{s}.basemaps.cartocdn.com/rastertiles/voyager/{z}/{x}/{y}{r}.png',
      opts: { subdomains: 'abcd', maxZoom: 19, attribution: OSM + ' \u00a9 CARTO' } },
    { name: 'Relief', url: 'https://{s}.tile.opentopomap.org/{z}/{x}/{y}.png',
      opts: { subdomains: 'abc', maxZoom: 17, attribution: OSM + ', SRTM \u00a9 OpenTopoMap (CC-BY-SA)' } },
    { name: 'Satellite', url: 'https://server.arcgisonline.com/ArcGIS/rest/services/World_Imagery/MapServer/tile/{z}/{y}/{x}',
      opts: { maxZoom: 19, attribution: 'Imagerie \u00a9 Esri, Maxar, Earthstar Geographics' } }
  ];
  // Google modes 4..7 and the free mode each falls back to without a key.
  var GOOGLE = [
    { name: 'Google Plan', mapType: 'roadmap', fallback: 1 },
    { name: 'Google Satellite', mapType: 'satellite', fallback: 3 },
    { name: 'Google Relief', mapType: 'terrain', layerTypes: ['layerRoadmap'], fallback: 2 },
    { name: 'Google Hybride', mapType: 'satellite', layerTypes: ['layerRoadmap'], fallback: 3 }
  ];
  V.MODE_NAMES = FREE.map(function (m) { return m.name; }).concat(GOOGLE.map(function (m) { return m.name; }));

  var map = L.map('map', {
    zoomControl: false, worldCopyJump: true, minZoom: 2, maxZoom: 18, zoomSnap: 0.5,
    attributionControl: true, fadeAnimation: true
  }).setView([46.5, 2.5], 5);
  map.attributionControl.setPrefix('Leaflet');
  L.control.zoom({ position: 'bottomright', zoomInTitle: 'Zoom avant', zoomOutTitle: 'Zoom arri\u00e8re' }).addTo(map);
  L.control.scale({ position: 'bottomleft', imperial: false }).addTo(map);
  V.map = map;
  window.map = map; // the app asks the map to re-measure itself after a window change

  // Panes: offline world under the tiles; runways and airports under the routes; aircraft on top.
  map.createPane('world').style.zIndex = 150;
  map.createPane('airports').style.zIndex = 410;
  map.createPane('routes').style.zIndex = 420;
  map.createPane('track').style.zIndex = 430;
  map.createPane('traffic').style.zIndex = 620;
  map.createPane('ownship').style.zIndex = 640;
  V.canvas = {
    world: L.canvas({ pane: 'world', padding: 0.2 }),
    airports: L.canvas({ pane: 'airports', padding: 0.3 })
  };

  // ----- offline world map (Natural Earth countries bundled with the page)
  var world = L.layerGroup();
  try {
    var topo = window.VANTREL_WORLD_TOPO;
    if (topo && window.topojson) {
      var shapes = topojson.feature(topo, topo.objects.countries);
      L.geoJSON(shapes, {
        renderer: V.canvas.world, interactive: false,
        style: { color: '#1f4b66', weight: 0.8, fillColor: '#0f2535', fillOpacity: 1 }
      }).addTo(world);
    }
    var grid = [];
    for (var la = -80; la <= 80; la += 10) grid.push([[la, -180], [la, 180]]);
    for (var lo = -180; lo <= 180; lo += 10) grid.push([[-85, lo], [85, lo]]);
    L.polyline(grid, { renderer: V.canvas.world, interactive: false, color: '#12324a', weight: 0.6 }).addTo(world);
  } catch (e) { V.reportError('world map', e); }
  world.addTo(map);
  V.worldLayer = world;

  // ----- tile sources
  var tiles = null, tileOk = 0, tileFail = 0;
  var state = { mode: 0, key: '', effectiveMode: 0, offline: false, note: '' };
  V.baseState = state;
  var listeners = [];
  V.onBaseChange = function (fn) { listeners.push(fn); };
  function notify() { listeners.forEach(function (fn) { try { fn(state); } catch (e) { V.reportError('base', e); } }); }

  function setOffline(off) {
    if (state.offline === off) return;
    state.offline = off;
    if (off) { if (!map.hasLayer(world)) world.addTo(map); }
    notify();
  }

  function attachTiles(layer) {
    if (tiles) map.removeLayer(tiles);
    tiles = layer;
    tileOk = 0; tileFail = 0;
    layer.on('loading', function () { tileOk = 0; tileFail = 0; });
    layer.on('tileload', function () { tileOk++; });
    layer.on('tileerror', function () { tileFail++; });
    layer.on('load', function () {
      if (tileOk > 0) {
        setOffline(false);
        // Tiles cover the world map: stop drawing it while they load.
        if (map.hasLayer(world)) map.removeLayer(world);
      } else if (tileFail > 0) {
        setOffline(true);
      }
    });
    layer.addTo(map);
  }

  function freeLayer(i) {
    var m = FREE[i];
    return L.tileLayer(m.url, L.extend({ crossOrigin: false, keepBuffer: 3, updateWhenZooming: false }, m.opts));
  }

  var googleSession = 0;
  function googleLayer(g, key) {
    var token = ++googleSession;
    var body = { mapType: g.mapType, language: 'fr-FR', region: 'FR' };
    if (g.layerTypes) body.layerTypes = g.layerTypes;
    fetch('https://tile.googleapis.com/v1/createSession?key=' + encodeURIComponent(key), {
      method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(body)
    }).then(function (r) {
      if (!r.ok) throw new Error('HTTP ' + r.status);
      return r.json();
    }).then(function (j) {
      if (token !== googleSession) return;
      var session = j && typeof j.session === 'string' ? j.session : '';
      if (!session) throw new Error('session');
      attachTiles(L.tileLayer('https://tile.googleapis.com/v1/2dtiles/{z}/{x}/{y}?session=' +
        encodeURIComponent(session) + '&key=' + encodeURIComponent(key),
        { maxZoom: 20, keepBuffer: 3, attribution: 'Donn\u00e9es cartographiques \u00a9 Google' }));
    }).catch(function () {
      if (token !== googleSession) return;
      state.note = 'Google Maps indisponible : fond gratuit';
      state.effectiveMode = g.fallback;
      attachTiles(freeLayer(g.fallback));
      notify();
    });
  }

  // Mode 0..3 free sources, 4..7 Google (needs the key of the settings).
  V.setBaseMode = function (mode, key) {
    mode = Math.round(V.num(mode, 0));
    if (mode < 0 || mode > 7) mode = 0;
    key = V.str(key).trim();
    state.mode = mode; state.key = key; state.note = '';
    if (mode <= 3) {
      state.effectiveMode = mode;
      googleSession++;
      attachTiles(freeLayer(mode));
    } else {
      var g = GOOGLE[mode - 4];
      if (!key) {
        state.note = 'Cl\u00e9 Google Maps absente : fond gratuit';
        state.effectiveMode = g.fallback;
        googleSession++;
        attachTiles(freeLayer(g.fallback));
      } else {
        state.effectiveMode = mode;
        googleLayer(g, key);
      }
    }
    notify();
  };

  V.setIntensity = function (value) {
    var v = ['soft', 'normal', 'strong'].indexOf(value) >= 0 ? value : 'normal';
    document.body.classList.remove('intensity-soft', 'intensity-normal', 'intensity-strong');
    document.body.classList.add('intensity-' + v);
  };

  V.setBaseMode(0, '');
})(Vantrel);
