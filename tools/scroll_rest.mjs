// The published page's scroll library at rest, read inside the page (page.evaluate).
//
// Imported: await page.evaluate(waitForRest, TIMEOUT_MS);

// Resolves once the smooth scroll has come to rest: no transform of the page's scrolling elements
// has moved by as much as 0.005 px for 20 frames. The library eases towards its target without
// rounding, so the last hundredths of a pixel, which no one sees, could take hundreds of frames
// more on a slow display. Its mark of a scroll (has-scroll-scrolling on <html>) is no sign of
// rest: after a scroll by the keyboard alone it stays for good (4.0.6 ends a scroll only 100 ms
// past the start of the last wheel scroll, and there was none).
export function waitForRest(timeoutMs) {
  return new Promise((resolve, reject) => {
    const els = [...document.querySelectorAll('[data-scroll-container], [data-scroll]')];
    const snap = () => els.flatMap((el) => {
      const t = getComputedStyle(el).transform;
      return [...new DOMMatrixReadOnly(t === 'none' ? undefined : t).toFloat64Array()];
    });
    let last = snap();
    let still = 0;
    const end = performance.now() + timeoutMs;
    const tick = () => {
      const now = snap();
      still = now.some((value, i) => Math.abs(value - last[i]) >= 0.005) ? 0 : still + 1;
      last = now;
      if (still >= 20) return resolve();
      if (performance.now() > end) return reject(new Error('smooth scroll did not settle'));
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
}
