// Screenshots of every generated page for a person to look at:
//   node screenshot.mjs OUT_DIR SHOT_DIR [width]
import { launch, open } from './helpers.mjs';
import { readdirSync, mkdirSync } from 'node:fs';
import path from 'node:path';

const [outDir, shotDir, width] = process.argv.slice(2);
mkdirSync(shotDir, { recursive: true });
const browser = await launch();
for (const f of readdirSync(outDir).filter((n) => n.endsWith('.html'))) {
  const { page, problems } = await open(browser, path.join(outDir, f), { width: Number(width || 1400), height: 1000 });
  await page.waitForTimeout(300);
  await page.screenshot({ path: path.join(shotDir, f.replace(/\.html$/, '.png')), fullPage: true });
  console.log(f, problems.length ? problems : 'ok');
  await page.close();
}
await browser.close();
