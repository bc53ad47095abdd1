#!/usr/bin/env bash
# `./lumivane snapshot` from outside: one PNG with a shot per position side by side, each at the
# window's size (a phone's at three device pixels per CSS pixel), its label centred below it;
# the page really scrolled between positions; the default positions all show the wall; pictures
# wider or larger than an image tool's limits are written; bad options, a shape past the
# writer's limit, a project that does not publish and a stop by a signal fail plainly, leave OUT
# as it was and leave no temporary behind; a link planted beside OUT is never written through.
#   snapshot_verb.sh [--native]
. "$(dirname "$0")/prologue.sh" snapshot_verb
L=("$ROOT/lumivane" "$@")
mkdir -p "$T/tmp"
export TMPDIR="$T/tmp"
# A PNG's shape, WxH, once its picture data inflates whole to rows of that shape ("broken"
# otherwise). Read here rather than by ImageMagick, which refuses pictures past its own limits.
size() {
  python3 - "$1" <<'PY'
import struct, sys, zlib
data, at, idat, shape = open(sys.argv[1], 'rb').read(), 8, b'', None
while at + 8 <= len(data):
    length, kind = struct.unpack('>I4s', data[at:at + 8])
    body = data[at + 8:at + 8 + length]
    if kind == b'IHDR':
        width, height, depth, colour = struct.unpack('>IIBB', body[:10])
        shape = (width, height, {0: 1, 2: 3, 4: 2, 6: 4}[colour] * depth // 8)
    elif kind == b'IDAT':
        idat += body
    at += 12 + length
try:
    whole = shape and len(zlib.decompress(idat)) == shape[1] * (1 + shape[0] * shape[2])
except zlib.error:
    whole = False
print(f'{shape[0]}x{shape[1]}' if whole else 'broken')
PY
}
width() { local s; s=$(size "$1"); echo "${s%x*}"; }
height() { local s; s=$(size "$1"); echo "${s#*x}"; }
# The snapshot's own folder and the browser's profile (Wine keeps files of its own there too),
# and the picture's temporary beside OUT (a hidden PNG in the test's folder).
leftovers() {
  local left
  left="$(ls -A "$T/tmp" | grep -E '^(lumivane-snapshot-|playwright)' || true)$(ls -A "$T" | grep -E '^\..*\.png$' || true)"
  [ -z "$left" ] || fail "$1 left behind: $left"
}
# The share of a picture's pixels that are not the page's background colour.
not_background() { convert "$1" -fuzz 3% -fill black -opaque '#f3efe8' -fill white +opaque black -format '%[fx:mean]' info:; }
# Waits until a file matching the pattern exists in the test's folder while PID runs.
wait_for_file() {
  local pattern=$1 pid=$2
  for _ in $(seq 1200); do
    compgen -G "$T/$pattern" >/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

cd "$T"
mkdir pics
cp "$ROOT"/samples/sample-[123].png pics/
"${L[@]}" new wall.lvp --from '{"m_strTitle":"Snapshot","m_strSubtitle":"from outside",
  "m_arrSlides":["pics\\sample-1.png","pics\\sample-2.png","pics\\sample-3.png"]}'

# Two positions at 640x400: two shots and their gaps (12 px each side) in one row, labels below.
"${L[@]}" snapshot wall.lvp two.png --size 640x400 --at 0,1 >out.txt
grep -q "^The snapshot is written: $T/two.png (2 positions, 640x400)$" out.txt || fail "unexpected output: $(cat out.txt)"
[ "$(width two.png)" = $((2 * (640 + 24))) ] || fail "two shots of 640 px make a picture $(size two.png) wide"
[ "$(height two.png)" -gt $((400 + 24)) ] || fail "the picture $(size two.png) has no room for the labels"
convert two.png -crop 640x400+12+12 +repage top.png
convert two.png -crop 640x400+676+12 +repage bottom.png
diff=$(compare -metric AE top.png bottom.png null: 2>&1 || true)
[ "$diff" != 0 ] || fail "the shots at 0 and at 1 are the same: the page did not scroll"
# Each label lies in the band below its shot, centred under it (its ink's middle within 2 px).
for i in 0 1; do
  box=$(convert two.png -crop 664x$(($(height two.png) - 412))+$((i * 664))+412 +repage -fuzz 10% -format '%@' info:)
  [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || fail "no label below shot $i ($box)"
  middle=$((BASH_REMATCH[3] * 2 + BASH_REMATCH[1]))
  [ $((middle - 664)) -le 4 ] && [ $((664 - middle)) -le 4 ] || fail "the label of shot $i is not centred below it: $box in a band 664 wide"
done
leftovers "a snapshot"

# The default positions lie where the wall is in view: each of the three shots shows the wall
# (at least a quarter of it other than the page's background), the last one too.
"${L[@]}" snapshot wall.lvp default.png --size 640x400 >/dev/null
[ "$(width default.png)" = $((3 * (640 + 24))) ] || fail "the default snapshot $(size default.png) does not hold three shots"
for i in 0 1 2; do
  convert default.png -crop 640x400+$((i * 664 + 12))+12 +repage shot.png
  share=$(not_background shot.png)
  awk -v s="$share" 'BEGIN { exit !(s >= 0.25) }' || fail "the default shot $i shows little of the wall ($share of it is not the background)"
done
leftovers "a default snapshot"

# Wider than 16 000 pixels and larger than ImageMagick here holds in its pixel cache: written.
while IFS='|' read -r args shape; do
  read -r -a words <<<"$args"
  "${L[@]}" snapshot wall.lvp large.png "${words[@]}" >/dev/null || fail "snapshot $args failed"
  [ "$(size large.png)" = "$shape" ] || fail "snapshot $args wrote a picture of $(size large.png), not $shape"
done <<'EOF'
--size 6000x100 --at 0,0.5,1|18072x149
--size 7000x7000 --at 0|7024x7049
EOF
leftovers "a large snapshot"

# The phone: 390x844 CSS pixels at scale 3.
"${L[@]}" snapshot wall.lvp phone.png --phone --at 0.5 >/dev/null
[ "$(width phone.png)" = $((390 * 3 + 72)) ] || fail "the phone's shot is $(size phone.png), not 1170 px wide and its gaps"
[ "$(height phone.png)" -gt $((844 * 3 + 72)) ] || fail "the phone's shot is $(size phone.png), not 2532 px high and more"
leftovers "a phone's snapshot"

# Refusals: exit code 2 for a mistake in the call, 1 for a project that does not publish; OUT
# keeps its bytes.
echo "kept" >kept.png
while IFS='|' read -r code args message; do
  read -r -a words <<<"$args"
  rc=0
  "${L[@]}" snapshot "${words[@]}" >/dev/null 2>err.txt || rc=$?
  [ $rc = "$code" ] || fail "snapshot $args: exit code $rc, not $code ($(cat err.txt))"
  grep -qF -- "$message" err.txt || fail "snapshot $args: the error does not say \"$message\": $(cat err.txt)"
  [ "$(cat kept.png)" = kept ] || fail "snapshot $args: OUT was changed"
  leftovers "snapshot $args"
done <<'EOF'
2|wall.lvp kept.png --size 12|--size: "12" is not WIDTHxHEIGHT
2|wall.lvp kept.png --size 0x400|--size: "0x400" is not WIDTHxHEIGHT
2|wall.lvp kept.png --at 0,1.5|--at: "0,1.5" is not a list of fractions
2|wall.lvp kept.png --at 0,,1|--at: "0,,1" is not a list of fractions
2|wall.lvp kept.png --phone --size 300x300|give --phone or --size, not both
2|wall.lvp kept.png --at|--at needs a value
2|wall.lvp|give a project FILE and an OUT.png
2|wall.lvp kept.jpg|the picture is written as PNG
1|missing.lvp kept.png|publishing missing.lvp failed
EOF
# A picture wider than the writer makes (sharp's limit, read from sharp) is refused before the
# project is published (missing.lvp would fail to publish), with the most positions that fit.
many=$(printf '0,%.0s' $(seq 9999))0
rc=0
"${L[@]}" snapshot missing.lvp kept.png --size 10000x1 --at "$many" >/dev/null 2>err.txt || rc=$?
[ $rc = 2 ] || fail "10 000 positions of 10000x1: exit code $rc, not 2 ($(cat err.txt))"
grep -qE "pictures are made of at most [0-9]+x[0-9]+ \(sharp's limit\): at 10000x1, give at most [0-9]+ positions" err.txt ||
  fail "10 000 positions of 10000x1: the error does not give the largest shape: $(cat err.txt)"
[ "$(cat kept.png)" = kept ] || fail "10 000 positions of 10000x1: OUT was changed"
leftovers "a refused shape"

# A link planted where the picture's temporary used to be named (after the process id) is not
# written through: the file it points to keeps its bytes, and OUT is a picture of its own.
echo victim >victim.txt
"${L[@]}" snapshot wall.lvp linked.png --size 320x200 --at 0 >/dev/null &
pid=$!
ln -s victim.txt ".linked.png.$pid.png"
wait $pid || fail "a snapshot beside a planted link failed"
[ "$(cat victim.txt)" = victim ] || fail "the snapshot wrote through a link planted beside OUT"
[ -f linked.png ] && [ ! -L linked.png ] && [ "$(size linked.png)" = 344x249 ] || fail "OUT is not the picture: $(ls -l linked.png)"
rm ".linked.png.$pid.png"
leftovers "a snapshot beside a planted link"

# Stopped by a signal while the browser runs, and while the picture is being written: the shell's
# status for that signal (128 + its number), OUT as it was, nothing left behind.
browser_started() { ls -A "$T/tmp" | grep -q '^playwright'; }
"${L[@]}" snapshot wall.lvp kept.png --size 3000x3000 --at 0,1 >/dev/null 2>err.txt &
pid=$!
wait_for_file '.kept.png.*.png' $pid || fail "the picture's temporary never appeared ($(cat err.txt))"
kill -s TERM $pid
rc=0
wait $pid || rc=$?
[ $rc = 143 ] || fail "snapshot stopped while writing the picture: exit code $rc, not 143"
[ "$(cat kept.png)" = kept ] || fail "snapshot stopped while writing the picture: OUT was changed"
leftovers "snapshot stopped while writing the picture"
for sig in INT TERM HUP; do
  "${L[@]}" snapshot wall.lvp kept.png >/dev/null 2>err.txt &
  pid=$!
  for _ in $(seq 1200); do browser_started && break; kill -0 $pid 2>/dev/null || break; sleep 0.05; done
  browser_started || fail "SIG$sig: the browser never started ($(cat err.txt))"
  kill -s "$sig" $pid
  rc=0
  wait $pid || rc=$?
  [ $rc = $((128 + $(kill -l "$sig"))) ] || fail "snapshot stopped by SIG$sig: exit code $rc, not $((128 + $(kill -l "$sig")))"
  [ "$(cat kept.png)" = kept ] || fail "snapshot stopped by SIG$sig: OUT was changed"
  leftovers "snapshot stopped by SIG$sig"
done
echo "snapshot verb: shots side by side at the window's size with their labels, the page scrolled, the wall by default, large pictures written, refusals and stops plain"
