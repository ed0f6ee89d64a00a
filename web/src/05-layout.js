/* Overlay layout: the regions that hold the cards above the map. */
(function (V) {
  'use strict';
  var ui = document.getElementById('ui');
  V.ui = {
    root: ui,
    top: V.el('div', 'vt-top', null, ui),
    left: V.el('div', 'vt-left', null, ui),
    right: V.el('div', 'vt-right', null, ui),
    center: V.el('div', 'vt-center', null, ui),
    bottom: V.el('div', 'vt-bottom', null, ui),
    badges: null,
    mapButtons: V.el('div', 'vt-map-buttons', null, ui),
    panels: V.el('div', 'vt-panels', null, ui)
  };
  V.ui.badges = V.el('div', 'vt-badges', null, V.ui.top);
  // Cards catch the pointer; the gaps between them let it through to the map.
})(Vantrel);
