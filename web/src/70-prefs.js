/* Personalisation and aeronautical layers panels, and the two messages the page sends back to the
 * application by changing its address fragment. */
(function (V) {
  'use strict';
  var map = V.map;
  var ACCENTS = ['cyan', 'blue', 'green', 'amber', 'magenta'];
  var ACCENT_FR = { cyan: 'Cyan', blue: 'Bleu', green: 'Vert', amber: 'Ambre', magenta: 'Magenta' };
  var INTENSITIES = ['soft', 'normal', 'strong'];
  var INTENSITY_FR = { soft: 'Douce', normal: 'Normale', strong: 'Forte' };
  var SCALES = ['0.90', '1.00', '1.10'];

  var prefs = { accent: 'cyan', mapIntensity: 'normal', uiScale: '1.00', dashboard: true, aero: true, atc: false };
  V.prefs = prefs;

  // ----- messages to the application
  var atcCounter = 0;
  V.prefsFragment = function () {
    return 'msfs-prefs=' + [prefs.accent, prefs.mapIntensity, prefs.uiScale, prefs.dashboard ? '1' : '0',
      prefs.aero ? '1' : '0', prefs.atc ? '1' : '0'].join('~');
  };
  // The message is the address fragment. Where the engine refuses a fragment navigation on a data:
  // page (recent Chromium), the same fragment is written through the history instead.
  V.sendMessage = function (fragment) {
    location.hash = fragment;
    if (location.hash !== '#' + fragment) {
      try { history.replaceState(null, '', '#' + fragment); } catch (e) { V.reportError('message', e); }
    }
  };
  V.publishPreferences = function () { V.sendMessage(V.prefsFragment()); };
  // The counter makes every message differ from the one before, so the application acts on each.
  V.sendAtcList = function (visible) {
    atcCounter++;
    V.sendMessage('msfs-atclist=' + (visible ? '1-' : '0-') + atcCounter);
  };
  V.onPreferenceChanged = function () {
    prefs.dashboard = V.dashboardEnabled;
    syncControls();
    V.publishPreferences();
  };

  // ----- applying
  function applyLook() {
    var b = document.body;
    ACCENTS.forEach(function (a) { b.classList.remove('accent-' + a); });
    b.classList.add('accent-' + prefs.accent);
    V.setIntensity(prefs.mapIntensity);
    document.documentElement.style.setProperty('--ui-scale', prefs.uiScale);
  }
  function applyAero() {
    ['large', 'medium', 'small', 'runways'].forEach(function (k) { V.setAirportTypeVisible(k, prefs.aero && layerState[k]); });
  }
  V.applyPreferences = function (p) {
    p = V.obj(p);
    if (!p) return;
    var accent = V.str(p.accent).trim().toLowerCase();
    if (ACCENTS.indexOf(accent) >= 0) prefs.accent = accent;
    var inten = V.str(p.mapIntensity).trim().toLowerCase();
    if (INTENSITIES.indexOf(inten) >= 0) prefs.mapIntensity = inten;
    var scale = V.str(p.uiScale).trim();
    if (SCALES.indexOf(scale) >= 0) prefs.uiScale = scale;
    if (typeof p.dashboard === 'boolean') prefs.dashboard = p.dashboard;
    if (typeof p.aero === 'boolean') prefs.aero = p.aero;
    if (typeof p.atc === 'boolean') prefs.atc = p.atc;
    applyLook();
    V.setDashboardVisible(prefs.dashboard, false);
    applyAero();
    syncControls();
  };

  // ----- panels
  var controls = [];
  function syncControls() { controls.forEach(function (fn) { fn(); }); }

  function panel(title) {
    var c = V.card(V.ui.panels, 'vt-panel', title, function () { V.show(c.root, false); });
    V.show(c.root, false);
    return c;
  }
  function section(parent, title) {
    var s = V.el('div', 'vt-section', null, parent);
    V.el('div', 'vt-section-title', title, s);
    return s;
  }
  function choices(parent, values, labels, get, set) {
    var row = V.el('div', 'vt-choices', null, parent);
    values.forEach(function (v) {
      var b = V.el('button', 'vt-choice ' + (labels === ACCENT_FR ? 'swatch accent-swatch-' + v : ''), labels ? labels[v] : v, row);
      b.type = 'button';
      b.dataset.value = v;
      b.addEventListener('click', function () { set(v); });
      controls.push(function () { b.classList.toggle('on', get() === v); });
    });
    return row;
  }
  function toggle(parent, label, get, set) {
    var row = V.el('label', 'vt-toggle', null, parent);
    var input = V.el('input', null, null, row);
    input.type = 'checkbox';
    V.el('span', 'vt-toggle-ui', null, row);
    V.el('span', 'vt-toggle-label', label, row);
    input.addEventListener('change', function () { set(input.checked); });
    controls.push(function () { input.checked = !!get(); });
    return input;
  }

  var perso = panel('PERSONNALISATION');
  function setPref(key, v) { prefs[key] = v; applyLook(); syncControls(); V.publishPreferences(); }
  choices(section(perso.body, 'COULEUR D\u2019ACCENT'), ACCENTS, ACCENT_FR, function () { return prefs.accent; },
    function (v) { setPref('accent', v); });
  choices(section(perso.body, 'INTENSIT\u00c9 DE LA CARTE'), INTENSITIES, INTENSITY_FR, function () { return prefs.mapIntensity; },
    function (v) { setPref('mapIntensity', v); });
  choices(section(perso.body, '\u00c9CHELLE DE L\u2019INTERFACE'), SCALES, { '0.90': '90 %', '1.00': '100 %', '1.10': '110 %' },
    function () { return prefs.uiScale; }, function (v) { setPref('uiScale', v); });
  var ps = section(perso.body, 'AFFICHAGE');
  toggle(ps, 'Live Flight Dashboard', function () { return prefs.dashboard; }, function (on) {
    prefs.dashboard = on; V.setDashboardVisible(on, false); syncControls(); V.publishPreferences();
  });
  toggle(ps, 'Couches a\u00e9ronautiques', function () { return prefs.aero; }, function (on) {
    prefs.aero = on; applyAero(); syncControls(); V.publishPreferences();
  });
  toggle(ps, 'Liste ATC au d\u00e9marrage', function () { return prefs.atc; }, function (on) {
    prefs.atc = on; syncControls(); V.publishPreferences();
  });

  var layers = panel('COUCHES A\u00c9RONAUTIQUES');
  var layerState = { large: true, medium: true, small: true, runways: true };
  var base = section(layers.body, 'FOND DE CARTE');
  var baseRow = V.el('div', 'vt-choices', null, base);
  var baseNote = V.el('div', 'vt-note', '', base);
  V.MODE_NAMES.forEach(function (name, mode) {
    var b = V.el('button', 'vt-choice', name, baseRow);
    b.type = 'button';
    b.addEventListener('click', function () { V.setBaseMode(mode, V.baseState.key); });
    controls.push(function () {
      b.classList.toggle('on', V.baseState.mode === mode);
      V.show(b, mode < 4 || !!V.baseState.key);
    });
  });
  V.onBaseChange(function (s) {
    V.setText(baseNote, s.offline ? 'Hors ligne : carte du monde locale' : s.note);
    V.show(offlineBadge, s.offline);
    syncControls();
  });
  var sa = section(layers.body, 'A\u00c9ROPORTS');
  [['large', 'Grands a\u00e9roports'], ['medium', 'A\u00e9roports moyens'], ['small', 'Petits a\u00e9rodromes'], ['runways', 'Pistes']]
    .forEach(function (p) {
      toggle(sa, p[1], function () { return layerState[p[0]]; }, function (on) { layerState[p[0]] = on; applyAero(); });
    });
  var sr = section(layers.body, 'ROUTES');
  [['efb', 'Route EFB et proc\u00e9dures'], ['plan', 'Plan de vol du simulateur'], ['direct', 'Route directe']].forEach(function (p) {
    toggle(sr, p[1], function () { return V.routeVisible[p[0]]; }, function (on) { V.setRouteVisible(p[0], on); });
  });
  var st = section(layers.body, 'TRAFIC ET AVION');
  toggle(st, 'Trafic sur la carte', function () { return V.trafficVisible; }, V.setTrafficVisible);
  toggle(st, '\u00c9tiquettes du trafic', function () { return V.trafficLabels; }, V.setTrafficLabels);
  V.atcListVisible = false;
  toggle(st, 'Liste du trafic (ATC)', function () { return V.atcListVisible; }, function (on) {
    V.atcListVisible = on; V.sendAtcList(on);
  });
  toggle(st, 'Trace du vol', function () { return V.trackVisible; }, V.setTrackVisible);

  // The application confirms the state of a layer it owns (the traffic list beside the map).
  V.setAeroLayerState = function (name, visible) {
    var n = V.str(name).trim().toLowerCase();
    if (n === 'atclist') V.atcListVisible = visible === true;
    else if (n in layerState) { layerState[n] = visible === true; applyAero(); }
    else if (n === 'traffic') V.setTrafficVisible(visible === true);
    else if (n in V.routeVisible) V.setRouteVisible(n, visible === true);
    syncControls();
  };

  function togglePanel(c) {
    var open = c.root.style.display === 'none';
    [perso, layers].forEach(function (o) { V.show(o.root, false); });
    V.show(c.root, open);
    syncControls();
  }
  V.togglePersonalizationPanel = function () { togglePanel(perso); };
  V.toggleAeroLayersPanel = function () { togglePanel(layers); };
  V.panelElements = { personalization: perso.root, layers: layers.root };

  // Map buttons: open the panels from the page too.
  var lb = V.el('button', 'vt-map-btn', 'COUCHES', V.ui.mapButtons);
  lb.type = 'button'; lb.addEventListener('click', V.toggleAeroLayersPanel);
  var pb = V.el('button', 'vt-map-btn', 'STYLE', V.ui.mapButtons);
  pb.type = 'button'; pb.addEventListener('click', V.togglePersonalizationPanel);

  var offlineBadge = V.el('div', 'vt-badge vt-badge-offline', 'HORS LIGNE \u00b7 CARTE LOCALE', V.ui.badges);
  V.show(offlineBadge, false);

  applyLook();
  syncControls();
})(Vantrel);
