#!/usr/bin/env bash
# The draw verb end to end: the Windows host paints a default project and one without a
# background colour into PNG files, whose pixels are read back with ImageMagick; bad arguments
# give a clear error and exit 1; the native host refuses plainly.
#   draw_verb.sh wine|native HOST
. "$(dirname "$0")/prologue.sh" draw_verb
kind=$1 host=$2
if [ "$kind" = wine ]; then H=(wine "$host"); else H=("$host"); fi

if [ "$kind" = native ]; then
  "${H[@]}" new "$T/p.lvp"
  if "${H[@]}" draw "$T/p.lvp" "$T/p.png" 2>"$T/err"; then fail "the native host drew"; fi
  grep -q "native build has no GDI" "$T/err" || fail "the native host's refusal is unclear: $(cat "$T/err")"
  [ ! -e "$T/p.png" ] || fail "the native host wrote a file"
  echo "draw verb refused by the native host"
  exit 0
fi

# check PNG CANVAS FILL: every pixel outside the object's rectangle (16 px in from each edge) is
# CANVAS; its innermost edge pixels are the grey frame; inside, pixels are FILL except in the
# middle band, which holds at least 15 pixels of the white label and nothing of it elsewhere.
check() {
  convert "$1" txt:- | awk -v canvas="$2" -v fill="$3" -v name="$1" '
    NR == 1 { split($0, a, ": "); split(a[2], size, ","); w = size[1] + 0; h = size[2] + 0; next }
    {
      split($1, xy, /[,:]/); x = xy[1] + 0; y = xy[2] + 0
      c = $3
      inside = x >= 16 && x < w - 16 && y >= 16 && y < h - 16
      edge = inside && (x == 16 || y == 16 || x == w - 17 || y == h - 17)
      band = x > w / 2 - 40 && x < w / 2 + 40 && y > h / 2 - 10 && y < h / 2 + 10
      if (!inside && c != canvas) { print name ": canvas wrong at " x "," y ": " c; bad++ }
      else if (edge && c != "#808080") { print name ": frame wrong at " x "," y ": " c; bad++ }
      else if (inside && !edge && !band && c != fill) { print name ": fill wrong at " x "," y ": " c; bad++ }
      else if (band && c == "#FFFFFF") label++
    }
    END {
      if (label < 15) { print name ": no label (" label " white pixels)"; bad++ }
      exit bad > 0
    }' | head -5
  return "${PIPESTATUS[1]}"
}

"${H[@]}" new "$T/default.lvp" >/dev/null
"${H[@]}" draw "$T/default.lvp" "$T/default.png"
check "$T/default.png" "#FFFFFF" "#000000" || fail "default project"
[ "$(identify -format '%wx%h' "$T/default.png")" = 320x160 ] || fail "default size is not 320x160"

"${H[@]}" new "$T/nofill.lvp" --from '{"m_crBackground":4278190080}'
"${H[@]}" draw "$T/nofill.lvp" "$T/nofill.png" --size 200x90 --canvas '#2a6FB4'
check "$T/nofill.png" "#2A6FB4" "#2A6FB4" || fail "project without a background colour"
[ "$(identify -format '%wx%h' "$T/nofill.png")" = 200x90 ] || fail "--size was not kept"

# Bad arguments: exit 1 with a one-line message naming what was wrong, and no picture.
while IFS='|' read -r args expected; do
  read -r -a argv <<<"$args"
  if "${H[@]}" draw "${argv[@]}" 2>"$T/err"; then fail "draw $args succeeded"; fi
  grep -q -- "$expected" "$T/err" || fail "draw $args: expected '$expected', got: $(cat "$T/err")"
  [ "$(wc -l <"$T/err")" = 1 ] || fail "draw $args: the error is not one line"
done <<EOF2
$T/default.lvp $T/bad.png --size 41x100|--size
$T/default.lvp $T/bad.png --size 100x4097|--size
$T/default.lvp $T/bad.png --size 100|--size
$T/default.lvp $T/bad.png --canvas red|--canvas
$T/default.lvp $T/bad.png --canvas #12345G|--canvas
$T/missing.lvp $T/bad.png|missing.lvp
$T/default.lvp|usage
EOF2
# An empty OUT.png (an unset shell variable) names no file.
if "${H[@]}" draw "$T/default.lvp" "" 2>"$T/err"; then fail "draw to an empty name succeeded"; fi
grep -q "an empty argument is no file or folder" "$T/err" || fail "draw to an empty name: $(cat "$T/err")"
[ ! -e "$T/bad.png" ] || fail "a failed draw wrote a picture"
echo "draw verb paints"
