#!/usr/bin/env bash
# End to end through both stand-in hosts: the Windows host under Wine and the native host must
# print the same bytes and write the same project files, and a project shown and rebuilt from
# what show printed must be byte-identical. Run by ./lumivane test (Wine already started).
. "$(dirname "$0")/prologue.sh" hosts_agree
WIN=(wine "$ROOT/build/windows/bin/lumivane.exe")
NAT=("$ROOT/build/native/bin/lumivane")
cd "$ROOT"

same() {  # same NAME ARGS...: both hosts, same stdout and exit code
  local name=$1; shift
  local wrc=0 nrc=0
  "${WIN[@]}" "$@" >"$T/$name.win" 2>"$T/$name.win.err" || wrc=$?
  "${NAT[@]}" "$@" >"$T/$name.nat" 2>"$T/$name.nat.err" || nrc=$?
  [ $wrc = $nrc ] || fail "$name: exit codes differ (Windows $wrc, native $nrc)"
  cmp -s "$T/$name.win" "$T/$name.nat" || { diff "$T/$name.win" "$T/$name.nat" >&2 || true; fail "$name: outputs differ"; }
  cmp -s "$T/$name.win.err" "$T/$name.nat.err" || { diff "$T/$name.win.err" "$T/$name.nat.err" >&2 || true; fail "$name: error texts differ"; }
  return $wrc
}

same info info
grep -q '"toolbarText": "Lumivane"' "$T/info.win" || fail "info: no display name"
grep -q '"descriptionCount": 56' "$T/info.win" || fail "info: wrong description count"

LONG=$(printf 'x%.0s' $(seq 1 300))
SETTINGS='{"m_strTitle":"Grüße 🌊 — title","m_strSubtitle":"'"$LONG"'","m_nRows":99,"m_crBackground":4278190080,
 "m_crText":"#1a2B3c","m_crBorder":4278190081,"m_nOrientation":3,"m_nTextAlign":"right","m_nVerticalAlign":"Bottom",
 "m_arrSlides":["a.png","b.png|l","c.png|l|_top","d|1|2|3","e|1|2|3|4","f|1|2|3|4|5","g|1|2|3|4|5|6"],
 "m_mapBreakpoints":{"768":"24|18|50vh|10px|200px|150px","1024":"32|24|60vh|10px|200px|150px","A":"1|1||||"}}'
for build in win nat; do
  if [ $build = win ]; then H=("${WIN[@]}"); else H=("${NAT[@]}"); fi
  "${H[@]}" new "$T/default.$build.lvp" >/dev/null
  "${H[@]}" new "$T/custom.$build.lvp" --from "$SETTINGS" >/dev/null
  for p in default custom; do
    "${H[@]}" show "$T/$p.$build.lvp" >"$T/$p.$build.json"
    "${H[@]}" new "$T/$p.$build.rebuilt.lvp" --from "$T/$p.$build.json" >/dev/null
    cmp -s "$T/$p.$build.lvp" "$T/$p.$build.rebuilt.lvp" || fail "$p ($build): show and rebuild changed the bytes"
  done
done
cmp -s "$T/default.win.lvp" "$T/default.nat.lvp" || fail "default projects differ between the builds"
cmp -s "$T/custom.win.lvp" "$T/custom.nat.lvp" || fail "custom projects differ between the builds"
same show-custom show "$T/custom.win.lvp"
grep -q '"Grüße 🌊 — title"' "$T/show-custom.win" || fail "non-ASCII title lost"
# Colours as the page writes them, the sheet's list items as their texts, numbers where neither
# holds the value.
for line in '"m_crText": "#1A2B3C"' '"m_crBackground": "none"' '"m_crBorder": 4278190081' '"m_nOrientation": 3' \
            '"m_nTextAlign": "right"' '"m_nVerticalAlign": "bottom"'; do
  grep -qF "  $line," "$T/show-custom.win" || fail "show does not print $line"
done
same show-keys show --keys
[ "$(grep -c '^m_' "$T/show-keys.win")" = 32 ] || fail "show --keys does not list the 32 keys"
# Every verb's usage, and the list of them.
same help --help
for verb in info new show demo output publish draw edit site; do
  same "help-$verb" "$verb" --help
  grep -q "^usage: lumivane $verb" "$T/help-$verb.win" || fail "$verb --help: $(cat "$T/help-$verb.win")"
  grep -q "^  $verb " "$T/help.win" || fail "--help does not list $verb"
done

# Damaged files: a clear one-line error naming the file, exit 1, the same in both builds.
head -c 57 "$T/custom.win.lvp" >"$T/cut.lvp"
printf '\x64\x00\x00\x00\x00\x00\x00\x00\x04\x00\x00\x00\x06\x00\x00\x00\xff\xfe\xff\xff\xff\xff\xff\xff\xff\x7f' >"$T/huge.lvp"
: >"$T/empty.lvp"
for bad in cut huge empty missing; do
  if same "bad-$bad" show "$T/$bad.lvp"; then fail "$bad: a damaged project loaded"; fi
  [ "$(wc -l <"$T/bad-$bad.win.err")" = 1 ] || fail "$bad: the error is not one line"
  grep -q "$bad.lvp" "$T/bad-$bad.win.err" || fail "$bad: the error does not name the file"
done
# Refusals in the same plain words from both hosts, one line, exit 1: what stands in a file's
# place, settings that are no JSON object, numbers beyond 32 bits, bytes after the record, and a
# publish that could not be made whole.
mkdir "$T/folder.lvp" "$T/blocked"
: >"$T/blocked/css"   # a file where the style sheet's folder must go
: >"$T/plainfile"
cp "$T/default.win.lvp" "$T/trailing.lvp"
printf '\0' >>"$T/trailing.lvp"
printf '[1]' >"$T/list.json"
while IFS='|' read -r expected args; do
  eval "argv=($args)"
  if same refusal "${argv[@]}"; then fail "$args: succeeded"; fi
  [ "$(wc -l <"$T/refusal.win.err")" = 1 ] || fail "$args: the error is not one line"
  grep -qF -- "$expected" "$T/refusal.win.err" || fail "$args: expected '$expected', got: $(cat "$T/refusal.win.err")"
done <<'CASES'
setting "m_nRows" has a value of the wrong type|new "$T/n.lvp" --from '{"m_nRows":18446744073709551615}'
setting "m_nAngle" has a value of the wrong type|new "$T/n.lvp" --from '{"m_nAngle":18446744073709550000}'
setting "m_crText" has a value of the wrong type|new "$T/n.lvp" --from '{"m_crText":4294967296}'
--from: the settings must be a JSON object|new "$T/n.lvp" --from '[1]'
--from: the settings must be a JSON object|new "$T/n.lvp" --from 'null'
--from: the settings must be a JSON object|new "$T/n.lvp" --from ''
--from: not valid JSON|new "$T/n.lvp" --from $'\n{"m_nRows":'
list.json: the settings must be a JSON object|new "$T/n.lvp" --from "$T/list.json"
trailing.lvp: not a valid project record: 1 byte follows the record|show "$T/trailing.lvp"
folder.lvp: is a folder|show "$T/folder.lvp"
folder.lvp: is a folder|new "$T/folder.lvp"
nowhere/p.lvp: folder not found|show "$T/nowhere/p.lvp"
nowhere/p.lvp: folder not found|new "$T/nowhere/p.lvp"
missing.lvp: file not found|show "$T/missing.lvp"
plainfile: is not a folder|publish "$T/default.win.lvp" "$T/plainfile"
blocked/css/locomotive-scroll.min.css (missing)|publish "$T/default.win.lvp" "$T/blocked"
CASES
[ ! -e "$T/n.lvp" ] || fail "a refused new wrote a project"
# refused_alike EXPECTED ARGS...: both hosts refuse alike, with exit code 1 and EXPECTED in the error.
refused_alike() {
  local expected=$1 rc=0
  shift
  same refused "$@" || rc=$?
  [ $rc = 1 ] || fail "$*: exit code $rc, not 1"
  grep -qF -- "$expected" "$T/refused.win.err" || fail "$*: expected '$expected', got: $(cat "$T/refused.win.err")"
}

# Where a text stops being JSON, and what type a setting wanted.
printf '{\n  "m_nRows": 4,\n  "m_strTitle": "Grüße" "x"\n}' >"$T/bad.json"
while IFS='|' read -r expected args; do
  eval "argv=($args)"
  refused_alike "$expected" "${argv[@]}"
  [ "$(wc -l <"$T/refused.win.err")" = 1 ] || fail "$args: the error is not one line"
done <<'CASES'
--from: not valid JSON at line 2, column 12 (unexpected end of input; expected '[', '{', or a literal)|new "$T/n.lvp" --from $'\n{"m_nRows":'
--from: not valid JSON at line 1, column 20 (invalid literal)|new "$T/n.lvp" --from '{"m_strTitle":"é", x}'
bad.json: not valid JSON at line 3, column 27 (unexpected string literal; expected '}')|new "$T/n.lvp" --from "$T/bad.json"
setting "m_nRows" has a value of the wrong type: expected a whole number from -2147483648 to 2147483647|new "$T/n.lvp" --from '{"m_nRows":"4"}'
setting "m_crText" has a value of the wrong type: expected a colour, "#RRGGBB", "#RGB", or a whole number from 0 to 4294967295|new "$T/n.lvp" --from '{"m_crText":-1}'
setting "m_crBorder" has a value of the wrong type: expected a colour, "#RRGGBB", "#RGB", or a whole number from 0 to 4294967295|new "$T/n.lvp" --from '{"m_crBorder":"none"}'
unknown setting m_nRow; did you mean m_nRows?|new "$T/n.lvp" --from '{"m_nRow":3}'
setting "m_strTitle" has a value of the wrong type: expected a string|new "$T/n.lvp" --from '{"m_strTitle":1}'
setting "m_arrSlides" has a value of the wrong type: expected an array of strings|new "$T/n.lvp" --from '{"m_arrSlides":["a",2]}'
setting "m_mapBreakpoints" has a value of the wrong type: expected an object whose values are strings|new "$T/n.lvp" --from '{"m_mapBreakpoints":{"0":0}}'
CASES
[ ! -e "$T/n.lvp" ] || fail "a refused new wrote a project"

# Empty names (an unset shell variable) name no file or folder: not the current folder, not the
# top of the drive. --folders "" and --shared "" keep their meaning.
for args in 'publish "$T/default.win.lvp" ""' 'publish "" "$T/e"' 'show ""' 'new ""' 'demo ""' 'output "" html' 'site ""'; do
  eval "argv=($args)"
  refused_alike "an empty argument is no file or folder" "${argv[@]}"
done
for option in --root --jquery --site; do
  refused_alike "option $option needs a value that is not empty" publish "$T/default.win.lvp" "$T/e" "$option" ""
done
refused_alike "option --samples needs a value that is not empty" demo "$T/e" --samples ""
refused_alike "option --module needs a value that is not empty" --module "" info
[ ! -e "$T/e" ] || fail "a refused publish wrote $T/e"
same no-shared output "$T/default.win.lvp" html --folders "" --shared ""

# Output that cannot be written fails the verb.
for H in WIN NAT; do
  eval "host=(\"\${$H[@]}\")"
  for verb in info show output; do
    case $verb in
      info) argv=(info) ;;
      show) argv=(show "$T/custom.win.lvp") ;;
      output) argv=(output "$T/custom.win.lvp" css) ;;
    esac
    rc=0
    "${host[@]}" "${argv[@]}" >/dev/full 2>"$T/full.err" || rc=$?
    [ $rc = 1 ] || fail "$H $verb into a full output: exit code $rc"
    grep -qxF "lumivane: the standard output could not be written whole" "$T/full.err" || fail "$H $verb into a full output: $(cat "$T/full.err")"
  done
done

# Settings that begin with a line break are settings all the same.
same newline new "$T/newline.lvp" --from $'\n{"m_nRows":7}'
same newline-show show "$T/newline.lvp"
grep -qxF "Wrote $T/newline.lvp: a tile wall of 0 slides ($(wc -c <"$T/newline.lvp") bytes)" "$T/newline.win" ||
  fail "new did not say what it wrote: $(cat "$T/newline.win")"
grep -q '"m_nRows": 7' "$T/newline-show.win" || fail "settings after a line break were not taken"

# Two breakpoint keys in one bucket of the map ("A" and "R" share bucket 14, with the "0" every
# object holds). Loading a map turns the order within a bucket around; show prints the loaded
# order, and new --from of that output stores the project's own bytes again, whichever order
# the file listed the two keys in.
"${NAT[@]}" new "$T/bucket.lvp" --from '{"m_mapBreakpoints":{"A":"1|1||||","R":"2|2||||"}}' >/dev/null
python3 - "$T/bucket.lvp" "$T/swapped.lvp" <<'PY'
import sys
record = open(sys.argv[1], "rb").read()
def entry(key, value):
    text = lambda s: b"\xff\xfe\xff" + bytes([len(s)]) + s.encode("utf-16-le")
    return text(key) + text(value)
a, r = entry("A", "1|1||||"), entry("R", "2|2||||")
assert record.count(a) == 1 and record.count(r) == 1
first, second = (a, r) if record.index(a) < record.index(r) else (r, a)
i = record.index(first)
assert record.index(second) == i + len(first), "the two entries are not next to each other"
open(sys.argv[2], "wb").write(record[:i] + second + first + record[i + len(first) + len(second):])
PY
cmp -s "$T/bucket.lvp" "$T/swapped.lvp" && fail "bucket: the entries were not swapped"
for build in win nat; do
  if [ $build = win ]; then H=("${WIN[@]}"); else H=("${NAT[@]}"); fi
  for p in bucket swapped; do
    "${H[@]}" show "$T/$p.lvp" >"$T/$p.$build.json"
    "${H[@]}" new "$T/$p.$build.rebuilt.lvp" --from "$T/$p.$build.json" >/dev/null
    cmp -s "$T/$p.lvp" "$T/$p.$build.rebuilt.lvp" || fail "$p ($build): show and rebuild changed the bytes"
  done
  cmp -s "$T/bucket.$build.json" "$T/swapped.$build.json" && fail "bucket ($build): both orders show alike"
done
cmp -s "$T/swapped.win.json" "$T/swapped.nat.json" || fail "bucket: show differs between the builds"

# Output operations: the same bytes from both hosts, CR LF kept and nothing added.
WALL='{"m_strTitle":"Grüße <b>wall</b>","m_strSubtitle":"sub","m_nRows":3,"m_nColumns":5,"m_nOrientation":1,
 "m_nAngle":0,"m_nBorderWidth":2,"m_crBackground":4278190080,"m_strImageWidth":"","m_strParallaxSpeeds":"",
 "m_arrSlides":["samples\\sample-1.png|file:///C:\\docs\\R.PDF|_blank","http://x.org/b.JPG","samples\\sample-2.png"],
 "m_mapBreakpoints":{"768":"24|18|50vh|10px|200px|150px","1024":"32|24|||200px|","-5":"8|8|1px|1px|1px|1px"}}'
"${NAT[@]}" new "$T/wall.lvp" --from "$WALL" >/dev/null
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
# Fitted pictures: the same scaled JPEG and PNG bytes and the same report from both hosts (the
# 32-bit build computes as the 64-bit one does).
convert -size 1500x1000 -seed 7 plasma:fractal -attenuate 0.2 +noise Gaussian -quality 92 "$T/photo.jpg"
convert -size 1600x1200 -seed 8 plasma:fractal -depth 8 "$T/picture.png"
# fitted_alike NAME COUNT: NAME.lvp published with --fit-pictures by both hosts gives the same
# site and the same report, which says "COUNT made smaller".
fitted_alike() {
  local name=$1 count=$2 build
  for build in win nat; do
    if [ $build = win ]; then H=("${WIN[@]}"); else H=("${NAT[@]}"); fi
    "${H[@]}" publish "$T/$name.lvp" "$T/$name.$build" --fit-pictures | tail -n 1 >"$T/$name.$build.out"
  done
  diff -r "$T/$name.win" "$T/$name.nat" >&2 || fail "$name: fitted sites differ between the builds"
  cmp -s "$T/$name.win.out" "$T/$name.nat.out" || fail "$name: the fitting reports differ: $(cat "$T/$name.win.out" "$T/$name.nat.out")"
  grep -q " $count made smaller" "$T/$name.win.out" || fail "$name: $(cat "$T/$name.win.out")"
}
# The pictures beside the project, where its relative pictures are found.
"${NAT[@]}" new "$T/fit.lvp" --from '{"m_nOrientation":1,"m_nAngle":0,"m_arrSlides":["photo.jpg","picture.png"]}'
fitted_alike fit "2 of 2"
# Both hosts honour one limit of memory: a 16-bit RGBA PNG of 8000 x 8000 takes exactly 512 MB
# decoded and is fitted by both, beside other pictures that share the limit with it; one a row
# taller, and one of 10 000 x 10 000 (which the 64-bit host alone could decode), are left as
# they are by both.
python3 "$ROOT/tests/picture_fixtures.py" large-png "$T/limit.png" 8000 8000 16 6
python3 "$ROOT/tests/picture_fixtures.py" large-png "$T/over.png" 8000 8001 16 6
python3 "$ROOT/tests/picture_fixtures.py" large-png "$T/ten.png" 10000 10000 16 6
"${NAT[@]}" new "$T/large.lvp" --from '{"m_arrSlides":["photo.jpg","limit.png","over.png","ten.png","picture.png"]}' >/dev/null
fitted_alike large "3 of 5"
cmp -s "$T/over.png" "$T/large.win/images/over.png" && cmp -s "$T/ten.png" "$T/large.win/images/ten.png" ||
  fail "a picture past the memory limit was fitted"
rm -rf "$T"/limit.png "$T"/over.png "$T"/ten.png "$T"/large.*
[ "$(wc -c <"$T/pub.win/css/locomotive-scroll.min.css")" = 1367 ] || fail "published style sheet has the wrong size"
[ "$(wc -c <"$T/pub.win/js/locomotive-scroll.min.js")" = 46929 ] || fail "published script has the wrong size"
[ -f "$T/Rooted.win/pictures/images/sample-2.png" ] || fail "pictures did not go below the root folder"
grep -q '@media (max-width: 1024px)' "$T/pub.win/index.html" || fail "no media query for breakpoint 1024"
grep -q 'id="lumivane-1"' "$T/pub.win/index.html" || fail "the element id was not filled in"
if grep -q '\$ID\$\|\$HEIGHT\$' "$T/pub.win/index.html"; then fail "a placeholder was left in the page"; fi

# The font family stands in a CSS string of the page's own font rule: each control character in
# it is a hex escape, so a line break cannot end the string and make rules of what follows.
FONT='{"m_strFontFamily":"A\n}body{background:red}\t\u001f\u007f\u0000\"\\<B","m_arrSlides":["http://x.org/a.png","http://x.org/b.png"]}'
for build in win nat; do
  if [ $build = win ]; then H=("${WIN[@]}"); else H=("${NAT[@]}"); fi
  "${H[@]}" new "$T/font.$build.lvp" --from "$FONT" >/dev/null
  "${H[@]}" publish "$T/font.$build.lvp" "$T/font.$build" >/dev/null
done
diff -r "$T/font.win" "$T/font.nat" >&2 || fail "font: published sites differ between the builds"
grep -qxF '#lumivane-1 { font-family: "A\a }body{background:red}\9 \1f \7f \0 \"\\\3C B", sans-serif; }'$'\r' \
  "$T/font.win/index.html" || fail "font: the family's control characters are not escaped: $(grep -a font-family "$T/font.win/index.html" | tail -1)"

# What a publish reports about its pictures and its tiles. A picture is named once, with every
# slide that shows it, when it was not copied (missing, or its place outside the publish folder);
# web addresses and empty pictures are no files. Two pictures that would be one published file
# are refused before anything is written; one picture written two ways is one file.
W="$T/walls"
mkdir -p "$W/a" "$W/b"
cp samples/sample-1.png "$W/a/x.png"
cp samples/sample-2.png "$W/b/X.png"
# The folder in the Windows form a slide editor writes, from this folder: as the messages name
# it (P) and inside a JSON text (J).
P="${W#"$ROOT"/}"
P="${P//\//\\}"
J="${P//\\/\\\\}"
wall() { "${NAT[@]}" new "$W/$1.lvp" --from "$2" >/dev/null; }
wall missing '{"m_arrSlides":["'"$J"'\\a\\x.png","'"$W"'/none.png","'"$W"'/none.png","'"$W"'/my pics/gone.png","http://x.org/a.png",""]}'
refused_alike "publish: the page was not published whole: the picture of slides 2 and 3, $W/none.png (file not found); the picture of slide 4, $W/my pics/gone.png (file not found)" \
  publish "$W/missing.lvp" "$T/p1"
[ "$(grep -o none.png "$T/refused.win.err" | wc -l)" = 1 ] || fail "a missing picture was named more than once"
[ -f "$T/p1/images/x.png" ] && [ -f "$T/p1/index.html" ] || fail "the pictures there were not published"
wall twice '{"m_arrSlides":["'"$J"'\\a\\x.png","'"$J"'\\a\\x.png"]}'
refused_alike "the picture of slides 1 and 2, $P\\a\\x.png (not copied: its place would lie outside the publish folder)" \
  publish "$W/twice.lvp" "$T/p2/site" --folders "png|../up"
[ ! -e "$T/p2/up" ] || fail "a picture was written outside the publish folder"
wall clash '{"m_arrSlides":["'"$J"'\\a\\x.png","'"$J"'\\b\\X.png"]}'
refused_alike "publish: two pictures would be published as one file: $T/p3/images/x.png from both $P\\a\\x.png (slide 1) and $P\\b\\X.png (slide 2); nothing was published" \
  publish "$W/clash.lvp" "$T/p3"
[ "$(wc -l <"$T/refused.win.err")" = 1 ] || fail "clash: the error is not one line"
[ ! -e "$T/p3" ] || fail "a refused publish wrote $T/p3"
wall spelled '{"m_arrSlides":["'"$J"'\\a\\x.png","'"$J"'\\b\\..\\a\\x.png"]}'
same spelled publish "$W/spelled.lvp" "$T/p4"
[ "$(ls "$T/p4/images")" = x.png ] || fail "one picture written two ways was not published once"
# Every slide's picture is checked as the copy opens it, and every address of the page must be
# answered by a file of exactly that name, as a server on a disk that tells letter cases apart
# answers it. One file named in two letter cases is published once, under the first name: the
# page's address in the other case fails the publish. Two files whose names differ only in letter
# case are two pictures that would be one published file.
mkdir -p "$W/cased" "$W/both"
cp samples/sample-1.png "$W/cased/A.PNG"
wall cased '{"m_arrSlides":["'"$J"'\\cased\\A.PNG","'"$J"'\\cased\\a.png"]}'
refused_alike "publish: the page was not published whole: the picture of slide 2, $P\\cased\\a.png (the page asks for images/a.png, which a server that tells letter cases apart does not find: the file there is images/A.PNG)" \
  publish "$W/cased.lvp" "$T/p8"
[ "$(ls "$T/p8/images")" = A.PNG ] || fail "one picture in two letter cases was published as $(ls "$T/p8/images")"
if cp samples/sample-2.png "$W/both/a.png" && cp samples/sample-3.png "$W/both/A.PNG" && [ "$(ls "$W/both" | wc -l)" = 2 ]; then
  wall both '{"m_arrSlides":["'"$J"'\\both\\A.PNG","'"$J"'\\both\\a.png"]}'
  refused_alike "publish: two pictures would be published as one file: $T/p9/images/A.PNG from both $P\\both\\A.PNG (slide 1) and $P\\both\\a.png (slide 2); nothing was published" \
    publish "$W/both.lvp" "$T/p9"
  [ ! -e "$T/p9" ] || fail "two pictures that differ only in letter case were published"
fi
# A picture whose place is the file another slide shows (here through a link into the site) is
# refused before anything is written: publishing it would replace that slide's picture.
mkdir -p "$W/over" "$T/p11/images"
cp samples/sample-1.png "$T/p11/images/b.png"
cp samples/sample-2.png "$W/over/b.png"
ln -s "$T/p11/images/b.png" "$W/over/alias.png"
wall over '{"m_arrSlides":["'"$J"'\\over\\b.png","'"$J"'\\over\\alias.png"]}'
refused_alike "publish: two pictures would be published as one file: $T/p11/images/b.png, the picture of slide 2, would be replaced by $P\\over\\b.png (slide 1); nothing was published" \
  publish "$W/over.lvp" "$T/p11"
cmp -s samples/sample-1.png "$T/p11/images/b.png" || fail "the picture of another slide was written over"
# A folder of the output already there in another letter case takes the files the page asks
# for in lower case: the page would not find them.
mkdir -p "$T/p10/CSS"
wall plain '{"m_arrSlides":["'"$J"'\\a\\x.png","'"$J"'\\a\\x.png"]}'
refused_alike "publish: the page was not published whole: $T/p10/css/locomotive-scroll.min.css (the page asks for css/locomotive-scroll.min.css, which a server that tells letter cases apart does not find: the file there is CSS/locomotive-scroll.min.css)" \
  publish "$W/plain.lvp" "$T/p10"
wall huge '{"m_nRows":1000,"m_nColumns":1000,"m_arrSlides":["'"$J"'\\a\\x.png","'"$J"'\\a\\x.png"]}'
refused_alike "publish: the wall of 1000 rows and 1000 columns is too large for the object's markup and was published without its tiles" \
  publish "$W/huge.lvp" "$T/p5"
[ -f "$T/p5/index.html" ] || fail "the page of a wall too large was not written"
# No tiles by the wall's own settings: the page as before, and one warning line why.
while IFS='|' read -r why settings; do
  wall notiles "$settings"
  same notiles publish "$W/notiles.lvp" "$T/p6"
  [ "$(cat "$T/notiles.win.err")" = "lumivane: warning: the wall has no tiles: $why" ] || fail "$settings: warned $(cat "$T/notiles.win.err")"
  grep -qxF "Published $T/p6/index.html" "$T/notiles.win" || fail "$settings: said $(cat "$T/notiles.win")"
done <<'CASES'
it has 0 rows|{"m_nRows":0,"m_arrSlides":["http://x.org/a.png","http://x.org/b.png"]}
it has 0 columns|{"m_nColumns":0,"m_arrSlides":["http://x.org/a.png","http://x.org/b.png"]}
it has -3 columns|{"m_nOrientation":1,"m_nColumns":-3,"m_arrSlides":["http://x.org/a.png","http://x.org/b.png"]}
it has 1 slide, and a wall needs two or more|{"m_arrSlides":["http://x.org/a.png"]}
it has 0 slides, and a wall needs two or more|{}
CASES
wall beside '{"m_arrSlides":["a\\x.png","a\\x.png"]}'
same tiles publish "$W/beside.lvp" "$T/p7"
[ ! -s "$T/tiles.win.err" ] || fail "a wall with tiles was warned about: $(cat "$T/tiles.win.err")"
# Relative pictures are found from the project's folder ($W), not from the current one (C); a
# picture C holds and the project's folder does not is published all the same, with one warning
# line; when both hold one of that name as different files, C's is published, and the warning
# names both; the same file seen from both (through a link) is no news.
C="$T/caller"
mkdir -p "$C/a"
cp samples/sample-6.png "$W/a/z.png"
cp samples/sample-3.png "$C/a/z.png"   # another a\z.png than the project's
cp samples/sample-4.png "$C/c.png"     # here alone
ln -s "$ROOT/samples" "$C/samples"
ln -s "$ROOT/samples" "$W/samples"     # samples\... from both folders, one file
wall found '{"m_arrSlides":["b\\X.png","a\\z.png","c.png","c.png","samples\\sample-5.png"]}'
(cd "$C" && same found publish "$W/found.lvp" "$T/p8") || fail "found: $(cat "$T/found.win.err")"
rm "$W/samples"
cmp -s "$T/p8/images/X.png" "$W/b/X.png" || fail "found: the picture beside the project was not published"
cmp -s "$T/p8/images/z.png" "$C/a/z.png" || fail "found: the current folder's picture was not the one published"
cmp -s "$T/p8/images/c.png" "$C/c.png" || fail "found: the current folder's picture alone was not published"
cat >"$T/found.expected" <<EOF
lumivane: warning: pictures found from the current folder, $C, not from the project's, $W: c.png (slides 3 and 4); relative pictures are looked up from the project's folder first
lumivane: warning: pictures that both the current folder and the project's hold as different files, published from the current folder, $C, not from the project's, $W: $C/a/z.png rather than $W/a/z.png (slide 2)
EOF
cmp -s "$T/found.win.err" "$T/found.expected" || fail "found: warned $(cat "$T/found.win.err")"
grep -qxF "Published $T/p8/index.html" "$T/found.win" || fail "found: said $(cat "$T/found.win")"
# The demo's file:// link is percent-encoded (UTF-8, upper-case hex).
same demo demo "$T/démo (1)/a%b#c"
link="file://$(python3 -c 'import sys, urllib.parse; print(urllib.parse.quote(sys.argv[1], safe="/-._~"))' "$T/démo (1)/a%b#c/index.html")"
grep -qxF "Open it in a browser: $link" "$T/demo.win" || fail "demo: $(cat "$T/demo.win")"
grep -qF "%C3%A9mo%20%281%29/a%25b%23c/index.html" "$T/demo.win" || fail "demo: the link is not percent-encoded"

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
