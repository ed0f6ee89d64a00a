// Time to first render of the generated pages in Chromium (offline), not part of the test suite:
//   node bench-render.mjs [pages folder]   (default: pages made by reportgen from the fixture flights)
// Prints, per page, the first contentful paint and the load event in milliseconds (median of 5).
import { generate, launch, open } from './helpers.mjs';
import { readdirSync } from 'node:fs';
import path from 'node:path';

const dir = process.argv[2] || generate();
const browser = await launch();
for (const name of readdirSync(dir).filter((f) => f.endsWith('.html')).sort()) {
  const fcp = [], load = [];
  for (let i = 0; i < 5; i++) {
    const { page } = await open(browser, path.join(dir, name));
    const t = await page.evaluate(() => {
      const paint = performance.getEntriesByName('first-contentful-paint')[0];
      const nav = performance.getEntriesByType('navigation')[0];
      return { fcp: paint ? paint.startTime : NaN, load: nav.loadEventEnd };
    });
    fcp.push(t.fcp); load.push(t.load);
    await page.close();
  }
  const med = (a) => a.sort((x, y) => x - y)[2].toFixed(0);
  console.log(`${name.padEnd(60)} first paint ${med(fcp).padStart(5)} ms   load ${med(load).padStart(5)} ms`);
}
await browser.close();
