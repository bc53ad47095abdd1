// A step of a browser test with a deadline: a browser that has died or no longer answers its
// driver fails the step, saying which, instead of holding up the run.
//
// Imported: const value = await within(MS, 'what the step does', promise);

export function within(ms, what, promise) {
  let timer;
  const late = new Promise((resolve, reject) => {
    timer = setTimeout(() => reject(new Error(`${what}: no answer within ${ms / 1000} s`)), ms);
  });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}
