#!/usr/bin/env bash
# The browser test against pages published by the stand-in host (the Windows build, under Wine):
# the demo (a vertical wall at 25 degrees), a horizontal wall (orientation 1 at -15 degrees) and a
# wall whose tiles are links.
# The demo and the horizontal wall are also checked in Firefox and WebKit (engines.test.mjs).
# Run by ./lumivane test with Wine started; screenshots land in build/browser-shots.
#
#   check_published.sh [chromium|engines|damaged]
#
# Without a part, every check. The parts run side by side: the Chromium tests (in
# build/browser-sites), and in folders of their own (build/browser-sites-PART), which hold only
# the demo and the horizontal wall, the three engines' checks and those checks on damaged copies
# of the demo.
. "$(dirname "$0")/../prologue.sh" check_published
cd "$ROOT"
PART=${1:-}
case $PART in ""|chromium|engines|damaged) ;; *) fail "usage: check_published.sh [chromium|engines|damaged]" ;; esac
HOST=(wine "$ROOT/build/windows/bin/lumivane.exe")
SITES="$ROOT/build/browser-sites"
case $PART in engines|damaged) SITES+="-$PART" ;; esac
rm -rf "$SITES"
mkdir -p "$SITES"

"${HOST[@]}" demo "$SITES/demo" >/dev/null
# Three of its pictures carry names that need escaping in the page: blanks, brackets, an
# apostrophe and a letter outside ASCII; they are named from the project's folder, as each part
# has its own.
PICS="$SITES/pictures"
mkdir -p "$PICS"
cp samples/sample-4.png "$PICS/my photo (1).png"
cp samples/sample-5.png "$PICS/o'neil.png"
cp samples/sample-6.png "$PICS/café.png"
HORIZONTAL='{"m_nOrientation":1,"m_nAngle":-15,"m_strTitle":"Horizontal","m_strSubtitle":"rows at -15 degrees",
 "m_strParallaxSpeeds":"2,-1,1,-2",
 "m_arrSlides":["samples\\sample-1.png","samples\\sample-2.png","samples\\sample-3.png",
                "pictures\\my photo (1).png","pictures\\o\u0027neil.png","pictures\\caf\u00e9.png"]}'
"${HOST[@]}" new "$SITES/horizontal.lvp" --from "$HORIZONTAL" >/dev/null
"${HOST[@]}" publish "$SITES/horizontal.lvp" "$SITES/horizontal" >/dev/null

# The demo, on a desktop's screen and on a phone's, and the horizontal wall in Chromium, Firefox and
# WebKit: the demo's breakpoint up to 480 px makes its title and subtitle fit the phone's 390 px.
# WebKit's browser draws on a display of its own, as large as the desktop's window.
ENGINES=(tools/private_display.sh 1280x1024 node)
engines() {
  "${ENGINES[@]}" tests/browser/engines.test.mjs --demo "$SITES/demo" --angle 25 --horizontal "$SITES/horizontal" \
    --horizontal-angle -15 --shots "$ROOT/build/browser-shots"
}
# The same checks on damaged copies of the demo, in each engine: each fault is found by its check.
damaged() { "${ENGINES[@]}" tests/browser/engines_damaged.test.mjs --demo "$SITES/demo" --shots "$ROOT/build/browser-shots"; }
case $PART in engines|damaged) "$PART"; exit ;; esac

# Pictures whose names hold characters of an address's syntax (%, #, ?, &), one given with
# forward slashes. Windows names cannot hold "?", so that one is published by the native host.
NAMES=("samples\\sample-1.png" "build\\browser-sites\\pictures\\photo #1.png"
       "build\\browser-sites\\pictures\\100%41.png" "build\\browser-sites\\pictures\\my%20photo.png"
       "build\\browser-sites\\pictures\\R&D.png" "build/browser-sites/pictures/sub dir/sunset one.png")
mkdir -p "$PICS/sub dir"
for name in "photo #1.png" "100%41.png" "my%20photo.png" "R&D.png" "q?.png" "sub dir/sunset one.png"; do
  cp samples/sample-3.png "$PICS/$name"
done
slides() { printf '%s\n' "$@" | python3 -c 'import json,sys; print(json.dumps({"m_arrSlides": sys.stdin.read().split("\n")[:-1]}))'; }
"${HOST[@]}" new "$SITES/names.lvp" --from "$(slides "${NAMES[@]}")"
"${HOST[@]}" publish "$SITES/names.lvp" "$SITES/names-windows" >/dev/null
build/native/bin/lumivane new "$SITES/names-native.lvp" --from "$(slides "${NAMES[@]}" "build/browser-sites/pictures/q?.png")"
build/native/bin/lumivane publish "$SITES/names-native.lvp" "$SITES/names-native" >/dev/null
# Horizontal walls of 1 to 12 rows with border width 0, at the default lengths (100vh, 20px) and
# at the horizontal orientation's preset lengths (50vw, 2vw).
ROWS=()
for rows in $(seq 1 12); do
  for lengths in default:100vh:20px preset:50vw:2vw; do
    IFS=: read -r name height spacing <<<"$lengths"
    "${HOST[@]}" new "$SITES/rows-$name-$rows.lvp" --from '{"m_nOrientation":1,"m_nAngle":0,"m_nBorderWidth":0,"m_nRows":'"$rows"',
      "m_mapBreakpoints":{"0":"48|36|'"$height|$spacing"'||"},"m_arrSlides":["samples\\sample-1.png","samples\\sample-2.png"]}'
    "${HOST[@]}" publish "$SITES/rows-$name-$rows.lvp" "$SITES/rows-$name-$rows" >/dev/null
    ROWS+=("$SITES/rows-$name-$rows")
  done
done
# A horizontal wall with plain lengths, and the same wall with a hostile value in every typed
# length, of the base sheet and of a breakpoint's.
lengths() {
  python3 - "$1" <<'PY'
import json, sys
v = sys.argv[1]
base, narrow = ("100vh|20px|300px|", "50vh|10px|200px|") if v == "plain" else ("|".join([v] * 4),) * 2
print(json.dumps({"m_nOrientation": 1, "m_nAngle": 0, "m_strTitle": "T", "m_arrSlides": ["samples\\sample-1.png", "samples\\sample-2.png"],
                  "m_mapBreakpoints": {"0": "48|36|" + base, "768": "24|18|" + narrow}}))
PY
}
LENGTHS=()
for value in plain '1px}body{background:red' 'calc(100vh - 20px' '1px/*' '20px\' "(')'"; do
  n=${#LENGTHS[@]}
  "${HOST[@]}" new "$SITES/lengths-$n.lvp" --from "$(lengths "$value")"
  "${HOST[@]}" publish "$SITES/lengths-$n.lvp" "$SITES/lengths-$n" >/dev/null
  LENGTHS+=("$SITES/lengths-$n")
done

# Every tile a link: web addresses, a page of the site and a local document.
LINKED='{"m_strTitle":"Linked","m_strSubtitle":"every tile a link",
 "m_arrSlides":["samples\\sample-1.png|https://example.com/gallery|_blank","samples\\sample-2.png|./contact.html|_self",
                "samples\\sample-3.png|https://example.com/a?b=1&c=2|_blank","samples\\sample-4.png|file://C:\\docs\\price list.pdf|_blank",
                "samples\\sample-5.png|https://example.com/|_blank","samples\\sample-6.png|https://example.com/|_blank"]}'
"${HOST[@]}" new "$SITES/linked.lvp" --from "$LINKED" >/dev/null
"${HOST[@]}" publish "$SITES/linked.lvp" "$SITES/linked" >/dev/null

# The title and subtitle at the bottom and in the middle of the wall's height.
for align in bottom middle; do
  "${HOST[@]}" new "$SITES/text-$align.lvp" --from '{"m_strTitle":"Title","m_strSubtitle":"Subtitle at the '$align'",
    "m_nVerticalAlign":"'$align'","m_nAngle":0,"m_arrSlides":["samples\\sample-1.png","samples\\sample-2.png"]}' >/dev/null
  "${HOST[@]}" publish "$SITES/text-$align.lvp" "$SITES/$align" >/dev/null
done

node tests/browser/wall.test.mjs "$SITES/demo" --angle 25 --horizontal "$SITES/horizontal" --horizontal-angle -15 \
  --linked "$SITES/linked" --shots "$ROOT/build/browser-shots"
node tests/browser/tiles.test.mjs --rows-fill "${ROWS[@]}" --pictures "$SITES/names-windows" "$SITES/names-native" \
  --rules-like "${LENGTHS[@]}" --shots "$ROOT/build/browser-shots"
[ "$PART" = chromium ] || { engines; damaged; }
node tests/browser/text_place.test.mjs --bottom "$SITES/bottom" --middle "$SITES/middle" --shots "$ROOT/build/browser-shots"
# The demo for a visitor who asked for less motion: the host's page leaves the wall still.
node tests/browser/reduced_motion.test.mjs "$SITES/demo"
