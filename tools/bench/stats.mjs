// The figures the project's benchmarks print of a run of rounds: the median and the spread.
//
// Imported: median(values), spread(values) -> { min, max }

export function median(values) {
  const s = [...values].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
}

export function spread(values) {
  return { min: Math.min(...values), max: Math.max(...values) };
}
