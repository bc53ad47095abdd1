#!/usr/bin/env bash
# The benchmarks of `./lumivane bench [NAME] [OPTIONS...]`: what each one needs set up and built,
# and how it runs. Without a name, the published output's and the site parser's. The front
# script sets up the groups of Debian packages `bench.sh --groups NAME` names beyond the tests'
# (see APT_* in ./lumivane), then runs `bench.sh NAME OPTIONS...`, which builds through it.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
FRONT="$ROOT/lumivane"
BIN="$ROOT/build/native/bin"

if [ "${1:-}" = --groups ]; then
  case "${2:-}" in
    fit) echo bench ;;
  esac
  exit 0
fi

"$FRONT" build native lv_output_bench lv_site_bench
case "${1:-}" in
  output) shift; exec "$BIN/lv_output_bench" "$@" ;;
  # The parser in the process, then whole processes beside pugixml ([ROUNDS] [--wine] [--pages N]).
  site)
    shift
    "$FRONT" build
    "$BIN/lv_site_bench"
    exec "$ROOT/sitetree/bench/site_process_bench.sh" "$ROOT" "$@" ;;
  process) shift; "$FRONT" build; exec "$ROOT/output/bench/process_bench.sh" "$ROOT" "$@" ;;
  # The live preview ([--native] [--saves N]): a save to the reloaded page's first paint beside a
  # reload and a publish; with the Windows host also the sheet's OK to the paint, on a private
  # display and a fresh prefix of the tests of real windows' kind (a Wine desktop).
  preview)
    shift
    "$FRONT" build
    node "$ROOT/tools/bench_preview.mjs" "$@"
    if [ "${1:-}" != --native ]; then
      prefixes="$ROOT/build/windows/bench-wine"
      "$ROOT/tests/ui/ui_prefix.sh" setup "$prefixes"
      "$ROOT/tests/ui/with_display.sh" "$prefixes" "$ROOT/build/windows/bench-artifacts" \
        node "$ROOT/tools/bench_preview.mjs" --edit "$ROOT/build/windows/bin/lv_sheet_hand.exe" "$@"
      "$ROOT/tests/ui/ui_prefix.sh" remove "$prefixes"
    fi ;;
  # publish --fit-pictures beside vipsthumbnail and sharp, both hosts; the native build's lv_ssim
  # compares, Lighthouse loads the page.
  fit) shift; "$FRONT" build; exec node "$ROOT/tools/bench/fit_bench.mjs" "$@" ;;
  snapshot) shift; "$FRONT" build; exec node "$ROOT/tools/bench/snapshot_bench.mjs" "$@" ;;
  *) "$BIN/lv_output_bench" "$@"; "$BIN/lv_site_bench" "$@" ;;
esac
