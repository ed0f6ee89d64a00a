// Shared by the page tests and the benchmark: assembles the staged map page the way the application
// does (style sheets and script inlined, case ignored in the tags, base64 in 76-character lines) and
// opens it in Debian's Chromium.
import { readFileSync, existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const webDir = process.env.VANTREL_WEB_DIR || path.resolve(here, '../../build/bin/Web');

function readText(file) {
  let t = readFileSync(file, 'utf8');
  if (t.charCodeAt(0) === 0xfeff) t = t.slice(1);
  return t;
}

function replaceAllNoCase(text, tag, by) {
  const lower = tag.toLowerCase();
  let out = '';
  let from = 0;
  const hay = text.toLowerCase();
  for (;;) {
    const i = hay.indexOf(lower, from);
    if (i < 0) break;
    out += text.slice(from, i) + by;
    from = i + tag.length;
  }
  return out + text.slice(from);
}

export function assemblePage(dir = webDir) {
  const file = (n) => path.join(dir, n);
  let html = readText(file('map.html'));
  const lido = existsSync(file('map-lido.css')) ? readText(file('map-lido.css')) : '';
  html = replaceAllNoCase(html, '<link rel="stylesheet" href="map.css" />', '<style>\r\n' + readText(file('map.css')) + '\r\n</style>');
  html = replaceAllNoCase(html, '<link rel="stylesheet" href="map-lido.css" />', '<style>\r\n' + lido + '\r\n</style>');
  html = replaceAllNoCase(html, '<script src="map.js"></script>', '<script>\r\n' + readText(file('map.js')) + '\r\n</script>');
  return html;
}

export function pageDataUrl(dir = webDir) {
  const b64 = Buffer.from(assemblePage(dir), 'utf8').toString('base64');
  return 'data:text/html;charset=utf-8;base64,' + b64.replace(/.{76}(?=.)/g, '$&\r\n');
}

export async function launch() {
  return chromium.launch({
    executablePath: process.env.VANTREL_CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--no-first-run'],
  });
}

// Opens the page with tile requests answered at once (no network in tests: the offline world map
// shows) and collects every script error.
export async function openPage(browser, { width = 1600, height = 900 } = {}) {
  const context = await browser.newContext({ viewport: { width, height } });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error' && !/Failed to load resource|Not allowed to navigate top frame to data URL/.test(m.text())) errors.push(m.text()); });
  await context.route(/^https?:/, (route) => route.abort());
  await page.goto(pageDataUrl());
  await page.waitForFunction(() => typeof window.updateAircraft === 'function');
  return { context, page, errors };
}
