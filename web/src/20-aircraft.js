/* Own aircraft: heading-oriented symbol, the flown track, the follow mode and the aircraft card. */
(function (V) {
  'use strict';
  var map = V.map;

  // Our own constant drawing (no call data in it).
  var PLANE_SVG = '<svg viewBox="-32 -32 64 64" width="46" height="46" aria-hidden="true">' +
    '<path class="vt-plane-body" d="M0,-28 C2.6,-28 3.6,-24 3.6,-19 L3.6,-7 L27,6 L27,10.5 L3.6,4 L3,18 L10,23.5 ' +
    'L10,27 L0,24.5 L-10,27 L-10,23.5 L-3,18 L-3.6,4 L-27,10.5 L-27,6 L-3.6,-7 L-3.6,-19 C-3.6,-24 -2.6,-28 0,-28 Z"/>' +
    '</svg>';

  var root = document.createElement('div');
  root.className = 'vt-ownship';
  var halo = V.el('div', 'vt-ownship-halo', null, root);
  var rot = V.el('div', 'vt-ownship-rot', null, root);
  rot.innerHTML = PLANE_SVG;
  halo.setAttribute('aria-hidden', 'true');
  var marker = L.marker([0, 0], {
    icon: L.divIcon({ html: root, className: 'vt-ownship-icon', iconSize: [46, 46], iconAnchor: [23, 23] }),
    pane: 'ownship', keyboard: false, interactive: true, zIndexOffset: 1000
  });
  var labelEl = V.el('div', 'vt-ownship-label', null, root);

  // Heading vector: where the aircraft will be in two minutes at its ground speed.
  var vector = L.polyline([], { pane: 'track', className: 'vt-vector', weight: 2, dashArray: '4 6',
    opacity: 0.8, interactive: false });

  // ----- the flown track, split in chunks so an update only redraws the newest few points
  var CHUNK = 256;
  var trackGroup = L.layerGroup().addTo(map);
  var chunks = [];
  var live = L.polyline([], { pane: 'track', className: 'vt-track', weight: 3, interactive: false });
  var trackCount = 0, lastPt = null, lastCourse = NaN;
  V.trackVisible = true;

  function newChunk(first) {
    var pl = L.polyline(first ? [first] : [], { pane: 'track', className: 'vt-track', weight: 3,
      interactive: false, smoothFactor: 1 });
    trackGroup.addLayer(pl);
    chunks.push(pl);
    return pl;
  }
  function pushPoint(lat, lon) {
    var c = chunks[chunks.length - 1];
    if (!c || c.getLatLngs().length >= CHUNK) c = newChunk(lastPt ? [lastPt[0], lastPt[1]] : null);
    c.addLatLng([lat, lon]);
    lastPt = [lat, lon];
    trackCount++;
  }
  V.clearTrack = function () {
    trackGroup.clearLayers();
    chunks = [];
    lastPt = null; lastCourse = NaN; trackCount = 0;
    live.setLatLngs([]);
  };
  V.trackPointCount = function () { return trackCount; };
  V.trackLastPoint = function () { return lastPt; };

  // Replaces the track with the recorded one (pairs of [lat, lon]); bad pairs are skipped.
  V.setTrack = function (points) {
    V.clearTrack();
    var list = V.arr(points);
    var buf = [];
    for (var i = 0; i < list.length; i++) {
      var p = list[i];
      if (!Array.isArray(p)) continue;
      var la = V.num(p[0]), lo = V.num(p[1]);
      if (!V.validLatLon(la, lo)) continue;
      buf.push([la, lo]);
    }
    for (var s = 0; s < buf.length; s += CHUNK) {
      var slice = buf.slice(s, s + CHUNK);
      if (s > 0) slice.unshift(buf[s - 1]);
      var pl = L.polyline(slice, { pane: 'track', className: 'vt-track', weight: 3, interactive: false });
      trackGroup.addLayer(pl);
      chunks.push(pl);
    }
    trackCount = buf.length;
    lastPt = buf.length ? buf[buf.length - 1] : null;
    updateLive();
  };
  V.setTrackVisible = function (on) {
    V.trackVisible = !!on;
    if (on) { trackGroup.addTo(map); if (state.has) live.addTo(map); }
    else { map.removeLayer(trackGroup); map.removeLayer(live); }
  };

  // ----- state and card
  var state = { has: false, lat: 0, lon: 0, alt: 0, heading: 0, gs: 0, vs: 0, ias: 0,
    title: '', ident: '', atcid: '', dep: '', dest: '' };
  V.aircraft = state;
  var follow = true, userMoved = false, firstFix = true;

  function updateLive() {
    if (!state.has || !lastPt || !V.trackVisible) { live.setLatLngs([]); return; }
    live.setLatLngs([lastPt, [state.lat, state.lon]]);
    if (!map.hasLayer(live)) live.addTo(map);
  }

  // Adds a track point when the aircraft has moved far enough or turned: straight legs stay light.
  function growTrack(lat, lon, heading) {
    if (!lastPt) { pushPoint(lat, lon); lastCourse = heading; return; }
    var d = V.distanceNm(lastPt[0], lastPt[1], lat, lon);
    if (d < 0.02) return;
    var turn = Math.abs(((heading - lastCourse + 540) % 360) - 180);
    if (d >= 0.5 || turn >= 2 || !isFinite(turn)) { pushPoint(lat, lon); lastCourse = heading; }
  }

  var card = V.card(V.ui.left, 'vt-aircraft-card', 'MON AVION');
  card.root.style.display = 'none';
  var cIdent = V.el('div', 'vt-ac-ident', '', card.body);
  var cTitle = V.el('div', 'vt-ac-title', '', card.body);
  var cRoute = V.el('div', 'vt-ac-route', '', card.body);
  var grid = V.el('div', 'vt-grid3', null, card.body);
  var cAlt = V.metric(grid, 'ALT'), cGs = V.metric(grid, 'GS'), cIas = V.metric(grid, 'IAS'), cVs = V.metric(grid, 'VS');
  var cHdg = V.metric(grid, 'CAP'), cPos = V.metric(grid, 'POSITION', 'wide');
  V.routeStatus = { dep: '', dest: '' };

  function renderRoute() {
    var dep = V.routeStatus.dep || state.dep, dest = V.routeStatus.dest || state.dest;
    V.setText(cRoute, (dep || '----') + '  \u2192  ' + (dest || '----'));
  }
  V.renderAircraftRoute = renderRoute;

  function hemi(v, pos, neg) { return (v >= 0 ? pos : neg) + Math.abs(v).toFixed(4) + '\u00b0'; }

  V.updateAircraft = function (d) {
    d = V.obj(d);
    if (!d) return;
    var lat = V.num(d.lat), lon = V.num(d.lon);
    if (!V.validLatLon(lat, lon)) return;
    var hdg = V.num(d.heading, state.heading);
    state.lat = lat; state.lon = lon; state.heading = hdg;
    state.alt = V.num(d.alt, 0); state.gs = V.num(d.gs, 0); state.vs = V.num(d.vs, 0); state.ias = V.num(d.ias, 0);
    state.title = V.str(d.title); state.ident = V.str(d.ident).trim(); state.atcid = V.str(d.atcid).trim();
    state.dep = V.str(d.dep).trim(); state.dest = V.str(d.dest).trim();
    var first = !state.has;
    state.has = true;

    marker.setLatLng([lat, lon]);
    if (!map.hasLayer(marker)) marker.addTo(map);
    rot.style.transform = 'rotate(' + hdg.toFixed(1) + 'deg)';
    V.setText(labelEl, state.ident || state.atcid || '');

    if (V.trackVisible) { growTrack(lat, lon, hdg); updateLive(); }

    // Two-minute vector ahead of the aircraft, only when moving.
    if (state.gs > 30 && V.vectorVisible !== false) {
      var nm = state.gs / 30, r = hdg * Math.PI / 180;
      var dLat = nm * Math.cos(r) / 60, dLon = nm * Math.sin(r) / (60 * Math.max(0.01, Math.cos(lat * Math.PI / 180)));
      vector.setLatLngs([[lat, lon], [lat + dLat, lon + dLon]]);
      if (!map.hasLayer(vector)) vector.addTo(map);
    } else if (map.hasLayer(vector)) map.removeLayer(vector);

    // Card.
    if (first) card.root.style.display = '';
    V.setText(cIdent, state.ident || state.atcid || 'MON AVION');
    V.setText(cTitle, state.title);
    renderRoute();
    V.setText(cAlt, Math.round(state.alt) + ' ft');
    V.setText(cGs, Math.round(state.gs) + ' kt');
    V.setText(cIas, Math.round(state.ias) + ' kt');
    V.setText(cVs, V.signed(state.vs, 0));
    V.setText(cHdg, V.pad3(hdg) + '\u00b0');
    V.setText(cPos, hemi(lat, 'N', 'S') + '  ' + hemi(lon, 'E', 'W'));

    if (firstFix) {
      firstFix = false;
      map.setView([lat, lon], Math.max(map.getZoom(), 9), { animate: false });
    } else if (follow) keepInView(lat, lon);
    if (V.onAircraftMoved) V.onAircraftMoved(state);
  };

  // Follow mode keeps the aircraft near the middle of the free part of the view without panning at
  // every update (each pan makes every drawn path re-clip): it re-centres once the aircraft leaves
  // that middle. The free part is the view below the analysis card when one is open, so that the
  // card never hides the aircraft.
  // The free band below the centre panel, kept until the panel or the map changes size: reading it
  // after the card's text writes would force a layout on every aircraft update.
  var freeTopCache = null;
  if (typeof ResizeObserver === 'function') {
    var sizeWatch = new ResizeObserver(function () { freeTopCache = null; });
    sizeWatch.observe(V.ui.center);
    sizeWatch.observe(map.getContainer());
  }
  function freeTop(size) {
    if (freeTopCache && freeTopCache.h === size.y) return freeTopCache.top;
    var r = V.ui.center.getBoundingClientRect();
    var top = 0;
    if (r.height > 0) {
      var bottom = r.bottom - map.getContainer().getBoundingClientRect().top;
      top = bottom > 0 && bottom < size.y - 120 ? bottom : 0;
    }
    if (sizeWatch) freeTopCache = { h: size.y, top: top };
    return top;
  }
  function keepInView(lat, lon, force) {
    var size = map.getSize();
    var p = map.latLngToContainerPoint([lat, lon]);
    var top = freeTop(size);
    var cx = size.x / 2, cy = (top + size.y) / 2;
    if (force || Math.abs(p.x - cx) > size.x * 0.18 || Math.abs(p.y - cy) > (size.y - top) * 0.3) {
      map.panBy([p.x - cx, p.y - cy], { animate: true, duration: 0.6, noMoveStart: true });
    }
  }
  // An analysis card just opened or closed: the aircraft moves clear of it at once.
  V.keepAircraftClear = function () {
    freeTopCache = null;
    if (state.has && follow) keepInView(state.lat, state.lon, true);
  };

  // Follow button: a pan by the pilot suspends it, a click re-engages it.
  var followBtn = V.el('button', 'vt-map-btn vt-follow on', 'SUIVI', V.ui.mapButtons);
  followBtn.type = 'button';
  followBtn.title = 'Suivre mon avion';
  function setFollow(on) {
    follow = on;
    followBtn.classList.toggle('on', on);
    if (on && state.has) map.panTo([state.lat, state.lon], { animate: true });
  }
  followBtn.addEventListener('click', function () { setFollow(!follow); });
  map.on('dragstart', function () { userMoved = true; setFollow(false); });
  V.setFollow = setFollow;
  V.isFollowing = function () { return follow; };
  V.userMoved = function () { return userMoved; };

  marker.on('click', function () { if (state.has) map.panTo([state.lat, state.lon]); });
})(Vantrel);
