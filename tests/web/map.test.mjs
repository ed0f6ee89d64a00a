// The assembled map page in headless Chromium: it loads cleanly, takes every call of its contract
// with any argument without error or injected markup, shows what a flight's calls ask for, and
// sends back exactly the messages the application decodes.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launch, openPage } from './page.mjs';
import { call, json, CONTRACT, airports, efbRoute, traffic } from './calls.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

async function run(page, texts) {
  // Each text is one script call, run as the application runs it.
  for (const t of texts) await page.evaluate(t);
}
async function pageErrors(page, errors) {
  return errors.concat(await page.evaluate(() => Vantrel.errors));
}
const visible = (page, sel) => page.evaluate((s) => {
  const e = document.querySelector(s);
  return !!e && getComputedStyle(e).display !== 'none' && e.getClientRects().length > 0;
}, sel);

const HOSTILE = [
  '</script><b class="pwn">x</b>', '"quoted" \\back\\slash\\', "<img src=x onerror=\"window.__pwned=1\">",
  '\u00e9t\u00e9 \u2708 <i class=pwn>', 'line\r\nbreak\ttab',
];

test('the page loads without a script error and defines the whole contract', async () => {
  const { page, errors, context } = await openPage(browser);
  const missing = await page.evaluate((names) => names.filter((n) => typeof window[n] !== 'function'), CONTRACT);
  assert.deepEqual(missing, []);
  assert.equal(await page.evaluate(() => typeof window.map.invalidateSize), 'function');
  await page.evaluate('setTimeout(function(){if(window.map&&map.invalidateSize){map.invalidateSize(true);}},80);');
  await page.evaluate('if(window.publishPreferencesToDelphi){publishPreferencesToDelphi();}');
  assert.equal(await page.evaluate(() => location.hash), '#msfs-prefs=cyan~normal~1.00~1~1~0');
  // Without network the offline world map is drawn.
  await page.waitForFunction(() => Vantrel.baseState.offline === true);
  assert.deepEqual(await pageErrors(page, errors), []);
  await context.close();
});

test('every call takes empty, null, wrong and hostile arguments without error or markup', async () => {
  const { page, errors, context } = await openPage(browser);
  const odd = ['', 'null', 'undefined', '{}', '[]', '"text"', '42', 'true', 'null,null,null', '[1,2],{},"x"'];
  const texts = [];
  for (const name of CONTRACT) for (const a of odd) texts.push(name + '(' + a + ');');
  for (const h of HOSTILE) {
    const s = { title: h, ident: h, atcid: h, dep: h, dest: h, runway: h, level: h, phase: h, detail: h, left: h, center: h,
      right: h, footer: h, transport: h, summary: h, depIcao: h, depCity: h, depName: h, destIcao: h, destCity: h,
      destName: h, flight: h, aircraft: h, distance: h, ete: h, eta: h, depCountryCode: h, destCountryCode: h,
      departure: h, arrival: h, duration: h, taxiQuality: h, rotationQuality: h, climbQuality: h, state: h, airline: h,
      category: h, objectClass: h, atc: h, agl: h, ias: h, vs: h, depId: h, destId: h };
    texts.push(
      call('updateAircraft', Object.assign({ lat: 43.5, lon: 5.2, alt: 1000, heading: 10, gs: 100, vs: 0, ias: 100 }, s)),
      call('setAirportDataStatus', h),
      call('setNearbyAirports', json([Object.assign({}, airports[0], { name: h, municipality: h, ident: h, countryName: h,
        runways: [Object.assign({}, airports[0].runways[0], { le: h, he: h, surface: h })] })])),
      call('setFlightPlan', json([{ id: h, type: h, lat: 43.4, lon: 5.2, alt: 0 }, { id: 'B', type: 'x', lat: 43.6, lon: 7.2, alt: 0 }]), h),
      call('setEfbRoute', json(Object.assign({}, efbRoute, { departureProcedure: h, depRunwayIdent: h,
        legs: efbRoute.legs.map((l) => Object.assign({}, l, { ident: h })) }))),
      call('setDirectRoute', Object.assign({ depLat: 43.4, depLon: 5.2, destLat: 43.6, destLon: 7.2 }, s)),
      call('setAircraftRouteStatus', h, h),
      call('setFlightTopBanner', s), call('setLiveFlightDashboard', Object.assign({ stable: true }, s)),
      call('setFlightAssistant', Object.assign({ show: true }, s)),
      call('showTakeoffAnalysis', Object.assign({ score: 90 }, s)), call('showLandingAnalysis', Object.assign({ fpm: -200 }, s)),
      call('setTouchdownMarker', Object.assign({ lat: 43.6, lon: 7.2, fpm: -150 }, s)),
      call('setPostFlightDebrief', Object.assign({ flightCertified: true }, s)),
      call('beginTrafficCycle'), traffic(7, 43.5, 5.3, s), call('endTrafficCycle'), call('focusTraffic', 7),
      call('setAeroLayerState', h, true), call('configureGoogleMaps', h, 9), call('applyDelphiPreferences', s),
    );
  }
  await run(page, texts);
  // Popups build their content from the same data: open them too.
  await page.evaluate(() => {
    Vantrel.airportGroups.large.eachLayer((m) => m.openPopup());
    Vantrel.routeGroups.touchdown.eachLayer((m) => m.openPopup());
  });
  const found = await page.evaluate(() => ({
    pwned: window.__pwned === 1,
    markup: document.querySelectorAll('.pwn, img[src="x"]').length,
    bannerText: document.querySelector('.vt-banner-city').textContent,
    popupText: document.querySelector('.vt-airport-popup') ? document.querySelector('.vt-airport-popup').textContent : '',
  }));
  assert.equal(found.pwned, false);
  assert.equal(found.markup, 0);
  // The hostile text is shown as text (the escaping undone by the script parser, nothing else).
  assert.equal(found.bannerText, HOSTILE[HOSTILE.length - 1].replace(/[\r\n\t]/g, ' '));
  // JSON documents are inserted as they are, so their strings keep their line breaks.
  assert.ok(found.popupText.includes(HOSTILE[HOSTILE.length - 1]), found.popupText);
  assert.deepEqual(await pageErrors(page, errors), []);
  await context.close();
});

test('a flight\'s calls replay into the page and show what they ask for', async () => {
  const { page, errors, context } = await openPage(browser);
  const seq = [
    call('applyDelphiPreferences', { accent: 'amber', mapIntensity: 'strong', uiScale: '1.10', dashboard: true, aero: true, atc: false }),
    call('configureGoogleMaps', '', 6), 'if(window.publishPreferencesToDelphi){publishPreferencesToDelphi();}',
    call('setAirportDataStatus', 'Base locale absente : airports_world.dat'),
    call('setNearbyAirports', json(airports)),
    call('setAircraftTrack', [[43.43, 5.24], [43.44, 5.22], [0, 0]]),
  ];
  let lat = 43.44, lon = 5.22;
  for (let i = 0; i < 60; i++) {
    lat += 0.002; lon += 0.004 + (i > 30 ? 0.002 : 0);
    seq.push(call('updateAircraft', { lat, lon, alt: 1000 + i * 100, heading: i > 30 ? 70 : 60, gs: 250, vs: 1500, ias: 240,
      title: 'Airbus A320neo', ident: 'AF7664', atcid: 'F-HBNA', dep: 'LFML', dest: 'LFMN' }));
  }
  seq.push(
    call('setEfbRoute', json(efbRoute)), call('setFlightPlan', json([{ id: 'LFML', type: 'Airport', lat: 43.43, lon: 5.21, alt: 74 },
      { id: 'LFMN', type: 'Airport', lat: 43.66, lon: 7.21, alt: 12 }]), 'LFML - LFMN FL130'),
    call('setDirectRoute', { depId: 'LFML', destId: 'LFMN', depLat: 43.4393, depLon: 5.2214, destLat: 43.6584, destLon: 7.2159 }),
    call('setAircraftRouteStatus', 'LFML', 'LFMN'),
    call('setFlightTopBanner', { depCountryCode: 'FR', depIcao: 'LFML', depCity: 'Marseille', depName: 'Marseille Provence',
      destCountryCode: 'FR', destIcao: 'LFMN', destCity: 'Nice', destName: 'Nice C\u00f4te d\'Azur', flight: 'AF7664',
      aircraft: 'Airbus A320neo', distance: '98 NM', ete: '00H21', eta: '10:12' }),
    call('setLiveFlightDashboard', { phase: 'CLIMB', title: 'LIVE FLIGHT DASHBOARD', left: 'ALT 7000 ft', center: 'IAS 240 kt',
      right: 'VS +1500', footer: 'AGL 6900 ft', transport: 'GW 66000 kg', stable: false }),
    call('setFlightAssistant', { show: true, level: 'warning', phase: 'CLIMB', title: 'INCLINAISON IMPORTANTE',
      detail: 'BANK 36\u00b0 \u00b7 revenir sous 30\u00b0', agl: '6900 ft', ias: '240 kt', vs: '1500 FPM' }),
    call('setTopOfDescent', { show: true, distanceToTod: 40.5, remaining: 98, descentDistance: 41.2, etaMinutes: 9.7,
      recommendedVs: -1327.5, targetAlt: 1512, cruiseAlt: 13000, currentAlt: 7000, todNow: false, pastTod: false }),
    call('setVerticalNavigation', { show: true, active: false, remaining: 98, todDistance: 40.5, descentDistance: 41.2,
      currentAlt: 7000, targetAlt: 1512, cruiseAlt: 13000, desiredAlt: 31124, deviation: -24124, currentVs: 1500,
      recommendedVs: -1327.5, groundSpeed: 250, destElevation: 12 }),
    call('setNoFreightPreflightWarning', true),
    call('showTakeoffAnalysis', { score: 88, taxiScore: 100, rotationScore: 85, bankScore: 92, climbScore: 80,
      taxiQuality: 'MA\u00ceTRIS\u00c9', rotationQuality: 'STABLE', climbQuality: '\u00c9TABLIE', taxiTime: 412,
      taxiDistance: 1.9, taxiMax: 22.5, rollTime: 34, rollDistance: 0.8, rotationIas: 142.3, rotationGs: 140.1,
      pitch: 8.2, bank: -1.5, flaps: 2, crosswind: 4.2, initialVs: 2100, maxPitch: 15.1, maxBank: 12.5 }),
    call('beginTrafficCycle'), traffic(101, 43.6, 5.6), traffic(102, 43.7, 5.8, { state: 'taxi', onGround: true, gs: 12 }),
    traffic(103, 43.5, 6.0, { vs: -1200 }), call('endTrafficCycle'),
  );
  await run(page, seq);
  const state = await page.evaluate(() => ({
    lat: Vantrel.aircraft.lat, lon: Vantrel.aircraft.lon, track: Vantrel.trackPointCount(),
    airports: Vantrel.airportCount, labels: [...document.querySelectorAll('.vt-airport-label')].map((e) => e.textContent),
    efb: Vantrel.routeInfo.efbPoints, plan: Vantrel.routeInfo.planPoints, direct: Vantrel.routeInfo.direct,
    traffic: Vantrel.trafficCount(), accent: document.body.classList.contains('accent-amber'),
    scale: getComputedStyle(document.documentElement).getPropertyValue('--ui-scale').trim(),
    route: document.querySelector('.vt-ac-route').textContent, ident: document.querySelector('.vt-ac-ident').textContent,
    todMarker: document.querySelectorAll('.vt-tod').length, planStrip: document.querySelector('.vt-chip-plan').textContent,
    status: document.querySelector('.vt-airport-status').style.display,
  }));
  assert.ok(Math.abs(state.lat - lat) < 1e-9 && Math.abs(state.lon - lon) < 1e-9, 'aircraft at the last position');
  // Two recorded points plus the points grown from the updates (one at least every half mile).
  assert.ok(state.track >= 2 + 10, `track points: ${state.track}`);
  assert.equal(state.airports, 2);
  assert.ok(state.labels.includes('LFML'));
  assert.equal(state.efb, 7); // runway end, 4 legs, final fix, threshold (the missed approach apart)
  assert.equal(state.plan, 2);
  assert.equal(state.direct, true);
  assert.equal(state.traffic, 3);
  assert.equal(state.accent, true);
  assert.equal(state.scale, '1.10');
  assert.equal(state.route, 'LFML  \u2192  LFMN');
  assert.equal(state.ident, 'AF7664');
  assert.equal(state.todMarker, 1);
  assert.equal(state.planStrip, 'PLN  LFML - LFMN FL130');
  assert.equal(state.status, 'none', 'the nearby list replaces the "base absent" status');
  for (const sel of ['.vt-banner', '.vt-dashboard', '.vt-assistant', '.vt-descent', '.vt-takeoff', '.vt-freight-warning',
    '.vt-ownship', '.vt-traffic']) assert.ok(await visible(page, sel), sel + ' visible');
  assert.equal(await page.evaluate(() => document.querySelector('.vt-banner-name').textContent), 'Marseille Provence');

  // The landing replaces the takeoff card; the next cycle drops the aircraft it no longer reports.
  await run(page, [
    call('setTouchdownMarker', { lat: 43.65, lon: 7.21, fpm: -182.6, g: 1.21, gs: 132, runway: '04R', score: 87 }),
    call('showLandingAnalysis', { runway: '04R', fpm: -182.6, global: 87, g: 1.21, gs: 132, pitch: 3.1, bank: -0.4,
      crosswind: 6, headingError: 0.8, tdz: 0.35, smooth: 80, gscore: 75, align: 96, zone: 100, approach: 91 }),
    call('beginTrafficCycle'), traffic(101, 43.61, 5.62), call('endTrafficCycle'), call('focusTraffic', 101),
  ]);
  assert.ok(await visible(page, '.vt-landing'));
  assert.ok(!(await visible(page, '.vt-takeoff')));
  assert.equal(await page.evaluate(() => document.querySelector('.vt-landing-rate').textContent), '-183 FPM');
  assert.equal(await page.evaluate(() => Vantrel.trafficCount()), 1);
  assert.ok(await visible(page, '.vt-td-icon'));
  assert.ok(await visible(page, '.vt-traffic-popup'), 'focused traffic shows its popup');

  await run(page, ['setEfbRoute(null);', 'setFlightTopBannerVisible(false);',
    'setFlightPlan([], "VOL LIBRE - aucun plan de vol actif");', 'setDirectRoute(null);', 'resetTransientFlightPanels();',
    'setNoFreightPreflightWarning(false);', 'setAircraftTrack([]);']);
  for (const sel of ['.vt-banner', '.vt-assistant', '.vt-descent', '.vt-landing', '.vt-freight-warning', '.vt-td-icon'])
    assert.ok(!(await visible(page, sel)), sel + ' hidden');
  assert.deepEqual(await page.evaluate(() => [Vantrel.routeInfo.efbPoints, Vantrel.routeInfo.direct]), [0, false]);
  assert.equal(await page.evaluate(() => document.querySelector('.vt-chip-plan').textContent), 'PLN  VOL LIBRE - aucun plan de vol actif');
  assert.deepEqual(await pageErrors(page, errors), []);
  await context.close();
});

test('the panels send the messages the application decodes', async () => {
  const { page, errors, context } = await openPage(browser);
  const hash = () => page.evaluate(() => location.hash);
  await page.evaluate(call('applyDelphiPreferences', { accent: 'green', mapIntensity: 'soft', uiScale: '0.90', dashboard: false, aero: true, atc: true }));
  await page.evaluate('togglePersonalizationPanel();');
  assert.ok(await visible(page, '.vt-panel'));
  await page.click('.vt-choice.accent-swatch-amber');
  assert.equal(await hash(), '#msfs-prefs=amber~soft~0.90~0~1~1');
  await page.click('.vt-choice[data-value="strong"]');
  await page.click('.vt-choice[data-value="1.10"]');
  assert.equal(await hash(), '#msfs-prefs=amber~strong~1.10~0~1~1');
  await page.click('.vt-panel .vt-toggle:has-text("Live Flight Dashboard")');
  assert.equal(await hash(), '#msfs-prefs=amber~strong~1.10~1~1~1');
  await page.click('.vt-panel .vt-toggle:has-text("Liste ATC")');
  assert.equal(await hash(), '#msfs-prefs=amber~strong~1.10~1~1~0');

  // The traffic list layer: every message differs from the one before.
  await page.evaluate('toggleAeroLayersPanel();');
  const atc = '.vt-panel .vt-toggle:has-text("Liste du trafic")';
  await page.click(atc);
  assert.equal(await hash(), '#msfs-atclist=1-1');
  await page.click(atc);
  assert.equal(await hash(), '#msfs-atclist=0-2');
  // The application's echo sets the toggle.
  await page.evaluate(call('setAeroLayerState', 'atclist', true));
  assert.equal(await page.locator(atc + ' input').isChecked(), true);
  await page.evaluate(call('setAeroLayerState', 'atclist', false));
  assert.equal(await page.locator(atc + ' input').isChecked(), false);
  // The dashboard button of the window toggles it and says so.
  await page.evaluate('toggleLiveFlightDashboard();');
  assert.equal(await hash(), '#msfs-prefs=amber~strong~1.10~0~1~0');
  assert.deepEqual(await pageErrors(page, errors), []);
  await context.close();
});

test('a traffic aircraft shows its new label, heading and place at each cycle, and a parked one stays put', async () => {
  const { page, errors } = await openPage(browser);
  await run(page, [call('updateAircraft', { lat: 43.5, lon: 5.5, alt: 0, heading: 0, gs: 0, vs: 0, ias: 0, title: 'A320',
    ident: 'AF1', atcid: 'F-HBNA', dep: 'LFML', dest: 'LFPG' })]);
  const shown = () => page.evaluate(() => {
    const e = Vantrel.trafficEntry(201);
    const p = e.marker.getLatLng();
    return { l1: e.l1.textContent, l2: e.l2.textContent, rot: e.rot.style.transform, lat: p.lat, lon: p.lng,
      place: e.root.closest('.vt-traffic-icon').style.transform };
  });
  await run(page, [call('beginTrafficCycle'), traffic(201, 43.6, 5.6), call('endTrafficCycle')]);
  const first = await shown();
  assert.deepEqual([first.l1, first.l2, first.rot, first.lat, first.lon], ['AFR201', 'FL120 ', 'rotate(90deg)', 43.6, 5.6]);

  await run(page, [call('beginTrafficCycle'), traffic(201, 43.6, 5.6, { flight: 'EZY9', alt: 8000, vs: -1200, heading: 180 }),
    call('endTrafficCycle')]);
  const parked = await shown();
  assert.deepEqual([parked.l1, parked.l2, parked.rot, parked.lat, parked.lon], ['EZY9', 'FL080 \u2193', 'rotate(180deg)', 43.6, 5.6]);
  assert.equal(parked.place, first.place);

  await run(page, [call('beginTrafficCycle'), traffic(201, 43.7, 5.8, { flight: 'EZY9', alt: 8000, vs: -1200, heading: 180 }),
    call('endTrafficCycle')]);
  const moved = await shown();
  assert.deepEqual([moved.l1, moved.l2, moved.lat, moved.lon], ['EZY9', 'FL080 \u2193', 43.7, 5.8]);
  assert.notEqual(moved.place, parked.place);
  assert.deepEqual(await pageErrors(page, errors), []);
});
