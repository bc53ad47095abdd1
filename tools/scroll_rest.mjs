// The published page's scroll library at rest, read inside the page (page.evaluate).
//
// Imported: await page.evaluate(waitForRest, TIMEOUT_MS);

// Resolves once the smooth scroll has come to rest: the library no longer
// marks the page as scrolling and no transform has changed for 20 frames.
export function waitForRest(timeoutMs) {
  return new Promise((resolve, reject) => {
    const els = [...document.querySelectorAll('[data-scroll-container], [data-scroll]')];
    const snap = () => els.map((el) => getComputedStyle(el).transform).join('|');
    let last = snap();
    let still = 0;
    const end = performance.now() + timeoutMs;
    const tick = () => {
      const now = snap();
      const busy = document.documentElement.classList.contains('has-scroll-scrolling');
      still = now === last && !busy ? still + 1 : 0;
      last = now;
      if (still >= 20) return resolve();
      if (performance.now() > end) return reject(new Error('smooth scroll did not settle'));
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
}
