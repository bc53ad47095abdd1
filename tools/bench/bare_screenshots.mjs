// What a user would write instead of `snapshot` (the yardstick of tools/bench/snapshot_bench.mjs):
// a bare Playwright script that opens a published page in headless Chromium at a window's size
// and takes a screenshot at each of N places, scrolling the window there first.
//
//   node tools/bench/bare_screenshots.mjs SITE_DIR N WxH OUTDIR

import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchChromium } from '../chromium.mjs';

const [site, count, size, out] = process.argv.slice(2);
const [width, height] = size.split('x').map(Number);
const browser = await launchChromium();
const page = await browser.newPage({ viewport: { width, height } });
await page.goto(pathToFileURL(path.join(site, 'index.html')).href, { waitUntil: 'load' });
for (let i = 0; i < Number(count); i++) {
  await page.evaluate((f) => window.scrollTo(0, f * document.documentElement.scrollHeight), i / Math.max(1, count - 1));
  await page.screenshot({ path: path.join(out, `bare-${i}.png`) });
}
await browser.close();
