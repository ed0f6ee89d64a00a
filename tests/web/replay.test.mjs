// A whole recorded flight replayed into the page: the headless runner flies the demo flight from
// Marseille to Nice and writes every script call it would send to a ready page, one per line; the
// page takes them all, in order, and must end up showing the flight.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch, openPage } from './page.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const flightrun = process.env.VANTREL_FLIGHTRUN || path.resolve(here, '../../build/bin/flightrun');
const scenario = path.resolve(here, '../../simulator/scenarios/demo.json');
const airportsFile = path.join(here, 'data', 'marseille_nice.dat');

let browser, work, calls;
before(async () => {
  work = mkdtempSync(path.join(os.tmpdir(), 'vantrel-replay-'));
  const file = path.join(work, 'calls.txt');
  execFileSync(flightrun, ['--data-dir', path.join(work, 'data'), '--scenario', scenario, '--airports', airportsFile,
    '--clock-start', '2025-06-01T09:00:00.000+02:00', '--record-map-calls', file], { stdio: 'pipe' });
  // One call per line; the file ends with a line break.
  calls = readFileSync(file, 'utf8').split('\n');
  assert.equal(calls.pop(), '');
  browser = await launch();
});
after(async () => {
  await browser?.close();
  if (work) rmSync(work, { recursive: true, force: true });
});

const fn = (text) => text.slice(0, text.indexOf('('));
// A number of a call's object argument, read from its text.
function member(text, key) {
  const m = text.match(new RegExp('[{,]' + key + ':(-?[0-9.E+-]+)[,}]'));
  assert.ok(m, `${key} in ${text.slice(0, 80)}`);
  return Number(m[1]);
}
const visible = (page, sel) => page.evaluate((s) => {
  const e = document.querySelector(s);
  return !!e && getComputedStyle(e).display !== 'none' && e.getClientRects().length > 0;
}, sel);
const text = (page, sel) => page.evaluate((s) => document.querySelector(s).textContent, sel);

// After these calls the test looks at the page before going on: the analysis cards take turns in
// the same place, and the track is replaced by the recorded one.
const CHECKPOINTS = new Set(['setAircraftTrack', 'showTakeoffAnalysis', 'showLandingAnalysis', 'setPostFlightDebrief']);
const BATCH = 2000;

test('the demo flight\'s recorded calls replay into the page and show the flight', async () => {
  const names = new Set(calls.map(fn));
  for (const n of ['applyDelphiPreferences', 'updateAircraft', 'setNearbyAirports', 'setAircraftTrack', 'showTakeoffAnalysis',
    'showLandingAnalysis', 'setPostFlightDebrief']) assert.ok(names.has(n), n + ' recorded');

  const { page, errors, context } = await openPage(browser);
  const seen = {};
  let batch = [];
  let lastTrack = null;
  const flush = async () => {
    if (!batch.length) return;
    // One statement per call, as the window runs them; a call that does not parse fails the batch.
    await page.evaluate(batch.join('\n'));
    batch = [];
  };
  for (const c of calls) {
    batch.push(c);
    const name = fn(c);
    if (!CHECKPOINTS.has(name) && batch.length < BATCH) continue;
    await flush();
    if (name === 'setAircraftTrack') {
      lastTrack = (c.match(/\[-?[0-9.E+-]+,-?[0-9.E+-]+\]/g) || []).length;
      assert.equal(await page.evaluate(() => Vantrel.trackPointCount()), lastTrack, 'recorded track drawn');
    } else if (name === 'showTakeoffAnalysis') {
      assert.ok(await visible(page, '.vt-takeoff'), 'takeoff analysis shown');
      assert.equal(await text(page, '.vt-takeoff .vt-ring-value'), String(Math.round(member(c, 'score'))));
      seen.takeoff = true;
    } else if (name === 'showLandingAnalysis') {
      assert.ok(await visible(page, '.vt-landing'), 'landing analysis shown');
      assert.equal(await text(page, '.vt-landing-rate'), Math.round(member(c, 'fpm')) + ' FPM');
      assert.equal(await text(page, '.vt-landing .vt-ring-value'), String(Math.round(member(c, 'global'))));
      seen.landing = true;
    } else if (name === 'setPostFlightDebrief') {
      assert.ok(await visible(page, '.vt-debrief'), 'debrief shown');
      assert.ok(!(await visible(page, '.vt-landing')), 'one analysis card at a time');
      assert.equal(await text(page, '.vt-debrief-route'), 'LFML  \u2192  LFMN');
      assert.equal(await text(page, '.vt-debrief .vt-ring-value'), String(Math.round(member(c, 'global'))));
      const facts = await page.evaluate(() => [...document.querySelectorAll('.vt-debrief .vt-metric-value')].map((e) => e.textContent));
      assert.ok(facts.includes(Math.round(member(c, 'distance')) + ' NM'), facts.join(' | '));
      assert.ok(facts.includes(Math.round(member(c, 'fuelKg')) + ' kg'), facts.join(' | '));
      seen.debrief = true;
    }
  }
  await flush();
  assert.deepEqual(seen, { takeoff: true, landing: true, debrief: true });

  // The aircraft marker stands on the last recorded position.
  const last = calls.filter((c) => fn(c) === 'updateAircraft').pop();
  const lat = member(last, 'lat'), lon = member(last, 'lon');
  await page.waitForTimeout(800); // a follow pan may still be running
  const where = await page.evaluate(([la, lo]) => {
    const p = Vantrel.map.latLngToContainerPoint([la, lo]);
    const box = Vantrel.map.getContainer().getBoundingClientRect();
    const r = document.querySelector('.vt-ownship-icon').getBoundingClientRect();
    return { lat: Vantrel.aircraft.lat, lon: Vantrel.aircraft.lon, dx: r.left + r.width / 2 - box.left - p.x,
      dy: r.top + r.height / 2 - box.top - p.y, track: Vantrel.trackPointCount(), lastPt: Vantrel.trackLastPoint(),
      markerTop: r.top, cardBottom: document.querySelector('.vt-debrief').getBoundingClientRect().bottom };
  }, [lat, lon]);
  assert.equal(where.lat, lat);
  assert.equal(where.lon, lon);
  assert.ok(Math.abs(where.dx) <= 2 && Math.abs(where.dy) <= 2, `marker off by ${where.dx}, ${where.dy} px`);
  // The debrief stays open after the flight; the map keeps the aircraft clear of it.
  assert.ok(where.markerTop >= where.cardBottom, `marker at ${where.markerTop} px, debrief down to ${where.cardBottom} px`);
  // The recorded track, then the points the page grew from the updates, up to the gate at Nice.
  assert.ok(lastTrack >= 1 && where.track > lastTrack + 50, `track points: ${where.track}`);
  assert.ok(Math.abs(where.lastPt[0] - lat) < 0.01 && Math.abs(where.lastPt[1] - lon) < 0.01, 'track reaches the aircraft');

  // Airports: the last nearby list around Nice, LFMN among them with its runways.
  const lastList = JSON.parse(calls.filter((c) => fn(c) === 'setNearbyAirports').pop().slice('setNearbyAirports('.length, -2));
  const drawn = await page.evaluate(() => ({
    count: Vantrel.airportCount, labels: [...document.querySelectorAll('.vt-airport-label')].map((e) => e.textContent),
    runways: Vantrel.airportGroups.runways.getLayers().length,
  }));
  assert.equal(drawn.count, lastList.length);
  assert.ok(drawn.labels.includes('LFMN'), drawn.labels.join(','));
  const lfmn = lastList.find((a) => a.ident === 'LFMN');
  assert.ok(lfmn && lfmn.runways.length > 0 && drawn.runways >= lfmn.runways.length, `runways drawn: ${drawn.runways}`);

  assert.deepEqual(errors.concat(await page.evaluate(() => Vantrel.errors)), []);
  await context.close();
});
