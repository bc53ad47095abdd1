// The browser tests' engine adapter for Chromium: Debian's Chromium, headless, driven by
// playwright-core over its DevTools protocol (tools/chromium.mjs). What the engines' tests ask of
// every adapter is in tests/browser/engine_checks.mjs.

import { launchChromium } from '../../../tools/chromium.mjs';
import { watchProblems } from './problems.mjs';

export async function launch() {
  const browser = await launchChromium();
  return {
    version: `Chromium ${browser.version()}`,
    async open(url, window) {
      const context = await browser.newContext({
        viewport: { width: window.width, height: window.height }, deviceScaleFactor: window.scale,
        isMobile: window.mobile, hasTouch: window.mobile,
      });
      const page = await context.newPage();
      const problems = watchProblems(page);
      await page.goto(url, { waitUntil: 'load' });
      return {
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        press: (key) => page.keyboard.press(key),
        screenshot: (file) => page.screenshot({ path: file }),
        problems: () => [...problems],
        close: () => context.close(),
      };
    },
    close: () => browser.close(),
  };
}
