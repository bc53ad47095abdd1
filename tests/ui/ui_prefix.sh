#!/usr/bin/env bash
# The Wine prefix of the UI tests, made fresh for each test run and removed after it.
#   ui_prefix.sh create PREFIX | remove PREFIX
set -euo pipefail
action=$1 prefix=$2
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
case "$action" in
  create)
    rm -rf "$prefix"
    mkdir -p "$prefix"
    # No display while booting: quicker, and nothing of it needs one.
    env -u DISPLAY wineboot -i </dev/null >/dev/null 2>&1
    env -u DISPLAY wineserver -w
    [ -f "$prefix/system.reg" ] || { echo "ui_prefix: wineboot made no prefix at $prefix" >&2; exit 1; }
    # Every program inside one Wine desktop of the screen's size: Wine then draws the window
    # frames itself (there is no window manager) and destroys a top-level window at once,
    # where it otherwise waits two seconds for a window manager that never answers.
    env -u DISPLAY wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f </dev/null >/dev/null 2>&1
    env -u DISPLAY wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f </dev/null >/dev/null 2>&1
    env -u DISPLAY wineserver -k 2>/dev/null || true
    ;;
  remove)
    wineserver -k 2>/dev/null || true
    rm -rf "$prefix"
    ;;
  *) echo "usage: ui_prefix.sh create|remove PREFIX" >&2; exit 2 ;;
esac
