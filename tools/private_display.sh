# A private X server for windows no one needs to see: Xvfb on a display number it picks itself
# (-displayfd), so that runs side by side never meet, stopped by the process id started here.
# Sourced by the front script's gallery verb and by the tests of real windows
# (tests/ui/with_display.sh); run as a command by the published pages' tests in WebKit, whose
# browser draws only on a display:
#
#   start_private_display NAME [WxH]    exports DISPLAY (a screen of 1024x768 unless WxH says);
#                                       on failure says "NAME: ..." and returns 1
#   stop_private_display
#   tools/private_display.sh WxH PROGRAM [ARGS...]
#                                       runs PROGRAM on a display of its own, stopped when it ends
PRIVATE_DISPLAY_PID=""

start_private_display() {
  local name=$1 size=${2:-1024x768} dir waited=0
  dir="$(mktemp -d)"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$dir/display" >"$dir/log" 2>&1 </dev/null &
  PRIVATE_DISPLAY_PID=$!
  # Xvfb writes its number once it takes connections: at once on an idle machine, seconds later
  # on a busy one. A server that has ended says why in its log.
  until [ -s "$dir/display" ]; do
    if ! kill -0 "$PRIVATE_DISPLAY_PID" 2>/dev/null || [ $waited -ge 1200 ]; then
      cat "$dir/log" >&2
      printf '%s: Xvfb did not start\n' "$name" >&2
      stop_private_display
      rm -rf "$dir"
      return 1
    fi
    sleep 0.05
    waited=$((waited + 1))
  done
  DISPLAY=":$(head -n1 "$dir/display")"
  export DISPLAY
  rm -rf "$dir"
}

stop_private_display() {
  [ -n "$PRIVATE_DISPLAY_PID" ] || return 0
  kill "$PRIVATE_DISPLAY_PID" 2>/dev/null || true
  wait "$PRIVATE_DISPLAY_PID" 2>/dev/null || true
  PRIVATE_DISPLAY_PID=""
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -uo pipefail
  [ $# -ge 2 ] && [[ $1 =~ ^[1-9][0-9]*x[1-9][0-9]*$ ]] || {
    echo "usage: private_display.sh WIDTHxHEIGHT PROGRAM [ARGS...]" >&2
    exit 2
  }
  size=$1
  shift
  start_private_display "${1##*/}" "$size" || exit 1
  trap stop_private_display EXIT
  trap 'exit 143' TERM INT
  "$@"
fi
