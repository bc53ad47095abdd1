#!/usr/bin/env bash
# Runs one Windows test program on a display of its own: a new Xvfb on a free display number
# (Xvfb picks it: -displayfd), the UI tests' fresh Wine prefix with a Wine server of its own,
# and LV_UI_ARTIFACTS pointing at the folder for the program's screenshots. Xvfb is stopped by
# the process id started here, the Wine server with `wineserver -k`, which serves only this
# prefix. The artifacts folder is emptied first; a test that fails saves the whole screen there
# as <suite>.<test>-failure.png (tests/ui/window_test.cpp).
#
# With LV_UI_LOGPIXELS set, the program runs at that pixel density: the DWORD LogPixels under
# HKCU\Control Panel\Desktop, which Wine reads when a process starts, is set before it and put
# back as it was (or removed) after it.
#
#   with_display.sh PREFIX ARTIFACTS PROGRAM [ARGS...]
#
# A PROGRAM that is not a Windows program (.exe) runs as it is, with the same display, prefix
# and artifacts folder: a test from outside that runs Windows programs itself.
set -uo pipefail
prefix=$1 artifacts=$2
shift 2
[ -f "$prefix/system.reg" ] || { echo "with_display: no Wine prefix at $prefix (run the ui_prefix_setup test first)" >&2; exit 1; }
rm -rf "$artifacts"
mkdir -p "$artifacts"
tmp=$(mktemp -d)
xvfb_pid=
desktop_key='HKCU\Control Panel\Desktop'
logpixels_set= logpixels_before=
restore_logpixels() {
  [ -n "$logpixels_set" ] || return 0
  if [ -n "$logpixels_before" ]; then
    wine reg add "$desktop_key" /v LogPixels /t REG_DWORD /d "$logpixels_before" /f </dev/null >/dev/null 2>&1
  else
    wine reg delete "$desktop_key" /v LogPixels /f </dev/null >/dev/null 2>&1
  fi
}
cleanup() {
  restore_logpixels
  WINEPREFIX="$prefix" wineserver -k 2>/dev/null
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 143' TERM INT  # so that a timeout still stops Xvfb and the server

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 200); do
  [ -s "$tmp/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { cat "$tmp/xvfb.log" >&2; echo "with_display: Xvfb did not start" >&2; exit 1; }
  sleep 0.05
done
[ -s "$tmp/display" ] || { echo "with_display: Xvfb gave no display number" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$tmp/display")"
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export LV_UI_ARTIFACTS="$artifacts" LV_UI_DISPLAY=1

# Start this prefix's server and its background services detached, so that none of them keeps
# CTest's output pipes open.
setsid wineserver -p </dev/null >/dev/null 2>&1 &
setsid wine cmd /c exit </dev/null >/dev/null 2>&1

if [ -n "${LV_UI_LOGPIXELS:-}" ]; then
  # reg query prints the value in hexadecimal (0x60); reg add takes it back in decimal.
  before=$(wine reg query "$desktop_key" /v LogPixels </dev/null 2>/dev/null | tr -d '\r' | awk '$1 == "LogPixels" {print $3}')
  [ -n "$before" ] && logpixels_before=$((before))
  logpixels_set=1
  wine reg add "$desktop_key" /v LogPixels /t REG_DWORD /d "$LV_UI_LOGPIXELS" /f </dev/null >/dev/null 2>&1 ||
    { echo "with_display: could not set LogPixels to $LV_UI_LOGPIXELS" >&2; exit 1; }
fi

case $1 in
  *.exe) wine "$@" ;;
  *) "$@" ;;
esac
