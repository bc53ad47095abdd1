// The browser tests' engine adapter for Firefox: Debian's Firefox ESR, headless, driven by
// puppeteer-core over WebDriver BiDi, found on PATH (or named by FIREFOX) and never downloaded.
// What the engines' tests ask of every adapter is in tests/browser/engine_checks.mjs.

import puppeteer from 'puppeteer-core';
import { findProgram } from '../../../tools/find_program.mjs';
import { watchProblems } from './problems.mjs';

export async function launch() {
  // puppeteer gives the browser a fresh profile of its own and removes it on close.
  const browser = await puppeteer.launch({
    browser: 'firefox', protocol: 'webDriverBiDi', headless: true,
    executablePath: await findProgram({ names: ['firefox-esr', 'firefox'], variable: 'FIREFOX' }),
  });
  return {
    version: (await browser.version()).replace(/^firefox\//, 'Firefox '),
    async open(url, window) {
      const page = await browser.newPage();
      const problems = watchProblems(page);
      await page.setViewport({ width: window.width, height: window.height, deviceScaleFactor: window.scale, hasTouch: window.mobile });
      await page.goto(url, { waitUntil: 'load' });
      return {
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        press: (key) => page.keyboard.press(key),
        screenshot: (file) => page.screenshot({ path: file }),
        problems: () => [...problems],
        close: () => page.close(),
      };
    },
    close: () => browser.close(),
  };
}
