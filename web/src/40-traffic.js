/* Traffic around the aircraft: heading-oriented symbols coloured by state, labels, focus. */
(function (V) {
  'use strict';
  var map = V.map;
  var group = L.layerGroup().addTo(map);
  var entries = new Map();
  var cycle = 0;
  V.trafficVisible = true;
  V.trafficLabels = true;

  var SHAPE = '<svg viewBox="-16 -16 32 32" width="26" height="26" aria-hidden="true"><path d="M0,-14 L2,-8 L2,-3 ' +
    'L13,3 L13,6 L2,3 L1.6,10 L5,12.5 L5,14 L0,13 L-5,14 L-5,12.5 L-1.6,10 L-2,3 L-13,6 L-13,3 L-2,-3 L-2,-8 Z"/></svg>';

  // The same reading of the state as the traffic list beside the map, so both agree.
  function status(t) {
    var s = t.stateLower;
    if (t.onGround && t.gs < 0.5 && !s) return STATIC;
    if (t.onGround && (t.gs >= 1.5 || s.indexOf('taxi') >= 0 || s.indexOf('push') >= 0 || s.indexOf('takeoff') >= 0)) return TAXI;
    if (t.onGround) return STOPPED;
    if (s.indexOf('approach') >= 0 || s.indexOf('final') >= 0 || s.indexOf('land') >= 0) return APPROACH;
    if (s.indexOf('climb') >= 0 || t.vs > 300) return CLIMB;
    if (s.indexOf('descend') >= 0 || s.indexOf('descent') >= 0 || t.vs < -300) return DESCENT;
    return CRUISE;
  }
  var STATIC = ['static', 'STATIQUE'], TAXI = ['taxi', 'ROULAGE'], STOPPED = ['stopped', 'ARRETE'],
    APPROACH = ['approach', 'APPROCHE'], CLIMB = ['climb', 'MONTEE'], DESCENT = ['descent', 'DESCENTE'], CRUISE = ['cruise', 'EN VOL'];
  var ENGINES = { 0: 'Piston', 1: 'R\u00e9acteur', 2: 'Sans moteur', 3: 'Turbine', 5: 'Turbopropulseur', 6: '\u00c9lectrique' };

  function callsign(t) {
    return t.flight.trim() || t.atc.trim() || ('AI ' + t.id);
  }

  function create(id) {
    var root = document.createElement('div');
    root.className = 'vt-traffic';
    var rot = V.el('div', 'vt-traffic-rot', null, root);
    rot.innerHTML = SHAPE;
    var label = V.el('div', 'vt-traffic-label', null, root);
    var l1 = V.el('span', 'l1', '', label), l2 = V.el('span', 'l2', '', label);
    var m = L.marker([0, 0], {
      icon: L.divIcon({ html: root, className: 'vt-traffic-icon', iconSize: [26, 26], iconAnchor: [13, 13] }),
      pane: 'traffic', keyboard: false
    });
    var e = { id: id, marker: m, root: root, rot: rot, l1: l1, l2: l2, t1: '', t2: '', lat: NaN, lon: NaN, cls: '', seen: cycle,
      data: null, hdg: NaN };
    m.bindPopup(function () { return popupFor(e); }, { className: 'vt-leaflet-popup', maxWidth: 360, minWidth: 240 });
    m.on('click', function () { highlight(e); });
    group.addLayer(m);
    entries.set(id, e);
    return e;
  }

  function popupFor(e) {
    var t = e.data;
    var box = V.el('div', 'vt-popup vt-traffic-popup');
    var head = V.el('div', 'vt-popup-head', null, box);
    V.el('span', 'vt-popup-code', callsign(t), head);
    var st = status(t);
    V.el('span', 'vt-state-chip ' + st[0], st[1], head);
    if (t.airline.trim()) V.el('div', 'vt-popup-name', t.airline, box);
    V.el('div', 'vt-popup-sub', t.title || t.category || t.objectClass || 'AIRCRAFT', box);
    var facts = V.el('div', 'vt-popup-grid', null, box);
    function fact(label, value) { var d = V.el('div', null, null, facts); V.el('span', 'k', label, d); V.el('span', 'v', value, d); }
    fact('NIVEAU', V.flightLevel(t.alt));
    fact('VS', V.signed(t.vs, 0) + ' ft/min');
    fact('GS', Math.round(t.gs) + ' kt');
    fact('CAP', V.pad3(t.heading) + '\u00b0');
    fact('ATC', t.atc.trim() || '--');
    fact('MOTEURS', (t.engineCount > 0 ? t.engineCount + ' x ' : '') + (ENGINES[t.engineType] || 'Moteur'));
    if (t.state.trim()) fact('\u00c9TAT', t.state.trim());
    if (V.aircraft.has) {
      var d = V.distanceNm(V.aircraft.lat, V.aircraft.lon, t.lat, t.lon);
      fact('DISTANCE', d.toFixed(1) + ' NM');
      fact('ALT. REL.', V.signed(t.alt - V.aircraft.alt, 0) + ' ft');
    }
    return box;
  }

  V.beginTrafficCycle = function () { cycle++; };

  V.updateTraffic = function (d) {
    d = V.obj(d);
    if (!d) return;
    var id = V.num(d.id);
    var lat = V.num(d.lat), lon = V.num(d.lon);
    if (!V.has(id) || !V.validLatLon(lat, lon)) return;
    var e = entries.get(id) || create(id);
    var t = e.data || {};
    t.id = id; t.lat = lat; t.lon = lon;
    t.alt = V.num(d.alt, 0); t.heading = V.num(d.heading, 0); t.gs = V.num(d.gs, 0); t.vs = V.num(d.vs, 0);
    t.onGround = d.onGround === true;
    t.engineType = Math.round(V.num(d.engineType, -1)); t.engineCount = Math.max(0, Math.round(V.num(d.engineCount, 0)));
    t.title = V.str(d.title); t.category = V.str(d.category); t.objectClass = V.str(d.objectClass);
    t.atc = V.str(d.atc); t.flight = V.str(d.flight); t.airline = V.str(d.airline); t.state = V.str(d.state);
    t.stateLower = t.state.trim().toLowerCase();
    e.data = t;
    e.seen = cycle;
    // A parked aircraft keeps its place: the marker is moved only when the position changes.
    if (e.lat !== lat || e.lon !== lon) { e.lat = lat; e.lon = lon; e.marker.setLatLng([lat, lon]); }
    var h = Math.round(t.heading);
    if (e.hdg !== h) { e.hdg = h; e.rot.style.transform = 'rotate(' + h + 'deg)'; }
    var st = status(t)[0];
    if (st !== e.cls) {
      if (e.cls) e.root.classList.remove('st-' + e.cls);
      e.root.classList.add('st-' + st);
      e.cls = st;
    }
    // Label texts kept beside the entry: comparing them spares reading the document back.
    var s1 = callsign(t), s2 = t.onGround ? Math.round(t.gs) + ' kt' : V.flightLevel(t.alt) + ' ' + (t.vs > 300 ? '\u2191' : (t.vs < -300 ? '\u2193' : ''));
    if (e.t1 !== s1) { e.t1 = s1; e.l1.textContent = s1; }
    if (e.t2 !== s2) { e.t2 = s2; e.l2.textContent = s2; }
  };

  // Aircraft not seen in the cycle that just ended have left the area.
  V.endTrafficCycle = function () {
    entries.forEach(function (e, id) {
      if (e.seen !== cycle) {
        group.removeLayer(e.marker);
        entries.delete(id);
      }
    });
    V.setText(countEl, entries.size ? entries.size + ' trafic' + (entries.size > 1 ? 's' : '') : '');
    V.show(countEl, entries.size > 0 && V.trafficVisible);
  };

  // One whole cycle as data: {begin, aircraft: [the objects updateTraffic takes], end}, given as its JSON
  // text. Parsing a text is far cheaper for the page than compiling one call per aircraft.
  V.applyTrafficBatch = function (text) {
    var b = text;
    if (typeof text === 'string') {
      try {
        b = JSON.parse(text);
      } catch (e) {
        return; // not a cycle: ignored like any other value of the wrong kind
      }
    }
    b = V.obj(b);
    if (!b) return;
    if (b.begin === true) V.beginTrafficCycle();
    var list = V.arr(b.aircraft);
    for (var i = 0; i < list.length; i++) {
      try {
        V.updateTraffic(list[i]);
      } catch (e) {
        V.reportError('applyTrafficBatch', e); // one faulty aircraft leaves the others of the cycle drawn
      }
    }
    if (b.end === true) V.endTrafficCycle();
  };
  V.trafficCount = function () { return entries.size; };
  V.trafficEntry = function (id) { return entries.get(id); };

  var focused = null;
  function highlight(e) {
    if (focused && focused !== e) focused.root.classList.remove('focused');
    focused = e;
    e.root.classList.add('focused');
  }

  V.focusTraffic = function (id) {
    id = V.num(id);
    if (!V.has(id)) return;
    if (id === 0) {
      if (V.aircraft.has) { V.setFollow(true); map.setView([V.aircraft.lat, V.aircraft.lon], Math.max(map.getZoom(), 10)); }
      return;
    }
    var e = entries.get(id);
    if (!e) return;
    V.setFollow(false);
    highlight(e);
    map.setView(e.marker.getLatLng(), Math.max(map.getZoom(), 10), { animate: true });
    e.marker.openPopup();
  };

  V.setTrafficVisible = function (on) {
    V.trafficVisible = !!on;
    if (on && !map.hasLayer(group)) group.addTo(map);
    if (!on && map.hasLayer(group)) map.removeLayer(group);
    V.show(countEl, entries.size > 0 && V.trafficVisible);
  };
  V.setTrafficLabels = function (on) {
    V.trafficLabels = !!on;
    map.getContainer().classList.toggle('hide-traffic-labels', !on);
  };

  var countEl = V.el('div', 'vt-badge vt-traffic-count', '', V.ui.badges);
  countEl.style.display = 'none';
})(Vantrel);
