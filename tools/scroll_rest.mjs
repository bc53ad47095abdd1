// The published page's scroll library at rest, read inside the page (page.evaluate).
//
// Imported: await page.evaluate(waitForRest, TIMEOUT_MS);

// Resolves at the first frame in which the page is at rest: the library no longer marks it as
// scrolling (it does until its position has reached where it is going, and then moves every
// element for that position in the same step), no animation or transition of the page is
// running (the library's scroll bar fades out after a scroll), and every element the library
// moves stands where it stood at the frame before. A page placed at rest by a script is at rest
// at the next frame; one scrolled by the wheel once the library has eased out.
export function waitForRest(timeoutMs) {
  return new Promise((resolve, reject) => {
    const els = [...document.querySelectorAll('[data-scroll-container], [data-scroll]')];
    const transforms = () => els.map((el) => getComputedStyle(el).transform).join('|');
    const moving = () => document.documentElement.classList.contains('has-scroll-scrolling') ||
      document.getAnimations().some((a) => a.playState === 'running');
    let last = transforms();
    const end = performance.now() + timeoutMs;
    const tick = () => {
      const now = transforms();
      if (!moving() && now === last) return resolve();
      last = now;
      if (performance.now() > end) return reject(new Error('smooth scroll did not settle'));
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
}
