# The timing of whole processes that the shell benchmarks share, sourced by them:
#   pair NAME 'COMMAND A' 'COMMAND B'   ROUNDS rounds of A and B in turn (the order changing each
#                                      round), the ratio of their wall times into NAME.ratios and
#                                      both times, in microseconds, into NAME.times; prints the ratios
#   ratio_of NAME                      prints the median, lowest and highest of NAME.ratios
#   peak_kb COMMAND...                 the peak resident memory of the command, in KB
# The clock is read without starting a process (bash's EPOCHREALTIME, in microseconds): a `date`
# run inside each timed interval would add its own start to both sides of every ratio. ROUNDS is
# the caller's.

ratio_of() {
  python3 - "$1" <<'PY'
import statistics, sys
name = sys.argv[1]
r = [float(x) for x in open(name + ".ratios").read().split()]
print(f"  {name:<44} {statistics.median(r):6.2f}  (lowest {min(r):.2f}, highest {max(r):.2f}, {len(r)} rounds)")
PY
}

pair() {
  local name=$1 a=$2 b=$3 round t0 t1 t2
  : >"$name.ratios"
  : >"$name.times"
  eval "$a" >/dev/null 2>&1; eval "$b" >/dev/null 2>&1  # warm the caches once
  for ((round = 0; round < ROUNDS; ++round)); do
    if ((round % 2)); then
      t0=${EPOCHREALTIME/[.,]/}; eval "$b" >/dev/null 2>&1; t1=${EPOCHREALTIME/[.,]/}; eval "$a" >/dev/null 2>&1; t2=${EPOCHREALTIME/[.,]/}
      echo "$(( (t2 - t1) )) $(( (t1 - t0) ))" >>"$name.times"
    else
      t0=${EPOCHREALTIME/[.,]/}; eval "$a" >/dev/null 2>&1; t1=${EPOCHREALTIME/[.,]/}; eval "$b" >/dev/null 2>&1; t2=${EPOCHREALTIME/[.,]/}
      echo "$(( (t1 - t0) )) $(( (t2 - t1) ))" >>"$name.times"
    fi
    tail -1 "$name.times" | awk '{ printf "%.4f\n", $1 / $2 }' >>"$name.ratios"
  done
  ratio_of "$name"
}

peak_kb() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
