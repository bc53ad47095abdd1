#!/usr/bin/env bash
# End to end through both stand-in hosts: the Windows host under Wine and the native host must
# print the same bytes and write the same project files, and a project shown and rebuilt from
# what show printed must be byte-identical. Run by ./lumivane test (Wine already started).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
WIN=(wine "$ROOT/build/windows/bin/lumivane.exe")
NAT=("$ROOT/build/native/bin/lumivane")
cd "$ROOT"
T="$(mktemp -d "$ROOT/build/hosts-agree.XXXXXX")"
trap 'rm -rf "$T"' EXIT
fail() { echo "hosts_agree: $*" >&2; exit 1; }

same() {  # same NAME ARGS...: both hosts, same stdout and exit code
  local name=$1; shift
  local wrc=0 nrc=0
  "${WIN[@]}" "$@" >"$T/$name.win" 2>"$T/$name.win.err" || wrc=$?
  "${NAT[@]}" "$@" >"$T/$name.nat" 2>"$T/$name.nat.err" || nrc=$?
  [ $wrc = $nrc ] || fail "$name: exit codes differ (Windows $wrc, native $nrc)"
  cmp -s "$T/$name.win" "$T/$name.nat" || { diff "$T/$name.win" "$T/$name.nat" >&2 || true; fail "$name: outputs differ"; }
  cmp -s "$T/$name.win.err" "$T/$name.nat.err" || fail "$name: error texts differ"
  return $wrc
}

same info info
grep -q '"toolbarText": "Lumivane"' "$T/info.win" || fail "info: no display name"
grep -q '"descriptionCount": 56' "$T/info.win" || fail "info: wrong description count"

LONG=$(printf 'x%.0s' $(seq 1 300))
SETTINGS='{"m_strTitle":"Grüße 🌊 — title","m_strSubtitle":"'"$LONG"'","m_nRows":99,"m_crBackground":4278190080,
 "m_arrSlides":["a.png","b.png|l","c.png|l|_top","d|1|2|3","e|1|2|3|4","f|1|2|3|4|5","g|1|2|3|4|5|6"],
 "m_mapBreakpoints":{"768":"24|18|50vh|10px|200px|150px","1024":"32|24|60vh|10px|200px|150px","A":"1|1||||"}}'
for build in win nat; do
  if [ $build = win ]; then H=("${WIN[@]}"); else H=("${NAT[@]}"); fi
  "${H[@]}" new "$T/default.$build.lvp"
  "${H[@]}" new "$T/custom.$build.lvp" --from "$SETTINGS"
  for p in default custom; do
    "${H[@]}" show "$T/$p.$build.lvp" >"$T/$p.$build.json"
    "${H[@]}" new "$T/$p.$build.rebuilt.lvp" --from "$T/$p.$build.json"
    cmp -s "$T/$p.$build.lvp" "$T/$p.$build.rebuilt.lvp" || fail "$p ($build): show and rebuild changed the bytes"
  done
done
cmp -s "$T/default.win.lvp" "$T/default.nat.lvp" || fail "default projects differ between the builds"
cmp -s "$T/custom.win.lvp" "$T/custom.nat.lvp" || fail "custom projects differ between the builds"
same show-custom show "$T/custom.win.lvp"
grep -q '"Grüße 🌊 — title"' "$T/show-custom.win" || fail "non-ASCII title lost"

# Damaged files: a clear one-line error naming the file, exit 1, the same in both builds.
head -c 57 "$T/custom.win.lvp" >"$T/cut.lvp"
printf '\x64\x00\x00\x00\x00\x00\x00\x00\x04\x00\x00\x00\x06\x00\x00\x00\xff\xfe\xff\xff\xff\xff\xff\xff\xff\x7f' >"$T/huge.lvp"
: >"$T/empty.lvp"
for bad in cut huge empty missing; do
  if same "bad-$bad" show "$T/$bad.lvp"; then fail "$bad: a damaged project loaded"; fi
  [ "$(wc -l <"$T/bad-$bad.win.err")" = 1 ] || fail "$bad: the error is not one line"
  grep -q "$bad.lvp" "$T/bad-$bad.win.err" || fail "$bad: the error does not name the file"
done
# Output operations: the same bytes from both hosts, CR LF kept and nothing added.
WALL='{"m_strTitle":"Grüße <b>wall</b>","m_strSubtitle":"sub","m_nRows":3,"m_nColumns":5,"m_nOrientation":1,
 "m_nAngle":0,"m_nBorderWidth":2,"m_crBackground":4278190080,"m_strImageWidth":"","m_strParallaxSpeeds":"",
 "m_arrSlides":["samples\\sample-1.png|file:///C:\\docs\\R.PDF|_blank","http://x.org/b.JPG","samples\\sample-2.png"],
 "m_mapBreakpoints":{"768":"24|18|50vh|10px|200px|150px","1024":"32|24|||200px|","-5":"8|8|1px|1px|1px|1px"}}'
"${NAT[@]}" new "$T/wall.lvp" --from "$WALL"
for what in html css head script resources fonts; do
  same "output-$what" output "$T/wall.lvp" $what
done
same output-bpcss output "$T/wall.lvp" bpcss --height 640 --breakpoint 768
same output-bpcss-unstored output "$T/wall.lvp" bpcss --height 640 --breakpoint 1
same output-loaded output "$T/wall.lvp" css --load-breakpoint 768
same output-context output "$T/wall.lvp" html --folders "PNG|Pics,pdf|docs" --shared "../shared/"
same output-no-folders output "$T/wall.lvp" head --folders ""
same output-default-css output "$T/default.win.lvp" css
[ "$(wc -l <"$T/output-default-css.win")" = 50 ] || fail "the default style sheet is not 50 lines"
[ "$(grep -c $'\r$' "$T/output-default-css.win")" = 50 ] || fail "the default style sheet has lines without CR LF"
[ "$(wc -l <"$T/output-script.win")" = 13 ] || fail "the start-up script is not 13 lines"
grep -q 'url(Pics/sample-1.png)' "$T/output-context.nat" && fail "sub-folders were not lowercased" || true
grep -q 'url(../shared/pics/sample-1.png)' "$T/output-context.nat" || fail "shared folder or sub-folder missing"
for bad in "nothing" "bpcss"; do
  if same "output-bad-$bad" output "$T/wall.lvp" $bad; then fail "output $bad succeeded"; fi
done

# Publishing: the same tree, byte for byte, from both hosts.
for build in win nat; do
  if [ $build = win ]; then H=("${WIN[@]}"); else H=("${NAT[@]}"); fi
  "${H[@]}" publish "$T/wall.lvp" "$T/pub.$build" --height 480 >/dev/null
  "${H[@]}" publish "$T/wall.lvp" "$T/Rooted.$build/OUT" --root "$T/Rooted.$build/pictures" >/dev/null
done
diff -r "$T/pub.win" "$T/pub.nat" >&2 || fail "published sites differ between the builds"
diff -r "$T/Rooted.win" "$T/Rooted.nat" >&2 || fail "sites published with a root folder differ between the builds"
[ "$(wc -c <"$T/pub.win/css/locomotive-scroll.min.css")" = 1367 ] || fail "published style sheet has the wrong size"
[ "$(wc -c <"$T/pub.win/js/locomotive-scroll.min.js")" = 46929 ] || fail "published script has the wrong size"
[ -f "$T/Rooted.win/pictures/images/sample-2.png" ] || fail "pictures did not go below the root folder"
grep -q '@media (max-width: 1024px)' "$T/pub.win/index.html" || fail "no media query for breakpoint 1024"
grep -q 'id="lumivane-1"' "$T/pub.win/index.html" || fail "the element id was not filled in"
if grep -q '\$ID\$\|\$HEIGHT\$' "$T/pub.win/index.html"; then fail "a placeholder was left in the page"; fi

# The site verb: one site text in UTF-8 (with and without its mark) and in UTF-16 (both byte
# orders, with the mark) gives one tree, the same in both builds.
python3 - "$T" <<'PY'
import sys
t = sys.argv[1]
text = ('<?xml version="1.0"?>\r\n<site lang="de">\r\n  <folder name="Produkte">\r\n'
        '    <page name="index" url="./produkte/index.html" />\r\n  </folder>\r\n'
        '  <page name="Grüße" url="./grüße.html">Start 🌊</page>\r\n</site>\r\n')
open(f"{t}/site.u8", "wb").write(text.encode("utf-8"))
open(f"{t}/site.u8bom", "wb").write(b"\xef\xbb\xbf" + text.encode("utf-8"))
open(f"{t}/site.u16le", "wb").write(b"\xff\xfe" + text.encode("utf-16-le"))
open(f"{t}/site.u16be", "wb").write(b"\xfe\xff" + text.encode("utf-16-be"))
open(f"{t}/site.odd", "wb").write(b"\xff\xfe<\x00s")
depth = 100000
open(f"{t}/site.deep", "wb").write(("<site>" + "<f>" * depth + '<page name="deep"/>').encode())
PY
for enc in u8 u8bom u16le u16be; do
  same "site-$enc" site "$T/site.$enc"
  cmp -s "$T/site-u8.win" "$T/site-$enc.win" || fail "site: the $enc text gives another tree"
done
python3 - "$T/site-u8.win" <<'PY' || fail "site: wrong tree"
import json, sys
def node(tag, attrs="", attributes=None, text="", children=()):
    return {"tag": tag, "attributeText": attrs, "attributes": attributes or {}, "text": text, "children": list(children)}
index = node("page", 'name="index" url="./produkte/index.html"', {"name": "index", "url": "./produkte/index.html"})
home = node("page", 'name="Grüße" url="./grüße.html"', {"name": "Grüße", "url": "./grüße.html"}, "Start 🌊")
expected = node("site", 'lang="de"', {"lang": "de"}, "", [node("folder", 'name="Produkte"', {"name": "Produkte"}, "", [index]), home])
got = json.load(open(sys.argv[1], encoding="utf-8"))
sys.exit(0 if got == expected else f"got {got}")
PY
same site-find site "$T/site.u16le" --find "GRÜßE"
grep -q '^{"tag":"page","attributeText":"name=\\"Grüße\\"' "$T/site-find.win" || fail "site --find: the page was not found"
same site-find-none site "$T/site.u8" --find site
grep -qx null "$T/site-find-none.win" || fail "site --find: a tag name was taken for a name"
same site-deep site "$T/site.deep" --find deep
[ "$(grep -o '"children"' "$T/site-deep.win" | wc -l)" = 1 ] || fail "site --find: the deep page is not a leaf"
same site-deep site "$T/site.deep"
[ "$(grep -o '"tag":"f"' "$T/site-deep.win" | wc -l)" = 100000 ] || fail "site: the deep tree lost levels"
if same site-odd site "$T/site.odd"; then fail "site: a UTF-16 text of an odd length was taken"; fi

echo "hosts agree"
