#!/usr/bin/env bash
# The browser test against pages published by the stand-in host (the Windows build, under Wine):
# the demo (a vertical wall at 25 degrees), a horizontal wall (orientation 1 at -15 degrees) and a
# wall whose tiles are links.
# Run by ./lumivane test with Wine started; screenshots land in build/browser-shots.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$ROOT"
HOST=(wine "$ROOT/build/windows/bin/lumivane.exe")
T="$ROOT/build/browser-sites"
rm -rf "$T"
mkdir -p "$T"

"${HOST[@]}" demo "$T/demo" >/dev/null
# Three of its pictures carry names that need escaping in the page: blanks, brackets, an
# apostrophe and a letter outside ASCII.
PICS="$T/pictures"
mkdir -p "$PICS"
cp samples/sample-4.png "$PICS/my photo (1).png"
cp samples/sample-5.png "$PICS/o'neil.png"
cp samples/sample-6.png "$PICS/café.png"
HORIZONTAL='{"m_nOrientation":1,"m_nAngle":-15,"m_strTitle":"Horizontal","m_strSubtitle":"rows at -15 degrees",
 "m_strParallaxSpeeds":"2,-1,1,-2",
 "m_arrSlides":["samples\\sample-1.png","samples\\sample-2.png","samples\\sample-3.png",
                "build\\browser-sites\\pictures\\my photo (1).png","build\\browser-sites\\pictures\\o\u0027neil.png",
                "build\\browser-sites\\pictures\\caf\u00e9.png"]}'
"${HOST[@]}" new "$T/horizontal.lvp" --from "$HORIZONTAL"
"${HOST[@]}" publish "$T/horizontal.lvp" "$T/horizontal" >/dev/null

# Every tile a link: web addresses, a page of the site and a local document.
LINKED='{"m_strTitle":"Linked","m_strSubtitle":"every tile a link",
 "m_arrSlides":["samples\\sample-1.png|https://example.com/gallery|_blank","samples\\sample-2.png|./contact.html|_self",
                "samples\\sample-3.png|https://example.com/a?b=1&c=2|_blank","samples\\sample-4.png|file://C:\\docs\\price list.pdf|_blank",
                "samples\\sample-5.png|https://example.com/|_blank","samples\\sample-6.png|https://example.com/|_blank"]}'
"${HOST[@]}" new "$T/linked.lvp" --from "$LINKED"
"${HOST[@]}" publish "$T/linked.lvp" "$T/linked" >/dev/null

node tests/browser/wall.test.mjs "$T/demo" --angle 25 --horizontal "$T/horizontal" --horizontal-angle -15 \
  --linked "$T/linked" --shots "$ROOT/build/browser-shots"
# The demo on a phone: its breakpoint up to 480 px makes the title and subtitle fit.
node tests/browser/phone_fit.test.mjs "$T/demo"
