// Speed of the map page on a synthetic one-hour flight: 3600 aircraft updates (1 Hz) with the track
// growing, and traffic cycles of 200 aircraft. Prints the time per call and the JS heap (after a
// forced collection) before and after. Run: node bench-page.mjs (the staged page in build/bin/Web).
// Wall times follow the machine's load; the page's main-thread CPU time (from a trace) does not, so
// both are printed.
import { launch, openPage } from './page.mjs';
import { call, json, airports } from './calls.mjs';

const browser = await launch();
const { page, context } = await openPage(browser);
const cdp = await context.newCDPSession(page);
async function heapMb() {
  await cdp.send('HeapProfiler.collectGarbage');
  const { usedSize } = await cdp.send('Runtime.getHeapUsage');
  return usedSize / 1048576;
}

await page.evaluate(call('applyDelphiPreferences', { accent: 'cyan', mapIntensity: 'normal', uiScale: '1.00', dashboard: true, aero: true, atc: false }));
await page.evaluate(call('setNearbyAirports', json(airports)));
await page.evaluate(call('updateAircraft', { lat: 43.44, lon: 5.22, alt: 0, heading: 90, gs: 0, vs: 0, ias: 0, title: 'A320', ident: 'AF1', atcid: 'F-HBNA', dep: 'LFML', dest: 'LFPG' }));
const heap0 = await heapMb();

// Call texts are built outside the page and run one by one through eval, as the application's
// script calls are.
function aircraftCalls(n, startLat, startLon) {
  const out = [];
  let lat = startLat, lon = startLon, hdg = 20;
  for (let i = 0; i < n; i++) {
    hdg = (hdg + (i % 300 < 30 ? 1 : 0)) % 360;       // a gentle turn every five minutes
    const r = hdg * Math.PI / 180;
    lat += Math.cos(r) * 0.07 / 60; lon += Math.sin(r) * 0.07 / 60 / Math.cos(lat * Math.PI / 180);
    out.push(call('updateAircraft', { lat, lon, alt: 35000, heading: hdg, gs: 420, vs: 0, ias: 260, title: 'Airbus A320neo',
      ident: 'AF1', atcid: 'F-HBNA', dep: 'LFML', dest: 'LFPG' }));
  }
  return out;
}
function trafficAircraft(k) {
  const out = [];
  for (let i = 0; i < 200; i++) {
    out.push({ id: 1000 + i, lat: 44 + (i % 20) * 0.05 + k * 0.001, lon: 5 + Math.floor(i / 20) * 0.08,
      alt: 3000 + i * 150, heading: (i * 37 + k) % 360, gs: 250, vs: i % 3 ? 0 : -800, onGround: false, engineType: 1,
      engineCount: 2, title: 'A320', category: 'Airplane', objectClass: 'Airplane', atc: 'F-G' + i, flight: 'AFR' + i,
      airline: 'Air France', state: 'enroute' });
  }
  return out;
}
function trafficCycle(k) {
  return ['beginTrafficCycle();'].concat(trafficAircraft(k).map((a) => call('updateTraffic', a)), ['endTrafficCycle();']);
}
// The cycle as the application sends it: one call whose single-quoted string is the cycle's JSON text.
function trafficBatch(k) {
  const text = JSON.stringify({ begin: true, aircraft: trafficAircraft(k), end: true });
  return "applyTrafficBatch('" + text.replace(/\\/g, '\\\\').replace(/'/g, "\\'") + "');";
}
// Main-thread CPU time of the page's script runs made by run(): the trace's thread time of every task
// that evaluated a call text.
async function cpuMs(run) {
  await browser.startTracing(page, { categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'v8', 'v8.execute', 'disabled-by-default-v8.compile', 'blink'] });
  await run();
  const events = JSON.parse((await browser.stopTracing()).toString()).traceEvents;
  const evals = events.filter((e) => e.name === 'V8.CompileEval');
  const tasks = events.filter((e) => e.name === 'RunTask' && e.ph === 'X' && e.tdur !== undefined);
  const counted = new Set();
  for (const c of evals) {
    const t = tasks.find((x) => x.tid === c.tid && x.ts <= c.ts && x.ts + x.dur >= c.ts + c.dur);
    if (t) counted.add(t);
  }
  let us = 0;
  for (const t of counted) us += t.tdur;
  return { ms: us / 1000, runs: counted.size };
}
const timeRun = (texts) => page.evaluate((t) => {
  const ev = eval;
  const s = performance.now();
  for (const x of t) ev(x);
  return performance.now() - s;
}, texts);

const first = aircraftCalls(3600, 43.44, 5.22);
const tAircraft = await timeRun(first);
const points = await page.evaluate(() => Vantrel.trackPointCount());
const heap1 = await heapMb();

const cycles = 60;
let tTraffic = 0;
for (let k = 0; k < cycles; k++) tTraffic += await timeRun(trafficCycle(k));
const heap2 = await heapMb();
for (let k = 0; k < cycles; k++) await timeRun(trafficCycle(k + cycles));
const heap3 = await heapMb();
// As the application sends a cycle: its calls joined into one script, one evaluation.
let tBatched = 0;
for (let k = 0; k < cycles; k++) tBatched += await timeRun([trafficCycle(k + 2 * cycles).join('')]);

let tData = 0;
for (let k = 0; k < cycles; k++) tData += await timeRun([trafficBatch(k + 4 * cycles)]);

// The cycles again under a trace, for their CPU time (the aircraft's thousands of short runs are left
// out: a trace that long drops events).
const cpuBatched = await cpuMs(async () => { for (let k = 0; k < cycles; k++) await timeRun([trafficCycle(k + 3 * cycles).join('')]); });
const cpuData = await cpuMs(async () => { for (let k = 0; k < cycles; k++) await timeRun([trafficBatch(k + 5 * cycles)]); });

// A second hour after the track was cleared: the heap must come back to the first hour's level.
await page.evaluate('setAircraftTrack([]);');
const tAircraft2 = await timeRun(aircraftCalls(3600, 45, 2));
const heap4 = await heapMb();

console.log(`updateAircraft: ${(tAircraft / 3600).toFixed(3)} ms per call (first hour), ${(tAircraft2 / 3600).toFixed(3)} ms (second hour), ${points} track points kept`);
console.log(`traffic cycle of 200 aircraft: ${(tData / cycles).toFixed(2)} ms per cycle as one JSON batch call, ` +
  `${(tBatched / cycles).toFixed(2)} ms as one script, ${(tTraffic / cycles).toFixed(2)} ms as 202 separate evaluations`);
console.log(`traffic cycle of 200 aircraft, main-thread CPU: ${(cpuData.ms / Math.max(1, cpuData.runs)).toFixed(2)} ms per cycle ` +
  `as one JSON batch call (${cpuData.runs} of ${cycles} cycles found in the trace), ` +
  `${(cpuBatched.ms / Math.max(1, cpuBatched.runs)).toFixed(2)} ms as one script, its compilation included ` +
  `(${cpuBatched.runs} of ${cycles})`);
console.log(`JS heap: ${heap0.toFixed(1)} MB at start, ${heap1.toFixed(1)} MB after one hour, ${heap2.toFixed(1)} MB after ${cycles} traffic cycles, ` +
  `${heap3.toFixed(1)} MB after ${2 * cycles}, ${heap4.toFixed(1)} MB after a second hour on a cleared track`);
await browser.close();
