// What the drivers of Chromium (playwright-core) and Firefox (puppeteer-core) both report of an
// open page, under the same event names and shapes: uncaught errors, console errors, requests
// that failed or were answered with an error status. WebKitGTK's WebDriver reports none of it;
// the page's own recorder (engine_checks.mjs) is what sees them there.
//
// Imported: const problems = watchProblems(page);   (an array that fills as they happen)

export function watchProblems(page) {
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
