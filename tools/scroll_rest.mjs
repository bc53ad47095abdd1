// The published page's scroll library at rest, read inside the page (page.evaluate).
//
// Imported: await page.evaluate(waitForRest, TIMEOUT_MS);

// Resolves once the smooth scroll has come to rest: the library no longer marks the page as
// scrolling and no transform has changed for 20 frames. A scroll by the keyboard alone stays
// marked for good (the library, 4.0.6, ends a scroll only 100 ms past the start of the last
// wheel scroll, and there was none), so a page still marked counts as at rest once no transform
// has changed for 120 frames.
export function waitForRest(timeoutMs) {
  return new Promise((resolve, reject) => {
    const els = [...document.querySelectorAll('[data-scroll-container], [data-scroll]')];
    const snap = () => els.map((el) => getComputedStyle(el).transform).join('|');
    let last = snap();
    let still = 0;
    const end = performance.now() + timeoutMs;
    const tick = () => {
      const now = snap();
      still = now === last ? still + 1 : 0;
      last = now;
      const marked = document.documentElement.classList.contains('has-scroll-scrolling');
      if (still >= (marked ? 120 : 20)) return resolve();
      if (performance.now() > end) return reject(new Error('smooth scroll did not settle'));
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
}
