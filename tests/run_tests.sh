#!/usr/bin/env bash
# Every stage of `./lumivane test`, side by side (tests/stages.sh), and what each may use. The
# front script runs it once the three builds are built and the tests' Wine server runs
# (WINEPREFIX and LUMIVANE_WINEPREFIX name the tests' prefix, build/wine-test). The stages'
# outputs are shown in the order of STAGES and kept in build/test-run/STAGE.log; the first stage
# in that order that fails stops the others and gives the run its exit code.
#
# How much runs at once follows the processors this run may use (nproc, which honours taskset):
# the unit tests' CTest runs take all of them, at most half as many stages run at once as there
# are processors (at least two), and LUMIVANE_UI_SLOTS tests of real windows run at once, each on
# a display and in a Wine prefix of its own (by default half the processors, at least one).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"

say() { printf '%s\n' "$*" >&2; }

CORES=$(nproc)
SLOTS=${LUMIVANE_UI_SLOTS:-$((CORES / 2 > 1 ? CORES / 2 : 1))}
[[ $SLOTS =~ ^[1-9][0-9]{0,2}$ ]] || { say "lumivane: LUMIVANE_UI_SLOTS must be a number from 1 to 999, not \"$SLOTS\""; exit 2; }
LANES=$((CORES / 2 > 2 ? CORES / 2 : 2))
RUN="$ROOT/build/test-run"
# The front script's own test stops its prefix's Wine server on purpose: a prefix of its own.
FRONT_PREFIX="$ROOT/build/wine-test-front"

# --- the stages, in the order their output is shown -----------------------------------------
# Each prints its heading and runs; the first command that fails ends it with its exit code.
# Those that only add to the stage before them print no heading of their own.

native() {
  say "== native tests"
  ctest --preset native -j "$CORES"
}
windows() {
  say "== Windows tests (under Wine)"
  ctest --preset windows -LE ui -j "$CORES"
}
hosts() {
  say "== both hosts agree"
  tests/hosts_agree.sh
}
front() {
  say "== the front script: verbs from any folder, parallel runs, stopped runs"
  LUMIVANE_WINEPREFIX="$FRONT_PREFIX" tests/front_script_test.sh
  tests/stages_test.sh
}
serve() {
  say "== the preview server from outside, with either host publishing"
  node --test tests/serve_test.mjs
}
serve_native() { LUMIVANE_HOST=--native node --test tests/serve_test.mjs; }
preview() {
  say "== the live preview from outside, with either host publishing, in Chromium"
  node --test tests/preview_test.mjs
}
preview_native() { LUMIVANE_HOST=--native node --test tests/preview_test.mjs; }
browser() {
  say "== the published pages in Chromium, Firefox and WebKit"
  tests/browser/check_published.sh chromium
}
engines() { tests/browser/check_published.sh engines; }
engines_damaged() { tests/browser/check_published.sh damaged; }
snapshot() {
  say "== snapshot: pictures of the wall in Chromium, with either host"
  tests/snapshot_verb.sh
}
snapshot_native() { tests/snapshot_verb.sh --native; }
ui() {
  say "== Windows tests on real windows (Xvfb, a fresh Wine prefix; screenshots in build/windows/ui-artifacts)"
  # One slot per test at a time, each id a display and a prefix (tests/ui/with_display.sh).
  local spec="$RUN/ui-slots.json" ids="" i
  for ((i = 0; i < SLOTS; i++)); do ids+="${ids:+,}{\"id\":\"$i\"}"; done
  printf '{"version":{"major":1,"minor":0},"local":[{"ui_slots":[%s]}]}\n' "$ids" >"$spec"
  ctest --preset windows -L ui -j "$SLOTS" --resource-spec-file "$spec"
}
sanitizers() {
  say "== native tests under AddressSanitizer and UndefinedBehaviorSanitizer, leaks checked"
  ctest --preset asan -j "$CORES"
}
fuzz() {
  say "== fuzz targets, 20 seconds each (tools/fuzz.sh TARGET SECONDS runs them longer)"
  tools/fuzz.sh all 20
}
STAGES=(native windows hosts front serve serve_native preview preview_native browser engines engines_damaged
        snapshot snapshot_native ui sanitizers fuzz)
# The order they start in: the longest first, so that the run ends with them.
STARTS=(ui engines_damaged engines sanitizers preview browser front hosts serve serve_native preview_native windows
        native snapshot snapshot_native fuzz)

# --- running them ---------------------------------------------------------------------------

# The Wine servers the stages shared; a UI test stops its own.
stop_wine() {
  wineserver -k 2>/dev/null || true
  WINEPREFIX="$FRONT_PREFIX" wineserver -k 2>/dev/null || true
}
trap stop_wine EXIT
# One desktop for the tests' prefix, held for the whole run in a session of its own. Wine starts
# one for the first program that needs it, in that program's process group (which a test that
# stops a run's group stops too), and closes it a second after the last such program ends; with
# many programs starting at once on a busy machine, one of them then finds none and cannot make a
# window.
setsid wine explorer.exe /desktop </dev/null >/dev/null 2>&1 &
. tests/stages.sh
set +e
run_stages "$RUN" "$LANES"
rc=$?
set -e
[ $rc != 0 ] || say "All tests passed."
exit $rc
