// Routes and traffic from the simulator to the page: hostile texts sent on the EFB channel go through
// the stand-in's CommBus fragments, the core and the recorded page calls into the page, and no script
// of theirs runs; the recorded calls of a route flight and of a busy airport replay into the page.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch, openPage } from './page.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const flightrun = process.env.VANTREL_FLIGHTRUN || path.resolve(here, '../../build/bin/flightrun');
const scenarios = path.resolve(here, '../../simulator/scenarios');
const airportsFile = path.join(here, 'data', 'marseille_nice.dat');

let browser, work;
before(async () => {
  work = mkdtempSync(path.join(os.tmpdir(), 'vantrel-routes-'));
  browser = await launch();
});
after(async () => {
  await browser?.close();
  if (work) rmSync(work, { recursive: true, force: true });
});

// Flies a scenario with flightrun and returns the page calls it recorded, one per line.
function record(name, scenarioFile, seconds) {
  const file = path.join(work, name + '.calls.txt');
  execFileSync(flightrun, ['--data-dir', path.join(work, name), '--scenario', scenarioFile, '--airports', airportsFile,
    '--clock-start', '2025-06-01T09:00:00.000+02:00', '--max-sim-seconds', String(seconds), '--record-map-calls', file],
  { stdio: 'pipe' });
  const calls = readFileSync(file, 'utf8').split('\n');
  assert.equal(calls.pop(), '');
  return calls;
}

const fn = (text) => text.slice(0, text.indexOf('('));

// Every call as its own statement, as the window runs them, in batches.
async function replay(page, calls, after) {
  for (let i = 0; i < calls.length; i += 1000) {
    await page.evaluate(calls.slice(i, i + 1000).join('\n'));
    if (after) await after(i + 1000);
  }
}

// The JSON document of a traffic cycle's call: applyTrafficBatch('<text>'); with \\ and \' escaped.
function trafficBatch(c) {
  assert.ok(c.startsWith("applyTrafficBatch('") && c.endsWith("');"), c.slice(0, 60));
  return JSON.parse(c.slice("applyTrafficBatch('".length, -3).replace(/\\(.)/g, '$1'));
}

const deep = '['.repeat(70000) + ']'.repeat(70000);
const HOSTILE = [
  '{"a":1});window.__pwned=(window.__pwned||0)+1;({',
  '</script><script>window.__pwned=2</script>',
  '1);document.title="pwned";(2',
  '{"departure":"\\"});window.__pwned=3;//","destination":"LFMN\\"});window.__pwned=4;//",' +
    '"legs":[{"ident":"\');window.__pwned=5;(\'","lat":43.3,"lon":5.6}]}',
  '[1,2,3]',
  '"});window.__pwned=6;//',
  deep,
];

test('hostile EFB texts sent in CommBus fragments never run as script in the page', async () => {
  const demo = JSON.parse(readFileSync(path.join(scenarios, 'demo.json'), 'utf8'));
  demo.name = 'hostile_routes';
  demo.profile = [{ type: 'park', seconds: 60, engines: 'on' }];
  demo.events = [{ at: 2, type: 'bridgeOk' }].concat(HOSTILE.map((text, i) => ({
    at: 5 + i * 4, type: 'efbRoute', fragments: 3, text })));
  demo.tailSeconds = 2;
  const scenarioFile = path.join(work, 'hostile_routes.json');
  writeFileSync(scenarioFile, JSON.stringify(demo));
  const calls = record('hostile', scenarioFile, 80);

  // The route calls carry either no route or a JSON document the core wrote.
  const routes = calls.filter((c) => fn(c) === 'setEfbRoute');
  assert.ok(routes.length >= HOSTILE.length - 1, `route calls: ${routes.length}`);
  for (const c of routes) {
    const arg = c.slice('setEfbRoute('.length, -2);
    assert.ok(arg === 'null' || typeof JSON.parse(arg) === 'object', c.slice(0, 120));
  }
  assert.ok(calls.some((c) => fn(c) === 'setDirectRoute' && c.includes('LFMN')), 'direct route of the hostile names sent');

  const { page, errors, context } = await openPage(browser);
  const title = await page.title();
  await replay(page, calls);
  assert.equal(await page.evaluate(() => window.__pwned), undefined);
  assert.equal(await page.title(), title);
  assert.deepEqual(errors.concat(await page.evaluate(() => Vantrel.errors)), []);
  await context.close();
});

test('hostile traffic texts reach the page as data: shown as they are, never run as script', async () => {
  const busy = JSON.parse(readFileSync(path.join(scenarios, 'busy_airport.json'), 'utf8'));
  const texts = [
    { atcId: "');window.__pwned=1;('", airline: '"},{"id":9,"lat":1,"lon":1}],"end":true}\');window.__pwned=2;//',
      title: '<img src=x onerror="window.__pwned=3">' },
    { atcId: "\\');window.__pwned=4;//", airline: '</script><script>window.__pwned=5</script>', title: 'A\\u0027' },
    { atcId: '"}]}\');window.__pwned=6;//', airline: "\\\\'\\", title: "');document.title='pwned';('" },
  ];
  busy.name = 'hostile_traffic';
  busy.traffic = texts.map((t, i) => Object.assign({}, busy.traffic[i], t, { flightNumber: '', appearAt: 3, leaveAt: 500 }));
  const scenarioFile = path.join(work, 'hostile_traffic.json');
  writeFileSync(scenarioFile, JSON.stringify(busy));
  const calls = record('hostile_traffic', scenarioFile, 15);
  assert.ok(calls.some((c) => fn(c) === 'applyTrafficBatch' && trafficBatch(c).aircraft.length === texts.length));

  const { page, errors, context } = await openPage(browser);
  const title = await page.title();
  await replay(page, calls);
  const ids = busy.traffic.map((t) => t.objectId);
  const shown = await page.evaluate((list) => list.map((id) => {
    const e = Vantrel.trafficEntry(id);
    return e && { atc: e.data.atc, airline: e.data.airline, title: e.data.title, label: e.l1.textContent };
  }), ids);
  assert.deepEqual(shown, texts.map((t) => ({ atc: t.atcId, airline: t.airline, title: t.title, label: t.atcId })));
  // Their popups are built from the same texts.
  for (const id of ids) await page.evaluate(`focusTraffic(${id});`);
  assert.equal(await page.evaluate(() => document.querySelectorAll('.vt-traffic-popup img, .vt-traffic-popup script').length), 0);
  assert.equal(await page.evaluate(() => window.__pwned), undefined);
  assert.equal(await page.title(), title);
  assert.deepEqual(errors.concat(await page.evaluate(() => Vantrel.errors)), []);
  await context.close();
});

test('a route flight\'s recorded calls replay into the page and draw the route', async () => {
  const calls = record('route', path.join(scenarios, 'efb_airports_only.json'), 240);
  const routes = calls.filter((c) => fn(c) === 'setEfbRoute' && c !== 'setEfbRoute(null);');
  assert.ok(routes.length > 0, 'route recorded');
  assert.ok(calls.some((c) => fn(c) === 'setTopOfDescent') && calls.some((c) => fn(c) === 'setFlightAssistant'));
  const { page, errors, context } = await openPage(browser);
  await replay(page, calls);
  const shown = await page.evaluate(() => ({ efb: Vantrel.routeInfo.efbPoints,
    banner: document.querySelector('.vt-banner-flight').textContent }));
  assert.ok(shown.efb >= 4, `route points drawn: ${shown.efb}`);
  assert.equal(shown.banner, 'AF7664');
  assert.deepEqual(errors.concat(await page.evaluate(() => Vantrel.errors)), []);
  await context.close();
});

test('a busy airport\'s traffic cycles replay into the page: aircraft come and go', async () => {
  const calls = record('busy', path.join(scenarios, 'busy_airport.json'), 200);
  const { page, errors, context } = await openPage(browser);
  // The page lists, at the end of each cycle, the aircraft of that cycle. A cycle comes as one script.
  let most = 0;
  const ends = [];
  calls.forEach((c, i) => {
    if (fn(c) !== 'applyTrafficBatch') return;
    const batch = trafficBatch(c);
    assert.ok(batch.begin === true && batch.end === true, c.slice(0, 40) + c.slice(-40));
    const inCycle = batch.aircraft.length;
    ends.push([i, inCycle]);
    most = Math.max(most, inCycle);
  });
  assert.equal(most, 200);
  const last = ends[ends.length - 1];
  assert.ok(last[1] > 0 && last[1] < 200, `aircraft in the last cycle: ${last[1]}`);
  const peak = ends.find(([, n]) => n === 200);
  await replay(page, calls.slice(0, peak[0] + 1));
  assert.equal(await page.evaluate(() => Vantrel.trafficCount()), 200);
  await replay(page, calls.slice(peak[0] + 1, last[0] + 1));
  assert.equal(await page.evaluate(() => Vantrel.trafficCount()), last[1]);
  assert.deepEqual(errors.concat(await page.evaluate(() => Vantrel.errors)), []);
  await context.close();
});
