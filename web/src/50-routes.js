/* Routes on the map: the EFB route with its procedures, the simulator flight plan, the direct route,
 * the top-of-descent point and the touchdown marker. */
(function (V) {
  'use strict';
  var map = V.map;
  var groups = {
    efb: L.layerGroup().addTo(map), plan: L.layerGroup().addTo(map), direct: L.layerGroup().addTo(map),
    touchdown: L.layerGroup().addTo(map), tod: L.layerGroup().addTo(map)
  };
  V.routeGroups = groups;
  V.routeVisible = { efb: true, plan: true, direct: true };
  V.routeInfo = { efbPoints: 0, planPoints: 0, direct: false, path: [] };

  // Route strip under the top banner: procedures and flight-plan summary.
  var strip = V.el('div', 'vt-route-strip', null, V.ui.top);
  var stripEfb = V.el('span', 'vt-chip vt-chip-efb', '', strip);
  var stripPlan = V.el('span', 'vt-chip vt-chip-plan', '', strip);
  V.show(stripEfb, false); V.show(stripPlan, false);

  function point(lat, lon) {
    lat = V.num(lat); lon = V.num(lon);
    return V.validLatLon(lat, lon) ? [lat, lon] : null;
  }
  function waypoint(group, p, ident, cls) {
    var root = document.createElement('div');
    root.className = 'vt-wpt ' + (cls || '');
    V.el('span', 'vt-wpt-dot', null, root);
    if (ident) V.el('span', 'vt-wpt-label', ident, root);
    group.addLayer(L.marker(p, {
      icon: L.divIcon({ html: root, className: 'vt-wpt-icon', iconSize: [10, 10], iconAnchor: [5, 5] }),
      pane: 'routes', keyboard: false, interactive: false
    }));
  }
  function line(group, pts, cls, dash) {
    if (pts.length < 2) return;
    group.addLayer(L.polyline(pts, { pane: 'routes', className: cls, weight: 3, dashArray: dash || null,
      interactive: false, lineJoin: 'round' }));
  }

  function legPoints(legs, skipMissed) {
    var out = [], missed = [];
    V.arr(legs).forEach(function (leg) {
      leg = V.obj(leg);
      if (!leg || leg.resolved === false) return;
      var p = point(leg.lat, leg.lon);
      if (!p) return;
      var ident = V.str(leg.ident || leg.id || leg.name || leg.fix).trim();
      var isMissed = skipMissed && V.str(leg.source).trim().toLowerCase() === 'missed';
      (isMissed ? missed : out).push({ p: p, ident: ident });
    });
    return { main: out, missed: missed };
  }

  V.setEfbRoute = function (route) {
    groups.efb.clearLayers();
    V.routeInfo.efbPoints = 0;
    if (typeof route === 'string') { try { route = JSON.parse(route); } catch (e) { route = null; } }
    var r = V.obj(route);
    if (!r) { V.show(stripEfb, false); updatePath(); return; }

    var start = point(r.depRunwayEndLat, r.depRunwayEndLon) || point(r.depLat, r.depLon);
    var end = point(r.destRunwayThresholdLat, r.destRunwayThresholdLon) || point(r.destLat, r.destLon);
    var parts = [
      { key: 'sidLegs', cls: 'vt-route-sid' }, { key: 'legs', cls: 'vt-route-enroute' },
      { key: 'starLegs', cls: 'vt-route-star' }, { key: 'approachLegs', cls: 'vt-route-app' }
    ];
    var path = [];
    var prev = start;
    if (start) path.push(start);
    parts.forEach(function (part) {
      var lp = legPoints(r[part.key], part.key === 'approachLegs');
      var pts = prev ? [prev] : [];
      lp.main.forEach(function (w) {
        pts.push(w.p); path.push(w.p);
        if (w.ident) waypoint(groups.efb, w.p, w.ident, part.cls);
      });
      line(groups.efb, pts, 'vt-route ' + part.cls);
      if (lp.main.length) prev = lp.main[lp.main.length - 1].p;
      if (lp.missed.length) {
        var mp = [prev].concat(lp.missed.map(function (w) { return w.p; })).filter(Boolean);
        line(groups.efb, mp, 'vt-route vt-route-missed', '6 6');
        lp.missed.forEach(function (w) { if (w.ident) waypoint(groups.efb, w.p, w.ident, 'vt-route-missed'); });
      }
    });
    if (end && prev) { line(groups.efb, [prev, end], 'vt-route vt-route-app'); path.push(end); }

    // Runways in use: the departure runway from threshold to end, the arrival threshold.
    var dt = point(r.depRunwayThresholdLat, r.depRunwayThresholdLon), de = point(r.depRunwayEndLat, r.depRunwayEndLon);
    if (dt && de) {
      groups.efb.addLayer(L.polyline([dt, de], { pane: 'routes', className: 'vt-runway-dep', weight: 8, lineCap: 'butt', interactive: false }));
      waypoint(groups.efb, dt, 'RWY ' + V.str(r.depRunwayIdent), 'vt-rwy');
    }
    var at = point(r.destRunwayThresholdLat, r.destRunwayThresholdLon);
    if (at) waypoint(groups.efb, at, 'RWY ' + V.str(r.destRunwayIdent), 'vt-rwy vt-rwy-arr');

    V.routeInfo.efbPoints = path.length;
    V.routeInfo.efbPath = path;
    var procs = [];
    var dep = V.str(r.departure).trim(), dest = V.str(r.destination).trim();
    if (dep || dest) procs.push((dep || '----') + ' \u2192 ' + (dest || '----'));
    var sid = [V.str(r.departureProcedure).trim(), V.str(r.departureTransition).trim()].filter(Boolean).join('.');
    var star = [V.str(r.arrivalTransition).trim(), V.str(r.arrivalProcedure).trim()].filter(Boolean).join('.');
    var app = [V.str(r.approachTransition).trim(), V.str(r.approachSuffix).trim()].filter(Boolean).join(' ');
    if (V.str(r.depRunwayIdent).trim()) procs.push('RWY ' + V.str(r.depRunwayIdent).trim());
    if (sid) procs.push('SID ' + sid);
    if (star) procs.push('STAR ' + star);
    if (app) procs.push('APP ' + app);
    if (V.str(r.destRunwayIdent).trim()) procs.push('RWY ' + V.str(r.destRunwayIdent).trim());
    V.setText(stripEfb, 'EFB  ' + procs.join('  \u00b7  '));
    V.show(stripEfb, procs.length > 0);
    updatePath();
  };

  V.setFlightPlan = function (points, summary) {
    groups.plan.clearLayers();
    var pts = [];
    V.arr(points).forEach(function (w) {
      w = V.obj(w);
      if (!w) return;
      var p = point(w.lat, w.lon);
      if (!p) return;
      pts.push(p);
      var id = V.str(w.id).trim();
      if (id) waypoint(groups.plan, p, id, 'vt-plan-wpt');
    });
    line(groups.plan, pts, 'vt-route vt-route-plan', '10 7');
    V.routeInfo.planPoints = pts.length;
    V.routeInfo.planPath = pts;
    var s = V.str(summary).trim();
    V.setText(stripPlan, s ? 'PLN  ' + s : '');
    stripPlan.classList.toggle('error', /^Erreur/.test(s));
    V.show(stripPlan, !!s);
    updatePath();
  };

  V.setFlightPlanVisible = function (visible) {
    if (visible !== true) return;
    V.setRouteVisible('plan', true);
    V.setRouteVisible('efb', true);
  };

  V.setDirectRoute = function (d) {
    groups.direct.clearLayers();
    V.routeInfo.direct = false;
    d = V.obj(d);
    var a = d && point(d.depLat, d.depLon), b = d && point(d.destLat, d.destLon);
    if (a && b) {
      groups.direct.addLayer(L.polyline(V.greatCircle(a[0], a[1], b[0], b[1], 64), {
        pane: 'routes', className: 'vt-route-direct', weight: 2, dashArray: '2 7', interactive: false }));
      waypoint(groups.direct, a, V.str(d.depId).trim(), 'vt-direct-end');
      waypoint(groups.direct, b, V.str(d.destId).trim(), 'vt-direct-end');
      V.routeInfo.direct = true;
      V.routeInfo.directPath = [a, b];
    }
    updatePath();
  };

  V.setAircraftRouteStatus = function (dep, dest) {
    V.routeStatus.dep = V.str(dep).trim();
    V.routeStatus.dest = V.str(dest).trim();
    V.renderAircraftRoute();
  };

  V.setRouteVisible = function (key, on) {
    if (!(key in V.routeVisible)) return;
    V.routeVisible[key] = !!on;
    var g = groups[key];
    if (on && !map.hasLayer(g)) g.addTo(map);
    if (!on && map.hasLayer(g)) map.removeLayer(g);
  };

  // ----- top of descent on the route being flown
  var todState = null;
  function updatePath() {
    var info = V.routeInfo;
    info.path = (info.efbPath && info.efbPoints >= 2) ? info.efbPath :
      ((info.planPath && info.planPoints >= 2) ? info.planPath : (info.direct ? info.directPath : []));
    drawTod();
  }
  function pointBeforeEnd(path, nm) {
    var left = nm;
    for (var i = path.length - 1; i > 0; i--) {
      var a = path[i], b = path[i - 1];
      var d = V.distanceNm(a[0], a[1], b[0], b[1]);
      if (d >= left && d > 0) {
        var f = left / d;
        return [a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f];
      }
      left -= d;
    }
    return null;
  }
  function drawTod() {
    groups.tod.clearLayers();
    var t = todState;
    if (!t || !t.show || !(t.descentDistance > 0) || V.routeInfo.path.length < 2) return;
    var p = pointBeforeEnd(V.routeInfo.path, t.descentDistance);
    if (!p) return;
    var root = document.createElement('div');
    root.className = 'vt-tod' + (t.pastTod ? ' past' : (t.todNow ? ' now' : ''));
    V.el('span', 'vt-tod-mark', 'T/D', root);
    groups.tod.addLayer(L.marker(p, { icon: L.divIcon({ html: root, className: 'vt-tod-icon', iconSize: [34, 20], iconAnchor: [17, 10] }),
      pane: 'routes', interactive: false, keyboard: false }));
  }
  V.setTodPoint = function (t) { todState = t; drawTod(); };

  // ----- touchdown marker
  V.touchdownBand = function (fpm) {
    var a = Math.abs(fpm);
    if (!V.has(a)) return ['none', '--'];
    if (a <= 150) return ['good', 'EXCELLENT'];
    if (a <= 300) return ['ok', 'TR\u00c8S BON'];
    if (a <= 500) return ['warn', 'FERME'];
    return ['bad', 'DUR'];
  };
  V.setTouchdownMarker = function (d) {
    groups.touchdown.clearLayers();
    d = V.obj(d);
    if (!d) return;
    var p = point(d.lat, d.lon);
    if (!p) return;
    var fpm = V.num(d.fpm), band = V.touchdownBand(fpm);
    var root = document.createElement('div');
    root.className = 'vt-touchdown ' + band[0];
    V.el('span', 'vt-td-dot', null, root);
    V.el('span', 'vt-td-label', (V.has(fpm) ? Math.round(fpm) + ' FPM' : 'TOUCHDOWN'), root);
    var m = L.marker(p, { icon: L.divIcon({ html: root, className: 'vt-td-icon', iconSize: [18, 18], iconAnchor: [9, 9] }),
      pane: 'routes', keyboard: false });
    m.bindPopup(function () {
      var box = V.el('div', 'vt-popup');
      var head = V.el('div', 'vt-popup-head', null, box);
      V.el('span', 'vt-popup-code', 'TOUCHDOWN', head);
      V.el('span', 'vt-state-chip ' + band[0], band[1], head);
      var g = V.el('div', 'vt-popup-grid', null, box);
      function f(k, v) { var e = V.el('div', null, null, g); V.el('span', 'k', k, e); V.el('span', 'v', v, e); }
      f('PISTE', V.str(d.runway).trim() || '--');
      f('TAUX', V.has(fpm) ? Math.round(fpm) + ' ft/min' : '--');
      f('G', V.fixed(V.num(d.g), 2));
      f('GS', V.has(V.num(d.gs)) ? Math.round(V.num(d.gs)) + ' kt' : '--');
      f('SCORE', V.has(V.num(d.score)) ? Math.round(V.num(d.score)) + '/100' : '--');
      return box;
    }, { className: 'vt-leaflet-popup' });
    groups.touchdown.addLayer(m);
  };
  V.clearTouchdown = function () { groups.touchdown.clearLayers(); };
})(Vantrel);
