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
    # The same fonts on every machine, as far as the tests look: Wine's own fonts (Debian puts
    # them where Wine does not load them from), which bring Tahoma as the message font, raster
    # fonts (MS Sans Serif, System, ...) and the TrueType symbol fonts Marlett, Symbol, Webdings
    # and Wingdings; and "Arial", which no free font is called, as Liberation Sans. The system's
    # own fonts are enumerated too and differ from machine to machine.
    wine_fonts=/usr/share/wine/fonts
    [ -f "$wine_fonts/tahoma.ttf" ] || { echo "ui_prefix: no Wine fonts in $wine_fonts (Debian package fonts-wine)" >&2; exit 1; }
    [ -n "$(fc-list 'Liberation Sans' family)" ] || { echo "ui_prefix: no Liberation Sans (Debian package fonts-liberation)" >&2; exit 1; }
    cp "$wine_fonts"/* "$prefix/drive_c/windows/Fonts/"
    env -u DISPLAY wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /d 'Liberation Sans' /f </dev/null >/dev/null 2>&1
    env -u DISPLAY wineserver -k 2>/dev/null || true
    ;;
  remove)
    wineserver -k 2>/dev/null || true
    rm -rf "$prefix"
    ;;
  *) echo "usage: ui_prefix.sh create|remove PREFIX" >&2; exit 2 ;;
esac
