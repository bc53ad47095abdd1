// The browser tests' engine adapter for WebKit: WebKitGTK's own browser (MiniBrowser, of Debian's
// libwebkit2gtk-4.1-0) driven by its WebDriver server (webkit2gtk-driver) through the npm client
// selenium-webdriver, over classic WebDriver. Neither is ever downloaded: the driver is found on
// PATH (or named by WEBKIT_WEBDRIVER), the browser in WebKitGTK's library folder (or named by
// MINIBROWSER). What the engines' tests ask of every adapter is in tests/browser/engine_checks.mjs.
//
// WebKitGTK draws only on a display: the driver and its browsers run on DISPLAY, which the tests
// that use this adapter are given by tools/private_display.sh (a private Xvfb of 1280x1024, so
// that no window shows on a person's screen; see tests/browser/check_published.sh). The browser
// runs in its full-screen mode, which has no toolbar, so that its window is the page's viewport
// and can be as narrow as a phone's (with its toolbar the window is at least 447 px wide). Classic WebDriver cannot set the device pixel ratio, touch
// or a script to run before the page's own, and reports no console message.

import { promises as fs } from 'node:fs';
import path from 'node:path';
import { Builder, Key } from 'selenium-webdriver';
import remote from 'selenium-webdriver/remote/index.js';
import { findProgram } from '../../../tools/find_program.mjs';
import { within } from '../deadline.mjs';

const DRIVER_START_MS = 30000;
const SESSION_MS = 40000;
const KEYS = { ArrowDown: Key.ARROW_DOWN };

// The browser lies in WebKitGTK's folder under the multiarch library folder (x86_64-linux-gnu, ...).
async function libraryFolders() {
  const entries = await fs.readdir('/usr/lib', { withFileTypes: true });
  return entries.filter((e) => e.isDirectory()).map((e) => path.join('/usr/lib', e.name, 'webkit2gtk-4.1'));
}

// Runs FN (a function of one argument, which may return a promise) inside the page: classic
// WebDriver's asynchronous script, which ends when its last argument is called.
function evaluateIn(driver, fn, arg) {
  const script = `const done = arguments[arguments.length - 1];
    const arg = arguments[0];
    Promise.resolve().then(() => (${fn})(arg)).then((value) => done({ value }),
      (e) => done({ error: String(e && e.message || e) }));`;
  return driver.executeAsyncScript(script, arg).then((r) => {
    if (r && 'error' in r) throw new Error(r.error);
    return r?.value;
  });
}

export async function launch() {
  const driverProgram = await findProgram({ names: ['WebKitWebDriver'], variable: 'WEBKIT_WEBDRIVER' });
  const browserProgram = await findProgram({ names: ['MiniBrowser'], variable: 'MINIBROWSER', folders: await libraryFolders() });
  if (!process.env.DISPLAY) {
    throw new Error('WebKit draws only on a display: run the test through tools/private_display.sh 1280x1024');
  }
  let service;
  try {
    // The driver and its browsers say little that helps; with LV_WEBKIT_LOG set they say it here.
    const output = process.env.LV_WEBKIT_LOG ? 'inherit' : 'ignore';
    // A new session takes the place of one still starting: see session() below.
    service = new remote.DriverService.Builder(driverProgram).setLoopback(true).setStdio(['ignore', output, output])
      .addArguments('--replace-on-new-session').build();
    const server = await service.start(DRIVER_START_MS);
    const capabilities = {
      browserName: 'MiniBrowser',
      'webkitgtk:browserOptions': { binary: browserProgram, args: ['--automation', '--full-screen'] },
      timeouts: { pageLoad: 60000, script: 60000 },
    };
    // On a busy machine a browser once went away while its session started, and the driver went
    // on waiting for it: a session that has not started within SESSION_MS is asked for once more.
    const session = async () => {
      const start = () => new Builder().forBrowser('MiniBrowser').usingServer(server).withCapabilities(capabilities).build();
      return within(SESSION_MS, "WebKit's browser starting", start())
        .catch(() => within(SESSION_MS, "WebKit's browser starting again", start()));
    };
    const first = await session();
    const version = `WebKitGTK ${(await first.getCapabilities()).get('browserVersion')}`;
    await first.quit();
    return {
      version,
      async open(url, window) {
        const driver = await session();
        try {
          await driver.manage().window().setRect({ x: 0, y: 0, width: window.width, height: window.height });
          await driver.get(url);
        } catch (e) {
          await driver.quit();
          throw e;
        }
        return {
          evaluate: (fn, arg) => evaluateIn(driver, fn, arg),
          press: (key) => {
            if (!KEYS[key]) throw new Error(`no WebDriver key for ${key}`);
            return driver.actions().sendKeys(KEYS[key]).perform();
          },
          screenshot: async (file) => fs.writeFile(file, Buffer.from(await driver.takeScreenshot(), 'base64')),
          problems: () => [],
          close: () => driver.quit(),
        };
      },
      async close() {
        await service.kill();
      },
    };
  } catch (e) {
    await service?.kill();
    throw e;
  }
}
