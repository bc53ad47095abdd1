#!/usr/bin/env bash
# The benchmarks of `./lumivane bench [NAME] [OPTIONS...]`: what each one builds through the
# front script, and how it runs. Without a name, the published output's and the site parser's.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
FRONT="$ROOT/lumivane"
BIN="$ROOT/build/native/bin"

"$FRONT" build native lv_output_bench lv_site_bench
case "${1:-}" in
  output) shift; exec "$BIN/lv_output_bench" "$@" ;;
  site) shift; exec "$BIN/lv_site_bench" "$@" ;;
  process) shift; "$FRONT" build; exec "$ROOT/output/bench/process_bench.sh" "$ROOT" "$@" ;;
  # The live preview, save to reloaded first paint, beside publish ([--native] [--saves N]).
  preview) shift; "$FRONT" build; exec node "$ROOT/tools/bench_preview.mjs" "$@" ;;
  # publish --fit-pictures in Chromium: the Windows host publishes, the native build's lv_ssim
  # compares.
  fit) shift; "$FRONT" build; exec node "$ROOT/tools/bench/fit_bench.mjs" "$@" ;;
  *) "$BIN/lv_output_bench" "$@"; "$BIN/lv_site_bench" "$@" ;;
esac
