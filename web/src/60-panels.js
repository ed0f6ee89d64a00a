/* Panels above the map: top banner, live flight dashboard, flight assistant, descent guidance,
 * takeoff and landing analyses, post-flight debrief and the no-freight warning. */
(function (V) {
  'use strict';
  var SVGNS = 'http://www.w3.org/2000/svg';
  function svg(tag, attrs, parent) {
    var e = document.createElementNS(SVGNS, tag);
    for (var k in attrs) e.setAttribute(k, attrs[k]);
    if (parent) parent.appendChild(e);
    return e;
  }

  // ===== top banner
  var banner = V.el('div', 'vt-banner', null, V.ui.top);
  V.ui.top.insertBefore(banner, V.ui.top.firstChild);
  V.show(banner, false);
  function end(parent, cls) {
    var e = V.el('div', 'vt-banner-end ' + cls, null, parent);
    var top = V.el('div', 'vt-banner-code', null, e);
    var cc = V.el('span', 'vt-cc', '', top);
    var icao = V.el('span', 'vt-icao', '', top);
    var city = V.el('div', 'vt-banner-city', '', e);
    var name = V.el('div', 'vt-banner-name', '', e);
    return { cc: cc, icao: icao, city: city, name: name };
  }
  var bDep = end(banner, 'dep');
  var mid = V.el('div', 'vt-banner-mid', null, banner);
  var bFlight = V.el('div', 'vt-banner-flight', '', mid);
  var bPath = V.el('div', 'vt-banner-path', null, mid);
  V.el('span', 'vt-banner-line', null, bPath);
  V.el('span', 'vt-banner-plane', '\u2708', bPath);
  V.el('span', 'vt-banner-line', null, bPath);
  var bAircraft = V.el('div', 'vt-banner-aircraft', '', mid);
  var bDest = end(banner, 'dest');
  var bFacts = V.el('div', 'vt-banner-facts', null, banner);
  var bDist = V.metric(bFacts, 'RESTANT'), bEte = V.metric(bFacts, 'ETE'), bEta = V.metric(bFacts, 'ETA');
  function fillEnd(e, cc, icao, city, name) {
    var code = V.str(cc).trim().toUpperCase();
    V.setText(e.cc, code); V.show(e.cc, !!code);
    V.setText(e.icao, V.str(icao).trim() || '----');
    V.setText(e.city, V.str(city).trim()); V.setText(e.name, V.str(name).trim());
  }
  V.setFlightTopBanner = function (d) {
    d = V.obj(d);
    if (!d) return;
    fillEnd(bDep, d.depCountryCode, d.depIcao, d.depCity, d.depName);
    fillEnd(bDest, d.destCountryCode, d.destIcao, d.destCity, d.destName);
    V.setText(bFlight, V.str(d.flight).trim());
    V.setText(bAircraft, V.str(d.aircraft).trim());
    V.setText(bDist, V.str(d.distance).trim() || '-- NM');
    V.setText(bEte, V.str(d.ete).trim() || '--H--');
    V.setText(bEta, V.str(d.eta).trim() || '--:--');
    V.show(banner, true);
  };
  V.setFlightTopBannerVisible = function (visible) { V.show(banner, visible === true); };

  // ===== live flight dashboard
  var PHASES = ['PARKING', 'TAXI', 'TAKEOFF_ROLL', 'INITIAL_CLIMB', 'CLIMB', 'CRUISE', 'DESCENT', 'APPROACH'];
  var PHASE_FR = { PARKING: 'PARKING', TAXI: 'ROULAGE', TAKEOFF_ROLL: 'D\u00c9COLLAGE', INITIAL_CLIMB: 'MONT\u00c9E INIT.',
    CLIMB: 'MONT\u00c9E', CRUISE: 'CROISI\u00c8RE', DESCENT: 'DESCENTE', APPROACH: 'APPROCHE' };
  var dash = V.el('section', 'vt-dashboard', null, V.ui.bottom);
  var dHead = V.el('header', 'vt-dash-head', null, dash);
  var dTitle = V.el('span', 'vt-dash-title', 'LIVE FLIGHT DASHBOARD', dHead);
  var dStable = V.el('span', 'vt-dash-stable', '', dHead);
  var dClose = V.el('button', 'vt-close', '\u00d7', dHead);
  dClose.type = 'button'; dClose.title = 'Masquer';
  dClose.addEventListener('click', function () { V.setDashboardVisible(false, true); });
  var dPhases = V.el('div', 'vt-dash-phases', null, dash);
  var phaseEls = {};
  PHASES.forEach(function (p) { phaseEls[p] = V.el('span', 'vt-phase', PHASE_FR[p], dPhases); });
  var dMain = V.el('div', 'vt-dash-main', null, dash);
  var dLeft = V.el('div', 'vt-dash-value', '--', dMain);
  var dCenter = V.el('div', 'vt-dash-value center', '--', dMain);
  var dRight = V.el('div', 'vt-dash-value', '--', dMain);
  var dFooter = V.el('div', 'vt-dash-footer', '', dash);
  var dTransport = V.el('div', 'vt-dash-transport', '', dash);
  var dashHasData = false, currentPhase = '';
  V.dashboardEnabled = true;
  V.setLiveFlightDashboard = function (d) {
    d = V.obj(d);
    if (!d) return;
    dashHasData = true;
    var phase = V.str(d.phase).trim().toUpperCase();
    if (phase !== currentPhase) {
      if (phaseEls[currentPhase]) phaseEls[currentPhase].classList.remove('active');
      if (phaseEls[phase]) phaseEls[phase].classList.add('active');
      var idx = PHASES.indexOf(phase);
      PHASES.forEach(function (p, i) { phaseEls[p].classList.toggle('done', idx >= 0 && i < idx); });
      currentPhase = phase;
    }
    V.setText(dTitle, V.str(d.title).trim() || 'LIVE FLIGHT DASHBOARD');
    V.setText(dLeft, V.str(d.left) || '--');
    V.setText(dCenter, V.str(d.center) || '--');
    V.setText(dRight, V.str(d.right) || '--');
    V.setText(dFooter, V.str(d.footer));
    V.setText(dTransport, V.str(d.transport));
    var approach = phase === 'APPROACH';
    V.setText(dStable, approach ? (d.stable === true ? 'STABILIS\u00c9E' : 'NON STABILIS\u00c9E') : '');
    dStable.className = 'vt-dash-stable' + (approach ? (d.stable === true ? ' good' : ' warn') : '');
    V.show(dash, V.dashboardEnabled);
  };
  V.setDashboardVisible = function (on, fromUser) {
    V.dashboardEnabled = !!on;
    V.show(dash, V.dashboardEnabled && dashHasData);
    if (fromUser && V.onPreferenceChanged) V.onPreferenceChanged();
  };
  V.toggleLiveFlightDashboard = function () { V.setDashboardVisible(!V.dashboardEnabled, true); };
  V.show(dash, false);

  // ===== flight assistant
  var asst = V.card(V.ui.right, 'vt-assistant', 'ASSISTANT DE VOL');
  var aPhase = V.el('span', 'vt-assistant-phase', '', asst.head);
  var aTitle = V.el('div', 'vt-assistant-title', '', asst.body);
  var aDetail = V.el('div', 'vt-assistant-detail', '', asst.body);
  var aGrid = V.el('div', 'vt-grid3', null, asst.body);
  var aAgl = V.metric(aGrid, 'AGL'), aIas = V.metric(aGrid, 'IAS'), aVs = V.metric(aGrid, 'VS');
  V.show(asst.root, false);
  V.setFlightAssistant = function (d) {
    d = V.obj(d);
    if (!d) return;
    var level = V.str(d.level).trim().toLowerCase();
    if (['info', 'warning', 'critical', 'good'].indexOf(level) < 0) level = 'info';
    asst.root.className = 'vt-card vt-assistant level-' + level;
    V.setText(aPhase, PHASE_FR[V.str(d.phase).trim().toUpperCase()] || V.str(d.phase));
    V.setText(aTitle, V.str(d.title));
    V.setText(aDetail, V.str(d.detail));
    V.setText(aAgl, V.str(d.agl) || '--'); V.setText(aIas, V.str(d.ias) || '--'); V.setText(aVs, V.str(d.vs) || '--');
    V.show(asst.root, d.show === true);
  };

  // ===== descent guidance: top of descent and vertical navigation in one card
  var desc = V.card(V.ui.right, 'vt-descent', 'DESCENTE');
  var tBox = V.el('div', 'vt-tod-box', null, desc.body);
  var tHead = V.el('div', 'vt-tod-head', '', tBox);
  var tGrid = V.el('div', 'vt-grid3', null, tBox);
  var tDist = V.metric(tGrid, 'T/D DANS'), tEta = V.metric(tGrid, 'DANS'), tVs = V.metric(tGrid, 'VS CONSEILL\u00c9E');
  var tAlt = V.metric(tGrid, 'CROISI\u00c8RE'), tTarget = V.metric(tGrid, 'CIBLE'), tRem = V.metric(tGrid, 'RESTANT');
  var vBox = V.el('div', 'vt-vnav-box', null, desc.body);
  var vHead = V.el('div', 'vt-vnav-head', 'PROFIL VERTICAL', vBox);
  var prof = svg('svg', { viewBox: '0 0 300 110', class: 'vt-vnav-svg', preserveAspectRatio: 'none' }, vBox);
  svg('rect', { x: 0, y: 0, width: 300, height: 110, class: 'bg' }, prof);
  var pPath = svg('polyline', { class: 'path', points: '' }, prof);
  var pTod = svg('line', { class: 'todline', x1: 0, y1: 0, x2: 0, y2: 110 }, prof);
  var pPlane = svg('circle', { class: 'plane', cx: 0, cy: 0, r: 4.5 }, prof);
  var pDev = svg('line', { class: 'dev', x1: 0, y1: 0, x2: 0, y2: 0 }, prof);
  var vGrid = V.el('div', 'vt-grid3', null, vBox);
  var vDev = V.metric(vGrid, '\u00c9CART'), vDes = V.metric(vGrid, 'ALT. PROFIL'), vVs = V.metric(vGrid, 'VS / CONSEIL');
  V.show(desc.root, false);
  var todShown = false, vnavShown = false;
  function descVisibility() { V.show(desc.root, todShown || vnavShown); }

  V.setTopOfDescent = function (d) {
    d = V.obj(d);
    if (!d) return;
    var t = {
      show: d.show === true, distanceToTod: V.num(d.distanceToTod, 0), remaining: V.num(d.remaining, 0),
      descentDistance: V.num(d.descentDistance, 0), etaMinutes: V.num(d.etaMinutes, 0),
      recommendedVs: V.num(d.recommendedVs, 0), targetAlt: V.num(d.targetAlt, 0), cruiseAlt: V.num(d.cruiseAlt, 0),
      currentAlt: V.num(d.currentAlt, 0), todNow: d.todNow === true, pastTod: d.pastTod === true
    };
    todShown = t.show;
    V.setText(tHead, t.pastTod ? 'TOP OF DESCENT D\u00c9PASS\u00c9' : (t.todNow ? 'TOP OF DESCENT : DESCENDRE MAINTENANT' : 'TOP OF DESCENT'));
    tBox.className = 'vt-tod-box' + (t.pastTod ? ' past' : (t.todNow ? ' now' : ''));
    V.setText(tDist, Math.max(0, t.distanceToTod).toFixed(0) + ' NM');
    V.setText(tEta, t.etaMinutes > 0 ? Math.round(t.etaMinutes) + ' min' : '--');
    V.setText(tVs, t.recommendedVs ? Math.round(t.recommendedVs) + ' ft/min' : '--');
    V.setText(tAlt, V.flightLevel(t.cruiseAlt));
    V.setText(tTarget, Math.round(t.targetAlt) + ' ft');
    V.setText(tRem, t.remaining.toFixed(0) + ' NM');
    V.show(tBox, t.show);
    descVisibility();
    V.setTodPoint(t);
  };

  V.setVerticalNavigation = function (d) {
    d = V.obj(d);
    if (!d) return;
    var n = function (k) { return V.num(d[k], 0); };
    vnavShown = d.show === true;
    V.show(vBox, vnavShown);
    descVisibility();
    if (!vnavShown) return;
    vBox.classList.toggle('active', d.active === true);
    var remaining = Math.max(0, n('remaining')), todDist = n('todDistance'), descDist = Math.max(0, n('descentDistance'));
    var cruise = n('cruiseAlt'), target = n('targetAlt'), cur = n('currentAlt'), elev = n('destElevation');
    // Horizontal: distance to go, destination at the right; vertical: elevation to a little above cruise.
    var span = Math.max(remaining * 1.05, descDist + 10, 20);
    var top = Math.max(cruise, cur, target) * 1.1 + 500, bottom = Math.min(elev, target) - 200;
    var x = function (distToGo) { return 300 - V.clamp(distToGo / span, 0, 1) * 290 - 5; };
    var y = function (alt) { return 105 - V.clamp((alt - bottom) / Math.max(1, top - bottom), 0, 1) * 100; };
    // Profile: cruise level until the top of descent, a 3 degree path to 5 NM at target, then level.
    var pts = [[span, cruise], [descDist, cruise], [5, target], [0, target]];
    pPath.setAttribute('points', pts.map(function (p) { return x(p[0]).toFixed(1) + ',' + y(p[1]).toFixed(1); }).join(' '));
    var tx = x(descDist);
    pTod.setAttribute('x1', tx.toFixed(1)); pTod.setAttribute('x2', tx.toFixed(1));
    var px = x(remaining), py = y(cur), dy = y(n('desiredAlt'));
    pPlane.setAttribute('cx', px.toFixed(1)); pPlane.setAttribute('cy', py.toFixed(1));
    pDev.setAttribute('x1', px.toFixed(1)); pDev.setAttribute('x2', px.toFixed(1));
    pDev.setAttribute('y1', py.toFixed(1)); pDev.setAttribute('y2', dy.toFixed(1));
    var dev = n('deviation');
    V.setText(vDev, V.signed(dev, 0) + ' ft');
    vDev.className = 'vt-metric-value ' + (Math.abs(dev) > 1000 ? 'q-bad' : (Math.abs(dev) > 400 ? 'q-warn' : 'q-good'));
    V.setText(vDes, Math.round(n('desiredAlt')) + ' ft');
    V.setText(vVs, V.signed(n('currentVs'), 0) + ' / ' + (n('recommendedVs') ? Math.round(n('recommendedVs')) : '--'));
    V.setText(vHead, 'PROFIL VERTICAL' + (d.active === true ? ' \u00b7 ACTIF' : '') + (todDist ? '' : ''));
  };

  // ===== analysis cards (takeoff, landing, debrief): one at a time in the centre column
  function scoreRing(parent) {
    var wrap = V.el('div', 'vt-ring', null, parent);
    var s = svg('svg', { viewBox: '0 0 100 100' }, wrap);
    svg('circle', { cx: 50, cy: 50, r: 42, class: 'track' }, s);
    var arc = svg('circle', { cx: 50, cy: 50, r: 42, class: 'arc', 'stroke-dasharray': '0 264', transform: 'rotate(-90 50 50)' }, s);
    var val = V.el('div', 'vt-ring-value', '--', wrap);
    var lab = V.el('div', 'vt-ring-label', '/100', wrap);
    return {
      set: function (score) {
        var v = V.has(score) ? V.clamp(score, 0, 100) : 0;
        arc.setAttribute('stroke-dasharray', (v * 2.639).toFixed(1) + ' 264');
        V.setText(val, V.has(score) ? Math.round(score) : '--');
        V.setScoreClass(wrap, score);
      }, label: lab
    };
  }
  function bar(parent, label) {
    var row = V.el('div', 'vt-bar', null, parent);
    V.el('span', 'vt-bar-label', label, row);
    var track = V.el('span', 'vt-bar-track', null, row);
    var fill = V.el('span', 'vt-bar-fill', null, track);
    var val = V.el('span', 'vt-bar-value', '--', row);
    var word = V.el('span', 'vt-bar-word', '', row);
    return function (score, text) {
      var v = V.has(score) ? V.clamp(score, 0, 100) : 0;
      fill.style.width = v + '%';
      V.setScoreClass(row, score);
      V.setText(val, V.has(score) ? Math.round(score) : '--');
      V.setText(word, V.str(text));
    };
  }
  function facts(parent) {
    var g = V.el('div', 'vt-facts', null, parent);
    return function (label) { return V.metric(g, label); };
  }
  var timers = {};
  function showCard(c, key, seconds) {
    [takeoff, landing, debrief].forEach(function (o) { if (o !== c) V.show(o.root, false); });
    V.show(c.root, true);
    V.keepAircraftClear();
    clearTimeout(timers[key]);
    if (seconds) timers[key] = setTimeout(function () { V.show(c.root, false); V.keepAircraftClear(); }, seconds * 1000);
  }
  function hide(c) { V.show(c.root, false); }

  // Takeoff.
  var takeoff = V.card(V.ui.center, 'vt-analysis vt-takeoff', 'ANALYSE DU D\u00c9COLLAGE', function () { hide(takeoff); });
  var toTop = V.el('div', 'vt-analysis-top', null, takeoff.body);
  var toRing = scoreRing(toTop);
  var toBars = V.el('div', 'vt-bars', null, toTop);
  var toTaxi = bar(toBars, 'ROULAGE'), toRot = bar(toBars, 'ROTATION'), toBank = bar(toBars, 'INCLINAISON'), toClimb = bar(toBars, 'MONT\u00c9E');
  var tf = facts(takeoff.body);
  var toF = {
    taxiTime: tf('ROULAGE'), taxiDistance: tf('DIST. ROULAGE'), taxiMax: tf('GS MAX ROULAGE'), rollTime: tf('COURSE'),
    rollDistance: tf('DIST. COURSE'), rotationIas: tf('IAS ROTATION'), rotationGs: tf('GS ROTATION'), pitch: tf('ASSIETTE'),
    bank: tf('INCLINAISON'), flaps: tf('VOLETS'), crosswind: tf('VENT TRAVERS'), initialVs: tf('VS INITIALE'),
    maxPitch: tf('ASSIETTE MAX'), maxBank: tf('INCLIN. MAX')
  };
  function mmss(sec) { if (!V.has(sec) || sec < 0) return '--'; sec = Math.round(sec); return Math.floor(sec / 60) + ' min ' + ('0' + (sec % 60)).slice(-2) + ' s'; }
  V.showTakeoffAnalysis = function (d) {
    d = V.obj(d);
    if (!d) return;
    var n = function (k) { return V.num(d[k]); };
    toRing.set(n('score'));
    toTaxi(n('taxiScore'), d.taxiQuality); toRot(n('rotationScore'), d.rotationQuality);
    toBank(n('bankScore'), ''); toClimb(n('climbScore'), d.climbQuality);
    V.setText(toF.taxiTime, mmss(n('taxiTime')));
    V.setText(toF.taxiDistance, V.fixed(n('taxiDistance'), 2) + ' NM');
    V.setText(toF.taxiMax, V.fixed(n('taxiMax'), 0) + ' kt');
    V.setText(toF.rollTime, V.has(n('rollTime')) ? Math.round(n('rollTime')) + ' s' : '--');
    V.setText(toF.rollDistance, V.fixed(n('rollDistance'), 2) + ' NM');
    V.setText(toF.rotationIas, V.fixed(n('rotationIas'), 0) + ' kt');
    V.setText(toF.rotationGs, V.fixed(n('rotationGs'), 0) + ' kt');
    V.setText(toF.pitch, V.signed(n('pitch'), 1) + '\u00b0');
    V.setText(toF.bank, V.signed(n('bank'), 1) + '\u00b0');
    V.setText(toF.flaps, V.fixed(n('flaps'), 0));
    V.setText(toF.crosswind, V.fixed(n('crosswind'), 0) + ' kt');
    V.setText(toF.initialVs, V.fixed(n('initialVs'), 0) + ' ft/min');
    V.setText(toF.maxPitch, V.fixed(n('maxPitch'), 1) + '\u00b0');
    V.setText(toF.maxBank, V.fixed(n('maxBank'), 1) + '\u00b0');
    showCard(takeoff, 'takeoff', 90);
  };

  // Landing.
  var landing = V.card(V.ui.center, 'vt-analysis vt-landing', 'ANALYSE DE L\u2019ATTERRISSAGE', function () { hide(landing); });
  var laTop = V.el('div', 'vt-analysis-top', null, landing.body);
  var laRing = scoreRing(laTop);
  var laSide = V.el('div', 'vt-bars', null, laTop);
  var laRate = V.el('div', 'vt-landing-rate', '--', laSide);
  var laBand = V.el('div', 'vt-landing-band', '', laSide);
  var laSmooth = bar(laSide, 'DOUCEUR'), laG = bar(laSide, 'CHARGE G'), laAlign = bar(laSide, 'AXE'), laZone = bar(laSide, 'ZONE TDZ'), laApp = bar(laSide, 'APPROCHE');
  var lf = facts(landing.body);
  var laF = { runway: lf('PISTE'), g: lf('G'), gs: lf('GS'), pitch: lf('ASSIETTE'), bank: lf('INCLINAISON'),
    crosswind: lf('VENT TRAVERS'), headingError: lf('\u00c9CART AXE'), tdz: lf('DIST. SEUIL') };
  V.showLandingAnalysis = function (d) {
    d = V.obj(d);
    if (!d) return;
    var n = function (k) { return V.num(d[k]); };
    laRing.set(n('global'));
    var fpm = n('fpm'), band = V.touchdownBand(fpm);
    V.setText(laRate, V.has(fpm) ? Math.round(fpm) + ' FPM' : '-- FPM');
    V.setText(laBand, band[1]);
    laRate.className = 'vt-landing-rate ' + band[0];
    laBand.className = 'vt-landing-band ' + band[0];
    laSmooth(n('smooth')); laG(n('gscore')); laAlign(n('align')); laZone(n('zone')); laApp(n('approach'));
    V.setText(laF.runway, V.str(d.runway).trim() || '--');
    V.setText(laF.g, V.fixed(n('g'), 2));
    V.setText(laF.gs, V.fixed(n('gs'), 0) + ' kt');
    V.setText(laF.pitch, V.signed(n('pitch'), 1) + '\u00b0');
    V.setText(laF.bank, V.signed(n('bank'), 1) + '\u00b0');
    V.setText(laF.crosswind, V.fixed(n('crosswind'), 0) + ' kt');
    V.setText(laF.headingError, V.fixed(n('headingError'), 1) + '\u00b0');
    V.setText(laF.tdz, V.fixed(n('tdz'), 2) + ' NM');
    showCard(landing, 'landing', 120);
  };

  // Post-flight debrief.
  var debrief = V.card(V.ui.center, 'vt-analysis vt-debrief', 'D\u00c9BRIEFING DU VOL', function () { hide(debrief); });
  var dbHead = V.el('div', 'vt-debrief-head', null, debrief.body);
  var dbRoute = V.el('div', 'vt-debrief-route', '', dbHead);
  var dbSub = V.el('div', 'vt-debrief-sub', '', dbHead);
  var dbCert = V.el('div', 'vt-debrief-cert', '', dbHead);
  var dbTop = V.el('div', 'vt-analysis-top', null, debrief.body);
  var dbRing = scoreRing(dbTop);
  dbRing.label.textContent = 'ATTERRISSAGE';
  var dbBars = V.el('div', 'vt-bars', null, dbTop);
  var db1000 = bar(dbBars, 'APP. 1000 FT'), db500 = bar(dbBars, 'APP. 500 FT'), dbFinal = bar(dbBars, 'APP. FINALE');
  var df = facts(debrief.body);
  var dbF = { duration: df('DUR\u00c9E'), distance: df('DISTANCE'), fuelKg: df('CARBURANT'), fuelKgPerNm: df('CONSO'),
    fuelCostEur: df('CO\u00dbT CARBURANT'), runway: df('PISTE'), fpm: df('TAUX'), g: df('G'),
    headingError: df('\u00c9CART AXE'), crosswind: df('VENT TRAVERS'), tdz: df('DIST. SEUIL'),
    passengers: df('PASSAGERS'), freightKg: df('FRET'), payloadKg: df('CHARGE'), violations: df('INT\u00c9GRIT\u00c9') };
  V.setPostFlightDebrief = function (d) {
    d = V.obj(d);
    if (!d) return;
    var n = function (k) { return V.num(d[k]); };
    V.setText(dbRoute, (V.str(d.departure).trim() || '----') + '  \u2192  ' + (V.str(d.arrival).trim() || '----'));
    V.setText(dbSub, [V.str(d.flight).trim(), V.str(d.aircraft).trim()].filter(Boolean).join('  \u00b7  '));
    var cert = d.flightCertified === true;
    V.setText(dbCert, cert ? '\u2713 VOL CERTIFI\u00c9' : '\u26a0 NON CERTIFI\u00c9');
    dbCert.className = 'vt-debrief-cert ' + (cert ? 'good' : 'warn');
    dbRing.set(n('global'));
    db1000(n('approach1000')); db500(n('approach500')); dbFinal(n('approachFinal'));
    V.setText(dbF.duration, V.str(d.duration).trim() || '--');
    V.setText(dbF.distance, V.fixed(n('distance'), 0) + ' NM');
    V.setText(dbF.fuelKg, V.fixed(n('fuelKg'), 0) + ' kg');
    V.setText(dbF.fuelKgPerNm, V.fixed(n('fuelKgPerNm'), 2) + ' kg/NM');
    V.setText(dbF.fuelCostEur, V.fixed(n('fuelCostEur'), 0) + ' \u20ac');
    V.setText(dbF.runway, V.str(d.runway).trim() || '--');
    V.setText(dbF.fpm, V.fixed(n('fpm'), 0) + ' ft/min');
    V.setText(dbF.g, V.fixed(n('g'), 2));
    V.setText(dbF.headingError, V.fixed(n('headingError'), 1) + '\u00b0');
    V.setText(dbF.crosswind, V.fixed(n('crosswind'), 0) + ' kt');
    V.setText(dbF.tdz, V.fixed(n('tdz'), 2) + ' NM');
    V.setText(dbF.passengers, V.fixed(n('passengers'), 0));
    V.setText(dbF.freightKg, V.fixed(n('freightKg'), 0) + ' kg');
    V.setText(dbF.payloadKg, V.fixed(n('payloadKg'), 0) + ' kg');
    V.setText(dbF.violations, 'SR ' + V.fixed(n('simRateViolations'), 0) + ' \u00b7 POS ' + V.fixed(n('positionViolations'), 0));
    showCard(debrief, 'debrief', 0);
  };
  [takeoff, landing, debrief].forEach(hide);

  // ===== no-freight warning
  var freight = V.el('div', 'vt-freight-warning', null, V.ui.top);
  V.el('strong', null, 'AUCUN FRET \u00c0 BORD', freight);
  V.el('span', null, 'Moteurs en marche sans fret charg\u00e9 : v\u00e9rifiez la charge avant le d\u00e9part.', freight);
  V.show(freight, false);
  V.setNoFreightPreflightWarning = function (on) { V.show(freight, on === true); };

  // ===== end of a flight or an aborted one: the per-flight panels go away
  V.resetTransientFlightPanels = function () {
    [takeoff, landing, debrief].forEach(hide);
    V.show(asst.root, false);
    todShown = false; vnavShown = false; descVisibility();
    V.setTodPoint(null);
    V.clearTouchdown();
    V.show(freight, false);
  };

  V.panels = { banner: banner, dashboard: dash, assistant: asst.root, descent: desc.root, takeoff: takeoff.root,
    landing: landing.root, debrief: debrief.root, freight: freight };
})(Vantrel);
