#!/usr/bin/env bash
# The gallery (the program behind `./lumivane gallery`) end to end. Windows build, on a display of its own with the UI tests' prefix
# (known fonts, 96 dpi): --shot saves the window's client area; --popup --shot saves the first
# picker's palette alone, whose size follows from its layout; bad options fail plainly. The
# native build refuses.
#   gallery_verb.sh wine WITH_DISPLAY PREFIXES ARTIFACTS GALLERY | native GALLERY
. "$(dirname "$0")/prologue.sh" gallery_verb
kind=$1

if [ "$kind" = native ]; then
  host=$2
  if "$host" --shot "$T/g.png" 2>"$T/err"; then fail "the native host showed a gallery"; fi
  grep -q "native build has no windows" "$T/err" || fail "the native host's refusal is unclear: $(cat "$T/err")"
  [ ! -e "$T/g.png" ] || fail "the native host wrote a file"
  echo "gallery verb refused by the native host"
  exit 0
fi

with_display=$2 prefixes=$3 artifacts=$4 host=$5
# Each run empties the artifacts folder it is given: a scratch one; the pictures are kept after.
run() { bash "$with_display" "$prefixes" "$T/run" "$host" "$@"; }
size() { identify -format '%wx%h' "$1"; }

run --shot "$T/gallery.png"
[ "$(size "$T/gallery.png")" = 372x184 ] || fail "the window's picture is $(size "$T/gallery.png"), not 372x184"

# The palette: 14 columns of 18-pixel cells and an inset of 2 (256 wide), 10 rows (184 high),
# and a box of one text line for the default entry and one for "More Colors...", each as high as
# the message font's text plus 14.
run --popup --shot "$T/popup.png"
run --popup --no-default --color 0x0000FF --shot "$T/popup-no-default.png"
read -r w1 h1 <<<"$(identify -format '%w %h' "$T/popup.png")"
read -r w2 h2 <<<"$(identify -format '%w %h' "$T/popup-no-default.png")"
[ "$w1" = 256 ] && [ "$w2" = 256 ] || fail "the palette is not 256 pixels wide: $w1, $w2"
box=$((h2 - 184))
[ "$box" -ge 24 ] && [ "$box" -le 34 ] || fail "without the default entry the palette is $h2 high: a box of $box pixels"
[ "$h1" = $((184 + 2 * box)) ] || fail "with the default entry the palette is $h1 high, not $((184 + 2 * box))"

# Bad options: exit 1 with a one-line message naming what was wrong.
while IFS='|' read -r args expected; do
  read -r -a argv <<<"$args"
  if run "${argv[@]}" >"$T/out" 2>"$T/err"; then fail "gallery $args succeeded"; fi
  grep -q -- "$expected" "$T/err" || fail "gallery $args: expected '$expected', got: $(cat "$T/err")"
done <<EOF2
--color red --shot $T/bad.png|--color
--color 0x1FFFFFFFF --shot $T/bad.png|--color
--shot $T/bad.png --size 3|usage
EOF2
# An empty OUT.png (an unset shell variable) names no file.
if run --shot "" >"$T/out" 2>"$T/err"; then fail "gallery --shot \"\" succeeded"; fi
grep -q -- "option --shot needs a value that is not empty" "$T/err" || fail "gallery --shot \"\": $(cat "$T/err")"
[ ! -e "$T/bad.png" ] || fail "a failed gallery wrote a picture"

mkdir -p "$artifacts"
cp "$T"/gallery.png "$T"/popup.png "$T"/popup-no-default.png "$artifacts/"
echo "gallery verb: window 372x184, palette 256x$h1, without the default entry 256x$h2"
