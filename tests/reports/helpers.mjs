// Shared set-up of the report page tests: the pages are made by reportgen from the fixture flights in a
// temporary folder and opened in Debian's Chromium with the network cut (the offline case).
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, cpSync, readdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
export const fixtureFlights = path.resolve(here, '../data/reports/flights');
export const reportgen = process.env.VANTREL_REPORTGEN || path.resolve(here, '../../build/bin/reportgen');

// Runs reportgen on a copy of a flights folder; returns the output folder.
export function generate(flightsDir = fixtureFlights) {
  const work = mkdtempSync(path.join(tmpdir(), 'vantrel-reports-'));
  const flights = path.join(work, 'flights');
  cpSync(flightsDir, flights, { recursive: true });
  const out = path.join(work, 'out');
  execFileSync(reportgen, ['--flights-dir', flights, '--out-dir', out], { stdio: ['ignore', 'pipe', 'pipe'] });
  return out;
}

export function pagesOf(out, suffix) {
  return readdirSync(out).filter((f) => f.endsWith(suffix)).sort().map((f) => path.join(out, f));
}

export async function launch() {
  return chromium.launch({
    executablePath: process.env.VANTREL_CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--no-first-run'],
  });
}

// Opens a page file with the network cut; collects script errors, console errors and dialogs.
export async function open(browser, file, viewport = { width: 1400, height: 1000 }) {
  const page = await browser.newPage({ viewport });
  const problems = [];
  const dialogs = [];
  page.on('pageerror', (e) => problems.push('pageerror: ' + e.message));
  page.on('console', (m) => {
    // The map library and tiles cannot be fetched offline; that is expected and handled by the page.
    if (m.type() === 'error' && !/Failed to load resource/.test(m.text())) problems.push('console: ' + m.text());
  });
  page.on('dialog', async (d) => { dialogs.push(d.message()); await d.dismiss(); });
  await page.route(/^https?:/, (route) => route.abort());
  await page.goto(pathToFileURL(file).href, { waitUntil: 'load' });
  await page.waitForTimeout(150);
  return { page, problems, dialogs };
}
