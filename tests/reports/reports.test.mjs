// The generated report pages in headless Chromium, offline: no script error, the figures the fixture
// flights imply, working replay and selection, and hostile texts shown as text only.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { readdirSync } from 'node:fs';
import { generate, launch, open } from './helpers.mjs';

let browser;
let out;
before(async () => {
  out = generate();
  browser = await launch();
});
after(async () => { await browser?.close(); });

const file = (name) => path.join(out, name);
const text = (page, sel) => page.locator(sel).first().innerText();

// Nothing injected: no foreign elements, no handlers, no dialog, only our three script elements.
async function assertClean(page, problems, dialogs) {
  assert.deepEqual(problems, []);
  assert.deepEqual(dialogs, []);
  const found = await page.evaluate(() => ({
    scripts: document.querySelectorAll('script:not([src])').length,
    img: document.querySelectorAll('img:not(.leaflet-tile)').length,
    handlers: [...document.querySelectorAll('*')].filter((e) => [...e.attributes].some((a) => a.name.startsWith('on'))).length,
  }));
  assert.deepEqual(found, { scripts: 3, img: 0, handlers: 0 });
}

test('every page loads offline without script errors or injected markup', async () => {
  const pages = readdirSync(out).filter((f) => f.endsWith('.html'));
  assert.equal(pages.length, 11);
  for (const name of pages) {
    const { page, problems, dialogs } = await open(browser, file(name));
    await assertClean(page, problems, dialogs);
    await page.close();
  }
});

test('flight report shows the figures of the telemetry', async () => {
  const { page } = await open(browser, file('20260310_090225_AFR1234_LFPG_EGLL_telemetry_report.html'));
  assert.equal(await text(page, 'h1.title'), 'LFPG → EGLL · AFR1234');
  assert.equal(await text(page, '#kpi-duration'), '02m 24s');
  assert.equal(await text(page, '#kpi-alt'), '35000 ft');
  assert.equal(await text(page, '#kpi-gs'), '450 kt');
  assert.equal(await text(page, '#kpi-vs'), '-1800 FPM');
  assert.equal(await text(page, '#kpi-g'), '1.18');
  assert.match(await text(page, '#check-1000'), /100\/100[\s\S]*TRAIN SORTI · VOLETS 3 · STABILISÉE/);
  const events = await page.locator('#events li').allInnerTexts();
  assert.deepEqual(events.map((e) => e.split(' · ')[0]), ['DÉCOLLAGE', 'APPROCHE', '1000 FT APPROCHE', '500 FT APPROCHE']);
  assert.equal(await page.locator('meta[http-equiv=refresh]').count(), 0);
  // The charts are drawn: some pixels differ from the background.
  const drawn = await page.evaluate(() => {
    const c = document.getElementById('chart-alt');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let n = 0; for (let i = 3; i < d.length; i += 4) if (d[i]) n++; return n;
  });
  assert.ok(drawn > 1000);
  // The flight with the gear still up at 1000 ft.
  const { page: gearUp } = await open(browser, file('20260402_164000_BAW7_EGLL_KJFK_telemetry_report.html'));
  assert.match(await text(gearUp, '#check-1000'), /75\/100[\s\S]*TRAIN NON SORTI · VOLETS 3 · À CORRIGER/);
  assert.equal(await gearUp.locator('#check-1000.warn').count(), 1);
  await page.close();
  await gearUp.close();
});

test('debrief replays without the map library', async () => {
  const { page } = await open(browser, file('20260310_090225_AFR1234_LFPG_EGLL_debrief.html'));
  assert.equal(await text(page, '#map-status'), 'Carte indisponible · replay toujours actif');
  assert.equal(await text(page, '#samples'), '145');
  assert.equal(await text(page, '#verdict'), 'TRÈS BON');
  assert.equal(await text(page, '#clock'), '00:00 / 02:24');
  assert.equal(await text(page, '#v-phase'), 'PARKING');
  const events = await page.locator('#events button').allInnerTexts();
  assert.deepEqual(events, ['APPROCHE · 01:59', '1000 FT · 02:14', '500 FT · 02:19', 'TOUCHER · 02:24']);
  await page.locator('#events button', { hasText: '1000 FT' }).click();
  assert.equal(await text(page, '#v-agl'), '1000 ft');
  assert.equal(await text(page, '#v-phase'), 'APPROACH');
  await page.click('#back');
  assert.equal(await text(page, '#clock'), '02:04 / 02:24');
  await page.click('button[data-speed="4"]');
  await page.click('#play');
  assert.equal(await text(page, '#play'), '❚❚ PAUSE');
  await page.waitForFunction(() => document.getElementById('play').textContent === '▶ LECTURE', null, { timeout: 5000 });
  assert.equal(await text(page, '#clock'), '02:24 / 02:24');
  await page.close();
});

test('comparison: selection, analysis and marks', async () => {
  const { page } = await open(browser, file('flight_comparison.html'));
  assert.equal(await text(page, '#count'), '4 vol(s) disponible(s)');
  assert.equal(await page.locator('#sel-a').inputValue(), '3');
  assert.equal(await page.locator('#sel-b').inputValue(), '2');
  // One flight compared with itself.
  await page.selectOption('#sel-a', '0');
  await page.selectOption('#sel-b', '0');
  assert.deepEqual(await page.locator('#analysis .t').allInnerTexts(), ['Identique', 'Identique', 'Niveau similaire']);
  assert.equal(await page.locator('#rows .win').count(), 0);
  // -250 against -400 ft/min.
  await page.selectOption('#sel-b', '1');
  assert.deepEqual(await page.locator('#analysis .t').allInnerTexts(),
    ['A gagne 22 point(s)', 'A est plus doux de 150 FPM', 'A est meilleur de 22 point(s)']);
  assert.equal(await text(page, '#card-b .sub'), 'BAW7 · Avion non renseigné · piste —');
  const distanceBars = await page.locator('#rows .crow').nth(4).locator('.bars div').evaluateAll((d) => d.map((e) => e.style.width));
  assert.equal(distanceBars.length, 2);
  await page.close();
});

test('statistics and world map figures', async () => {
  const { page } = await open(browser, file('pilot_advanced_stats.html'));
  const kpis = await page.locator('#kpis .value').allInnerTexts();
  assert.deepEqual(kpis, ['4', '10h03', '3642NM', '5', '5', '3', '-288FPM', '80/100']);
  assert.match(await text(page, '#top-airports li'), /LFPG/);
  assert.match(await text(page, '#fleet'), /<\/script><script>alert\(1\)<\/script><b>\$\{alert\(4\)\}<\/b> x 'q' "dq" & Co/);
  assert.match(await text(page, '#trend'), /Pas assez de recul/);
  const { page: map } = await open(browser, file('pilot_world_map.html'));
  assert.equal(await text(map, '#n-flights'), '4');
  assert.equal(await text(map, '#n-airports'), '5');
  assert.equal(await text(map, '#n-countries'), '5');
  assert.equal(await text(map, '#n-distance'), '3642 NM');
  assert.match(await text(map, '#map-status'), /Carte indisponible/);
  await page.close();
  await map.close();
});

test('hostile titles are shown as text', async () => {
  const { page, problems, dialogs } = await open(browser, file('20260520_123107__LFML_LFMN_telemetry_report.html'));
  assert.equal(await text(page, 'h1.title'), 'LFML → LFMN · ${alert(1)}`');
  assert.match(await text(page, '#timeline'), /<IMG SRC=X ONERROR=ALERT\(5\)>/);
  await assertClean(page, problems, dialogs);
  const { page: cmp } = await open(browser, file('flight_comparison.html'));
  await cmp.selectOption('#sel-a', '2');
  // Logbook texts reach the page without backticks, as they always have; everything else is literal.
  assert.equal(await text(cmp, '#card-a .sub'),
    '${alert(1)} · </script><script>alert(1)</script><b>${alert(4)}</b> x \'q\' "dq" & Co · piste 04R"><img src=x onerror=alert(3)>');
  assert.equal(await cmp.locator('img').count(), 0);
  await page.close();
  await cmp.close();
});
