// The published page's scroll library at rest, read inside the page (page.evaluate).
//
// Imported: await page.evaluate(waitForRest, TIMEOUT_MS);

// Resolves at the first frame in which the page is at rest: no animation or transition of the
// page is running (the library's scroll bar fades out after a scroll), and no element the
// library moves has moved by as much as 0.005 px since the frame before, for one frame while the
// library no longer marks the page as scrolling, or for 20 frames in a row while it does.
//   - Without the mark (has-scroll-scrolling on <html>) the library has reached where it was
//     going and moved every element for that position in the same step: a page placed by a
//     script is at rest at the next frame, one scrolled by the wheel once the library has eased
//     out.
//   - After a scroll by the keyboard alone the mark stays for good (4.0.6 ends a scroll only
//     100 ms past the start of the last wheel scroll, and there was none), so stillness alone
//     decides. The library eases towards its target without rounding: the last hundredths of a
//     pixel, which no one sees, could take hundreds of frames more on a slow display.
export function waitForRest(timeoutMs) {
  return new Promise((resolve, reject) => {
    const els = [...document.querySelectorAll('[data-scroll-container], [data-scroll]')];
    const snap = () => els.flatMap((el) => {
      const t = getComputedStyle(el).transform;
      return [...new DOMMatrixReadOnly(t === 'none' ? undefined : t).toFloat64Array()];
    });
    const animating = () => document.getAnimations().some((a) => a.playState === 'running');
    let last = snap();
    let still = 0;
    const end = performance.now() + timeoutMs;
    const tick = () => {
      const now = snap();
      still = now.some((value, i) => Math.abs(value - last[i]) >= 0.005) ? 0 : still + 1;
      last = now;
      const needed = document.documentElement.classList.contains('has-scroll-scrolling') ? 20 : 1;
      if (still >= needed && !animating()) return resolve();
      if (performance.now() > end) return reject(new Error('smooth scroll did not settle'));
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
}
