#!/usr/bin/env bash
# Runs one Windows test program on a display of its own: a private Xvfb
# (tools/private_display.sh), the Wine prefix of the test's slot with a Wine server of its own,
# and LV_UI_ARTIFACTS pointing at the folder for the program's screenshots. The Wine server is
# stopped with `wineserver -k`, which serves only this prefix. The artifacts folder is emptied
# first; a test that fails saves the whole screen there as <suite>.<test>-failure.png
# (tests/ui/window_test.cpp).
#
# Tests run side by side in slots: CTest gives each one a slot of the resource ui_slots (see
# tests/ui/CMakeLists.txt) and tells it which in CTEST_RESOURCE_GROUP_0_UI_SLOTS. Each slot has
# a prefix of its own below ROOT, a copy of the UI tests' template made at the slot's first test
# of a run (ui_prefix.sh). Without slots (CTest run without a resource spec file) every test
# takes slot 0, one after another.
#
# With LV_UI_LOGPIXELS set, the program runs at that pixel density: the DWORD LogPixels under
# HKCU\Control Panel\Desktop, which Wine reads when a process starts, is set before it and put
# back as it was (or removed) after it.
#
#   with_display.sh ROOT ARTIFACTS PROGRAM [ARGS...]
#
# A PROGRAM that is not a Windows program (.exe) runs as it is, with the same display, prefix
# and artifacts folder: a test from outside that runs Windows programs itself.
set -uo pipefail
root=$1 artifacts=$2
shift 2
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
[ -d "$root" ] || { echo "with_display: no folder of UI test prefixes at $root (run the ui_prefix_setup test first)" >&2; exit 1; }
# CTest gives a slot to one test at a time; without slots, runs take turns in slot 0.
if [[ ${CTEST_RESOURCE_GROUP_0_UI_SLOTS:-} =~ ^id:([a-z0-9_]+), ]]; then
  slot=${BASH_REMATCH[1]}
else
  slot=0
  exec 9>>"$root/slot-0.lock"
  flock 9
fi
prefix="$root/slot-$slot"
bash "$here/ui_prefix.sh" slot "$root" "$prefix" || exit 1
rm -rf "$artifacts"
mkdir -p "$artifacts"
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
. "$here/../../tools/private_display.sh"
cleanup() {
  restore_logpixels
  WINEPREFIX="$prefix" wineserver -k 2>/dev/null
  stop_private_display
}
trap cleanup EXIT
trap 'exit 143' TERM INT  # so that a timeout still stops Xvfb and the server

start_private_display with_display || exit 1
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
