/* Nearby airports by type with their runways, and the "local base absent" status. */
(function (V) {
  'use strict';
  var map = V.map;
  var TYPES = {
    large_airport: { key: 'large', label: 'Grand a\u00e9roport', radius: 7, minLabelZoom: 5 },
    medium_airport: { key: 'medium', label: 'A\u00e9roport moyen', radius: 5, minLabelZoom: 8 },
    small_airport: { key: 'small', label: 'Petit a\u00e9rodrome', radius: 3.5, minLabelZoom: 10 }
  };
  var COLORS = { large: '#58dfff', medium: '#54e59a', small: '#9fb0bc' };

  var groups = {
    large: L.layerGroup().addTo(map), medium: L.layerGroup().addTo(map), small: L.layerGroup().addTo(map),
    runways: L.layerGroup()
  };
  V.airportGroups = groups;
  V.airportVisible = { large: true, medium: true, small: true, runways: true };
  V.airportCount = 0;
  V.airportList = [];

  function typeOf(t) { return TYPES[V.str(t)] || TYPES.small_airport; }

  function runwayText(r) {
    var le = V.str(r.le).trim(), he = V.str(r.he).trim();
    return (le || '?') + '/' + (he || '?');
  }

  // Popup content is built on demand from the stored data, as elements with text only.
  function popupFor(a) {
    var t = typeOf(a.type);
    var box = V.el('div', 'vt-popup vt-airport-popup');
    var head = V.el('div', 'vt-popup-head', null, box);
    V.el('span', 'vt-popup-code', V.str(a.ident) || V.str(a.icao) || '----', head);
    if (V.str(a.iata).trim()) V.el('span', 'vt-popup-iata', V.str(a.iata), head);
    V.el('span', 'vt-type-chip ' + t.key, t.label, head);
    V.el('div', 'vt-popup-name', V.str(a.name), box);
    var place = [V.str(a.municipality), V.str(a.countryName) || V.str(a.countryCode)].filter(function (s) { return s.trim(); });
    if (place.length) V.el('div', 'vt-popup-sub', place.join(' \u00b7 '), box);
    var facts = V.el('div', 'vt-popup-facts', null, box);
    V.el('span', null, 'ELEV ' + (V.has(V.num(a.elev)) ? Math.round(V.num(a.elev)) + ' ft' : '--'), facts);
    V.el('span', null, V.has(V.num(a.distance)) ? V.num(a.distance).toFixed(1) + ' NM' : '', facts);
    if (V.str(a.icao).trim() && V.str(a.icao) !== V.str(a.ident)) V.el('span', null, 'GPS ' + V.str(a.icao), facts);
    var rws = V.arr(a.runways);
    if (rws.length) {
      var table = V.el('table', 'vt-runway-table', null, box);
      var hr = V.el('tr', null, null, V.el('thead', null, null, table));
      ['Piste', 'Longueur', 'Largeur', 'Rev\u00eatement', 'QFU'].forEach(function (h) { V.el('th', null, h, hr); });
      var tb = V.el('tbody', null, null, table);
      rws.forEach(function (r) {
        r = V.obj(r);
        if (!r) return;
        var tr = V.el('tr', null, null, tb);
        V.el('td', 'rw', runwayText(r) + (r.lighted === true ? ' \u2600' : ''), tr);
        var len = V.num(r.lengthFt), wid = V.num(r.widthFt);
        V.el('td', null, V.has(len) && len > 0 ? Math.round(len) + ' ft' : '--', tr);
        V.el('td', null, V.has(wid) && wid > 0 ? Math.round(wid) + ' ft' : '--', tr);
        V.el('td', null, V.str(r.surface) || '--', tr);
        V.el('td', null, V.pad3(V.num(r.leHeading)) + '/' + V.pad3(V.num(r.heHeading)), tr);
      });
    }
    return box;
  }

  function clearAll() {
    groups.large.clearLayers(); groups.medium.clearLayers(); groups.small.clearLayers(); groups.runways.clearLayers();
    V.airportCount = 0;
    V.airportList = [];
  }

  V.setNearbyAirports = function (list) {
    clearAll();
    hideStatus();
    var items = V.arr(list);
    for (var i = 0; i < items.length; i++) {
      var a = V.obj(items[i]);
      if (!a) continue;
      var lat = V.num(a.lat), lon = V.num(a.lon);
      if (!V.validLatLon(lat, lon)) continue;
      var t = typeOf(a.type);
      var m = L.circleMarker([lat, lon], {
        renderer: V.canvas.airports, pane: 'airports', radius: t.radius, weight: t.key === 'small' ? 1 : 2,
        color: COLORS[t.key], fillColor: '#08131d', fillOpacity: 0.45
      });
      m.bindPopup(popupFor.bind(null, a), { className: 'vt-leaflet-popup', maxWidth: 420, minWidth: 260 });
      var code = V.str(a.ident) || V.str(a.icao);
      if (code) {
        var label = V.el('span', null, code);
        m.bindTooltip(label, { permanent: true, direction: 'right', offset: [6, 0],
          className: 'vt-airport-label ' + t.key });
      }
      groups[t.key].addLayer(m);
      V.airportList.push({ ident: code, lat: lat, lon: lon, type: t.key });
      var rws = V.arr(a.runways);
      for (var k = 0; k < rws.length; k++) {
        var r = V.obj(rws[k]);
        if (!r) continue;
        var la1 = V.num(r.leLat), lo1 = V.num(r.leLon), la2 = V.num(r.heLat), lo2 = V.num(r.heLon);
        if (!V.validLatLon(la1, lo1) || !V.validLatLon(la2, lo2)) continue;
        groups.runways.addLayer(L.polyline([[la1, lo1], [la2, lo2]], {
          renderer: V.canvas.airports, pane: 'airports', interactive: false, lineCap: 'butt',
          color: r.lighted === true ? '#dfe8ee' : '#9fb0bc', weight: t.key === 'large' ? 5 : 3.5, opacity: 0.95
        }));
      }
      V.airportCount++;
    }
    applyZoom();
  };

  // Labels and runways only where they stay readable.
  function applyZoom() {
    var z = map.getZoom();
    var c = map.getContainer();
    c.classList.toggle('show-medium-labels', z >= TYPES.medium_airport.minLabelZoom);
    c.classList.toggle('show-small-labels', z >= TYPES.small_airport.minLabelZoom);
    c.classList.toggle('show-large-labels', z >= TYPES.large_airport.minLabelZoom);
    var wantRunways = V.airportVisible.runways && z >= 8;
    if (wantRunways && !map.hasLayer(groups.runways)) groups.runways.addTo(map);
    if (!wantRunways && map.hasLayer(groups.runways)) map.removeLayer(groups.runways);
  }
  map.on('zoomend', applyZoom);
  applyZoom();

  V.setAirportTypeVisible = function (key, on) {
    if (!(key in V.airportVisible)) return;
    V.airportVisible[key] = !!on;
    if (key === 'runways') { applyZoom(); return; }
    var g = groups[key];
    if (on && !map.hasLayer(g)) g.addTo(map);
    if (!on && map.hasLayer(g)) map.removeLayer(g);
  };

  // ----- "local base absent" status
  var status = V.el('div', 'vt-badge vt-badge-warn vt-airport-status', '', V.ui.badges);
  status.style.display = 'none';
  V.setAirportDataStatus = function (text) {
    var t = V.str(text).trim() || 'Base a\u00e9roports indisponible';
    V.setText(status, t);
    V.show(status, true);
  };
  function hideStatus() { V.show(status, false); }
  V.airportStatusElement = status;
})(Vantrel);
