#!/usr/bin/env bash
# The stages of `./lumivane test` side by side (tests/stages.sh), with small stages of its own:
# the output reads as the stages one after another would print it, whatever order they end in;
# the first stage in that order that fails gives the exit code, also when a later one failed
# first; the stages still running then are stopped with everything they started, and nothing
# else is waited for; at most LANES run at once, started in the order of STARTS.
. "$(dirname "$0")/prologue.sh" stages_test
. "$ROOT/tests/stages.sh"

# run NAME LANES: run_stages in a shell of its own, as a command of its own (in a condition errexit
# would be off for the stages); its output in $T/NAME.out, its exit code in rc.
run() {
  set +e
  (run_stages "$T/$1" "$2") >"$T/$1.out" 2>"$T/$1.err"
  rc=$?
  set -e
}

# Stages that end in the other order than they are shown, each writing on both streams.
slow() { echo "slow starts"; sleep 1; echo "slow on standard error" >&2; echo "slow ends"; }
fast() { echo "fast"; }
last() { sleep 0.3; echo "last"; }
STAGES=(slow fast last)
unset STARTS
run order 3
[ "$rc" = 0 ] || fail "passing stages gave exit code $rc: $(cat "$T/order.err")"
[ "$(cat "$T/order.out")" = "$(printf 'slow starts\nslow on standard error\nslow ends\nfast\nlast')" ] ||
  fail "the output is not in the stages' order: $(cat "$T/order.out")"

# The first failing stage in the order shown wins over one that failed earlier in time; a stage
# that fails stops at its first failing command.
early_pass() { sleep 0.5; echo "early"; }
late_fail() { sleep 1; echo "late fails"; false; echo "after the failing command"; }
quick_fail() { echo "quick fails"; exit 7; }
STAGES=(early_pass late_fail quick_fail)
run first 3
[ "$rc" = 1 ] || fail "the first failing stage in order should give 1, not $rc"
[ "$(cat "$T/first.out")" = "$(printf 'early\nlate fails')" ] ||
  fail "the output up to the first failure is not what it should be: $(cat "$T/first.out")"

# A failure stops the stages still running, and what they started (a child in the background).
failing() { sleep 0.3; exit 5; }
long() { sleep 60 & echo $! >"$T/child"; sleep 60; }
STAGES=(failing long)
started=$SECONDS
run stop 2
[ "$rc" = 5 ] || fail "the failing stage's exit code 5 became $rc"
[ $((SECONDS - started)) -lt 30 ] || fail "the run waited for the long stage instead of stopping it"
child=$(cat "$T/child")
for _ in $(seq 50); do kill -0 "$child" 2>/dev/null && sleep 0.1; done
! kill -0 "$child" 2>/dev/null || fail "a process the stopped stage started still runs ($child)"

# A process the caller keeps in the background (the runner's held Wine desktop) is not waited
# for.
quick() { echo "quick"; }
STAGES=(quick)
started=$SECONDS
set +e
(
  sleep 60 &
  echo $! >"$T/kept"
  run_stages "$T/kept-run" 1
) >"$T/kept.out" 2>&1
rc=$?
set -e
kill "$(cat "$T/kept")" 2>/dev/null || true
[ "$rc" = 0 ] && [ $((SECONDS - started)) -lt 30 ] || fail "run_stages waited for the caller's own process (exit code $rc)"

# At most LANES at once, started in the order of STARTS.
lane() { echo "start $1" >>"$T/lane-record"; sleep 0.3; echo "end $1" >>"$T/lane-record"; }
one() { lane one; }
two() { lane two; }
three() { lane three; }
STAGES=(one two three)
STARTS=(three one two)
run lanes 1
[ "$rc" = 0 ] || fail "the stages in one lane gave exit code $rc"
[ "$(cat "$T/lane-record")" = "$(printf 'start three\nend three\nstart one\nend one\nstart two\nend two')" ] ||
  fail "one lane did not run the stages one at a time in the order of STARTS: $(cat "$T/lane-record")"
echo "stages side by side: output in order, the first failure in order, stops, lanes"
