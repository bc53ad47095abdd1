// The open page as the engines' tests use it, made from a page of the drivers of Chromium
// (playwright-core) and Firefox (puppeteer-core), which report what went wrong under the same
// event names and shapes: uncaught errors, console errors, requests that failed or were answered
// with an error status. WebKitGTK's WebDriver reports none of it; the page's own recorder
// (engine_checks.mjs) is what sees them there.
//
// Imported: return openDrivenPage(page, url, () => context.close());

function watchProblems(page) {
  const problems = [];
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push(`console error: ${m.text()}`);
  });
  page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()} (${r.failure()?.errorText})`));
  page.on('response', (r) => {
    if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`);
  });
  return problems;
}

// Watches the page from before it loads url, so that nothing the load reports is missed.
export async function openDrivenPage(page, url, close) {
  const problems = watchProblems(page);
  await page.goto(url, { waitUntil: 'load' });
  return {
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    press: (key) => page.keyboard.press(key),
    screenshot: (file) => page.screenshot({ path: file }),
    problems: () => [...problems],
    close,
  };
}
