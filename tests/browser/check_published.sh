#!/usr/bin/env bash
# The browser test against pages published by the stand-in host (the Windows build, under Wine):
# the demo (a vertical wall at 25 degrees) and a horizontal wall (orientation 1 at -15 degrees).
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
"${HOST[@]}" new "$T/horizontal.lvp" --from "$HORIZONTAL" >/dev/null
"${HOST[@]}" publish "$T/horizontal.lvp" "$T/horizontal" >/dev/null

node tests/browser/wall.test.mjs "$T/demo" --angle 25 --horizontal "$T/horizontal" --horizontal-angle -15 \
  --shots "$ROOT/build/browser-shots"
