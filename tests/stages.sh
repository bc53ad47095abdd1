# Stages side by side, read as if they ran one after another; sourced by tests/run_tests.sh.
#
#   STAGES=(NAME...)   functions, in the order their output is shown
#   STARTS=(NAME...)   the same names in the order they start (the longest first); STAGES if unset
#   run_stages FOLDER LANES
#
# Every stage runs in a process group of its own, at most LANES at once, its output (both
# streams) going to FOLDER/NAME.log. What the stages print is shown on standard output in the
# order of STAGES: the stage whose turn it is as it writes, each later one whole once those
# before it are shown. The first stage in that order that fails ends the run: the stages still
# running are stopped, with everything they started, and run_stages returns that stage's exit
# code (0 when every stage passed). A stage is a function whose first failing command ends it
# with its exit code (errexit), so run_stages must be called as a command of its own: in a
# condition (`if`, `||`) errexit is off for everything it runs. Ctrl+C or a TERM stops every
# stage too.

declare -A STAGE_PID=()

# start_stage FOLDER NAME
start_stage() {
  local folder=$1 name=$2
  # A process group of its own: job control, on only while the stage starts, since on it would
  # also report a stopped stage on standard error. The exit code is written once all the output
  # is, and whole (written aside, then moved).
  set -m
  (
    set +e
    (set -e; "$name")
    echo $? >"$folder/$name.rc.part"
    mv "$folder/$name.rc.part" "$folder/$name.rc"
  ) </dev/null >"$folder/$name.log" 2>&1 &
  STAGE_PID[$name]=$!
  set +m
}

# stop_stages FOLDER: every stage still running, with all it started (its process group).
stop_stages() {
  local folder=$1 name
  for name in "${!STAGE_PID[@]}"; do
    [ -e "$folder/$name.rc" ] || kill -TERM -- "-${STAGE_PID[$name]}" 2>/dev/null || true
  done
  wait "${STAGE_PID[@]}" 2>/dev/null || true
}

run_stages() {
  local folder=$1 lanes=$2 name size rc over started=0 running=0 shown=0 offset=0
  local starts=("${STARTS[@]:-${STAGES[@]}}")
  local -A ended=()
  rm -rf "$folder"
  mkdir -p "$folder"
  trap "stop_stages '$folder'; exit 130" INT
  trap "stop_stages '$folder'; exit 143" TERM
  while :; do
    while [ $started -lt ${#starts[@]} ] && [ $running -lt "$lanes" ]; do
      start_stage "$folder" "${starts[$started]}"
      started=$((started + 1)) running=$((running + 1))
    done
    for name in "${!STAGE_PID[@]}"; do
      if [ -z "${ended[$name]:-}" ] && [ -e "$folder/$name.rc" ]; then ended[$name]=1 running=$((running - 1)); fi
    done
    # The stage whose turn it is: what it wrote since the last look, and once it has ended (its
    # exit code is there only after its last output), the rest.
    name=${STAGES[$shown]}
    if [ -n "${STAGE_PID[$name]:-}" ]; then
      over=${ended[$name]:-}
      size=$(stat -c %s "$folder/$name.log")
      if [ "$size" -gt "$offset" ]; then
        tail -c +$((offset + 1)) "$folder/$name.log" | head -c $((size - offset))
        offset=$size
      fi
      if [ -n "$over" ]; then
        rc=$(cat "$folder/$name.rc")
        if [ "$rc" != 0 ] || [ $((shown + 1)) = ${#STAGES[@]} ]; then
          stop_stages "$folder"
          trap - INT TERM
          return "$rc"
        fi
        shown=$((shown + 1)) offset=0
        continue
      fi
    fi
    sleep 0.2
  done
}
