/* Vantrel live map - shared helpers.
 * Every value that reaches the page through a call is untrusted: numbers are checked, texts only ever
 * reach the document through textContent, never as markup. */
var Vantrel = (function () {
  'use strict';
  var V = {};

  // Errors caught at the boundary of a call: kept (bounded) so that a test or a developer console can
  // see them, while the page keeps running for the pilot.
  V.errors = [];
  V.reportError = function (where, e) {
    if (V.errors.length < 50) V.errors.push(where + ': ' + (e && e.message ? e.message : String(e)));
    if (window.console && console.error) console.error('[vantrel] ' + where, e);
  };

  V.num = function (v, fallback) {
    var n = typeof v === 'number' ? v : (typeof v === 'string' && v.trim() !== '' ? Number(v) : NaN);
    return isFinite(n) ? n : (fallback === undefined ? NaN : fallback);
  };
  V.has = function (v) { return typeof v === 'number' && isFinite(v); };
  V.str = function (v) {
    if (v === null || v === undefined) return '';
    if (typeof v === 'string') return v;
    if (typeof v === 'number' || typeof v === 'boolean') return String(v);
    return '';
  };
  V.bool = function (v) { return v === true || v === 1 || v === '1' || v === 'true'; };
  V.obj = function (v) { return v !== null && typeof v === 'object' && !Array.isArray(v) ? v : null; };
  V.arr = function (v) { return Array.isArray(v) ? v : []; };
  V.clamp = function (v, lo, hi) { return v < lo ? lo : (v > hi ? hi : v); };
  V.validLatLon = function (lat, lon) {
    return V.has(lat) && V.has(lon) && lat >= -90 && lat <= 90 && lon >= -180 && lon <= 180 &&
      !(Math.abs(lat) <= 0.000001 && Math.abs(lon) <= 0.000001);
  };

  // Element factory: text goes in as textContent only.
  V.el = function (tag, className, text, parent) {
    var e = document.createElement(tag);
    if (className) e.className = className;
    if (text !== undefined && text !== null) e.textContent = String(text);
    if (parent) parent.appendChild(e);
    return e;
  };
  // Sets a text only when it changed: avoids layout work on the 5-per-second updates.
  V.setText = function (e, text) {
    var t = String(text);
    if (e.textContent !== t) e.textContent = t;
  };
  V.show = function (e, visible) {
    var want = visible ? '' : 'none';
    if (e.style.display !== want) e.style.display = want;
  };
  V.clear = function (e) { while (e.firstChild) e.removeChild(e.firstChild); };

  V.fixed = function (v, digits, fallback) {
    return V.has(v) ? v.toFixed(digits) : (fallback === undefined ? '--' : fallback);
  };
  V.signed = function (v, digits) {
    if (!V.has(v)) return '--';
    var t = v.toFixed(digits || 0);
    return (v >= 0 && t.charAt(0) !== '-') ? '+' + t : t;
  };
  V.pad3 = function (v) {
    if (!V.has(v)) return '---';
    var h = Math.round(((v % 360) + 360) % 360);
    if (h === 360) h = 0;
    return ('00' + h).slice(-3);
  };
  V.flightLevel = function (alt) {
    if (!V.has(alt)) return '--';
    if (alt >= 1000) return 'FL' + ('00' + Math.round(alt / 100)).slice(-3);
    return Math.round(alt) + ' ft';
  };

  // Great-circle helpers (Earth radius in NM as the rest of the product uses).
  var R = 3440.065, D2R = Math.PI / 180;
  V.distanceNm = function (lat1, lon1, lat2, lon2) {
    var dLat = (lat2 - lat1) * D2R, dLon = (lon2 - lon1) * D2R;
    var a = Math.pow(Math.sin(dLat / 2), 2) +
      Math.cos(lat1 * D2R) * Math.cos(lat2 * D2R) * Math.pow(Math.sin(dLon / 2), 2);
    return 2 * R * Math.atan2(Math.sqrt(a), Math.sqrt(Math.max(0, 1 - a)));
  };
  // Points along the great circle, so that long direct routes look as they are flown.
  V.greatCircle = function (lat1, lon1, lat2, lon2, steps) {
    var p1 = lat1 * D2R, l1 = lon1 * D2R, p2 = lat2 * D2R, l2 = lon2 * D2R;
    var d = V.distanceNm(lat1, lon1, lat2, lon2) / R;
    var out = [];
    if (d < 1e-9) return [[lat1, lon1], [lat2, lon2]];
    var prevLon = lon1;
    for (var i = 0; i <= steps; i++) {
      var f = i / steps;
      var A = Math.sin((1 - f) * d) / Math.sin(d), B = Math.sin(f * d) / Math.sin(d);
      var x = A * Math.cos(p1) * Math.cos(l1) + B * Math.cos(p2) * Math.cos(l2);
      var y = A * Math.cos(p1) * Math.sin(l1) + B * Math.cos(p2) * Math.sin(l2);
      var z = A * Math.sin(p1) + B * Math.sin(p2);
      var lat = Math.atan2(z, Math.sqrt(x * x + y * y)) / D2R;
      var lon = Math.atan2(y, x) / D2R;
      // Keep the line continuous across the antimeridian.
      while (lon - prevLon > 180) lon -= 360;
      while (lon - prevLon < -180) lon += 360;
      prevLon = lon;
      out.push([lat, lon]);
    }
    return out;
  };

  // A small closable card in the overlay.
  V.card = function (parent, className, title, onClose) {
    var c = V.el('section', 'vt-card ' + (className || ''), null, parent);
    var head = V.el('header', 'vt-card-head', null, c);
    var t = V.el('h2', 'vt-card-title', title, head);
    if (onClose) {
      var x = V.el('button', 'vt-close', '\u00d7', head);
      x.type = 'button';
      x.title = 'Fermer';
      x.addEventListener('click', onClose);
    }
    var body = V.el('div', 'vt-card-body', null, c);
    return { root: c, head: head, title: t, body: body };
  };
  // A label / value cell.
  V.metric = function (parent, label, cls) {
    var m = V.el('div', 'vt-metric ' + (cls || ''), null, parent);
    V.el('span', 'vt-metric-label', label, m);
    var v = V.el('span', 'vt-metric-value', '--', m);
    return v;
  };
  V.scoreClass = function (score) {
    if (!V.has(score)) return 'q-none';
    if (score >= 85) return 'q-good';
    if (score >= 70) return 'q-ok';
    if (score >= 50) return 'q-warn';
    return 'q-bad';
  };
  V.setScoreClass = function (e, score) {
    e.classList.remove('q-none', 'q-good', 'q-ok', 'q-warn', 'q-bad');
    e.classList.add(V.scoreClass(score));
  };

  return V;
})();
