#!/usr/bin/env bash
# Runs fuzz targets of the sanitizer build (preset asan) from their committed seed corpora.
#
#   tools/fuzz.sh TARGET SECONDS [LIBFUZZER OPTIONS...]
#
# TARGET is site, record, slides, or all (the three side by side). New inputs that reach new code
# go to build/asan/fuzz/TARGET/corpus, so the committed seeds stay as they are and a later run
# goes on from where the last one stopped; a crash, a leak or a slow input is written to
# build/asan/fuzz/TARGET/ and the run fails. Prints one line per target: time, executions,
# coverage.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
TARGETS=(site record slides)

usage() { sed -n '4,6p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
[ $# -ge 2 ] || usage
target=$1 seconds=$2
shift 2
case "$target" in
  all) chosen=("${TARGETS[@]}") ;;
  site|record|slides) chosen=("$target") ;;
  *) usage ;;
esac

if [ ! -f build/asan/build.ninja ]; then cmake --preset asan >/dev/null; fi
cmake --build --preset asan --target "${chosen[@]/#/lv_fuzz_}" >/dev/null

run_one() {
  local t=$1 work="build/asan/fuzz/$1"
  shift
  mkdir -p "$work/corpus"
  local dict=()
  [ -f "tests/fuzz/$t.dict" ] && dict=("-dict=tests/fuzz/$t.dict")
  # A second per input is far beyond any linear parse of a fuzzing-sized input.
  ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "build/asan/bin/lv_fuzz_$t" -max_total_time="$seconds" -timeout=1 -print_final_stats=1 \
      -artifact_prefix="$work/" "${dict[@]}" "$@" "$work/corpus" "tests/fuzz/corpus/$t" >"$work/log" 2>&1
}

summary() {
  local t=$1 log="build/asan/fuzz/$1/log"
  local runs cov ft time
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  time=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  printf 'fuzz %-7s %4s s  %10s executions  cov %s  ft %s\n' "$t" "${time:-?}" "${runs:-?}" "${cov:-?}" "${ft:-?}"
}

pids=()
for t in "${chosen[@]}"; do
  run_one "$t" "$@" &
  pids+=($!)
done
failed=0
for i in "${!chosen[@]}"; do
  t=${chosen[$i]}
  if wait "${pids[$i]}"; then
    summary "$t"
  else
    failed=1
    echo "fuzz $t: a finding; see build/asan/fuzz/$t/log" >&2
    grep -E '^(==[0-9]+==ERROR|SUMMARY|[a-z]+ fuzz:)|artifact_prefix|Test unit written' "build/asan/fuzz/$t/log" >&2 || tail -20 "build/asan/fuzz/$t/log" >&2
  fi
done
exit $failed
