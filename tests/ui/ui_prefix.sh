#!/usr/bin/env bash
# The Wine prefixes of the UI tests, below ROOT (build/windows/ui-wine): a template, made once
# (about 12 s) and made again only when what makes it changes (this script, the Wine version),
# and one copy of it per slot the tests run in side by side, made fresh at the slot's first test
# of a run (a copy takes a second or two) and removed after the run.
#
#   ui_prefix.sh setup ROOT          the template, and no slot's copy of an earlier run
#   ui_prefix.sh slot ROOT PREFIX    PREFIX made a copy of the template, unless it is one already
#   ui_prefix.sh remove ROOT         the slots' copies (the template stays)
set -euo pipefail
action=$1 root=$2
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
template="$root/template"
recipe="$(
  cat "${BASH_SOURCE[0]}"
  wine --version
)"

# make_prefix PREFIX: a prefix whose programs run inside one Wine desktop and find known fonts.
make_prefix() {
  export WINEPREFIX=$1
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  # No display while booting: quicker, and nothing of it needs one.
  env -u DISPLAY wineboot -i </dev/null >/dev/null 2>&1
  env -u DISPLAY wineserver -w
  [ -f "$WINEPREFIX/system.reg" ] || { echo "ui_prefix: wineboot made no prefix at $WINEPREFIX" >&2; exit 1; }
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
  local wine_fonts=/usr/share/wine/fonts
  [ -f "$wine_fonts/tahoma.ttf" ] || { echo "ui_prefix: no Wine fonts in $wine_fonts (Debian package fonts-wine)" >&2; exit 1; }
  [ -n "$(fc-list 'Liberation Sans' family)" ] || { echo "ui_prefix: no Liberation Sans (Debian package fonts-liberation)" >&2; exit 1; }
  cp "$wine_fonts"/* "$WINEPREFIX/drive_c/windows/Fonts/"
  env -u DISPLAY wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /d 'Liberation Sans' /f </dev/null >/dev/null 2>&1
  # The registry is written to its files when the server ends; a copy must find it there.
  env -u DISPLAY wineserver -w
}

# The slots' copies and their locks; anything else but the template (an older layout, a copy
# cut short).
remove_copies() {
  local entry
  for entry in "$root"/* "$root"/.[!.]*; do
    [ -e "$entry" ] || continue
    case ${entry##*/} in template | template.recipe) continue ;; esac
    [ -f "$entry/system.reg" ] && WINEPREFIX=$entry wineserver -k 2>/dev/null || true
    rm -rf "$entry"
  done
}

case "$action" in
  setup)
    mkdir -p "$root"
    remove_copies
    if [ ! -f "$template/system.reg" ] || [ "$(cat "$root/template.recipe" 2>/dev/null)" != "$recipe" ]; then
      rm -rf "$template" "$root/template.recipe"
      # Made aside and moved in whole, so that a template cut short is never taken for one.
      make_prefix "$root/.template.new"
      mv "$root/.template.new" "$template"
      printf '%s\n' "$recipe" >"$root/template.recipe"
    fi
    ;;
  slot)
    prefix=$3
    [ -f "$prefix/system.reg" ] && exit 0
    [ -f "$template/system.reg" ] || { echo "ui_prefix: no template prefix at $template (run the ui_prefix_setup test first)" >&2; exit 1; }
    rm -rf "$prefix" "$prefix.new"
    # The system's libraries (nine tenths of the prefix's 600 MB) are only read, so the copies
    # share them with the template by hard links; the registry, which Wine writes to a new file
    # and renames, and everything else are copies of their own.
    mkdir -p "$prefix.new"
    tar -C "$template" --exclude=./drive_c/windows/system32 -cf - . | tar -C "$prefix.new" -xf -
    cp -al "$template/drive_c/windows/system32" "$prefix.new/drive_c/windows/"
    mv "$prefix.new" "$prefix"
    ;;
  remove)
    [ -d "$root" ] && remove_copies
    ;;
  *) echo "usage: ui_prefix.sh setup|slot|remove ROOT [PREFIX]" >&2; exit 2 ;;
esac
