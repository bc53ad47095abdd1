#!/usr/bin/env bash
# publish --fit-pictures end to end: big pictures are scaled down in place of their published
# copies, in their own format and under their own names, and pictures that need no scaling are
# encoded again where that makes them smaller; pictures a re-encoding would spoil and other
# formats stay byte for byte; the sources are never touched; and a publish without the option
# leaves every copy as its source.
#   fit_pictures.sh wine|native HOST
. "$(dirname "$0")/prologue.sh" fit_pictures
kind=$1 host=$2
if [ "$kind" = wine ]; then H=(wine "$host"); else H=("$host"); fi
cd "$T"

# Pictures with the grain of photographs (plain gradients would compress unlike any photograph).
mkdir pics
convert -size 1600x1200 -seed 1 plasma:fractal -blur 0x1 -attenuate 0.3 +noise Gaussian -quality 92 pics/big.jpg
convert -size 1200x900 -seed 2 plasma:fractal -blur 0x1 -attenuate 0.2 +noise Gaussian pics/big.png  # 16 bits a sample
convert -size 900x2400 -seed 3 plasma:fractal -quality 92 pics/tall.jpg      # narrower than the box
convert -size 1600x1200 -seed 4 plasma:fractal pics/big.gif
cp "$ROOT/samples/sample-1.png" pics/small.png
convert -size 1600x1200 -seed 5 plasma:fractal -quality 92 jpg:pics/jpeg-named.png
# A JPEG that Exif turns upright on screen: scaling it would lose the turn.
fixture() { python3 "$ROOT/tests/picture_fixtures.py" "$@"; }
fixture jpeg-exif pics/big.jpg pics/turned.jpg 6
# PNGs that carry colour information the encoder does not write, or an eXIf turn before or after
# the picture data: re-encoding would change how they look. Beside them, the same picture with
# sRGB's own colour chunks (as ImageMagick writes them), a plain sRGB chunk and an upright eXIf.
convert -size 1600x1200 -seed 6 plasma:fractal -depth 8 -define png:exclude-chunk=all pics/plain.png
convert pics/plain.png -set gamma 1.0 pics/gamma.png
fixture png-chunk pics/plain.png pics/primaries.png cHRM "$(printf '%08x' 31270 32900 70000 30000 20000 70000 14000 5000)" head
fixture png-chunk pics/plain.png pics/intent.png sRGB 03 head   # absolute colorimetric
fixture png-chunk pics/plain.png pics/srgb.png sRGB 00 head     # perceptual
convert pics/plain.png pics/srgb-chunks.png                      # gAMA 1/2.2 and sRGB's primaries
fixture png-exif pics/plain.png pics/exif-head.png 6 head
fixture png-exif pics/plain.png pics/exif-tail.png 6 tail
fixture png-exif pics/plain.png pics/exif-upright.png 1 tail
rm pics/plain.png
# Pictures that need no scaling (narrower than the tile's 960 pixels): 16-bit samples and a JPEG
# of quality 98 are encoded again, smaller; a JPEG encoded lightly already is not worth it; a
# CMYK JPEG is shown by Adobe's conventions, which no re-encoding keeps.
convert -size 800x600 -seed 7 plasma:fractal -blur 0x1 -depth 16 pics/deep.png
convert -size 900x700 -seed 8 plasma:fractal -blur 0x1 -quality 98 pics/fine.jpg
convert -size 900x700 -seed 8 plasma:fractal -blur 0x1 -quality 60 -sampling-factor 2x2 -define jpeg:optimize-coding=true pics/light.jpg
convert -size 1600x1200 -seed 9 plasma:fractal -colorspace CMYK -quality 90 pics/cmyk.jpg
names=(big.jpg big.png tall.jpg big.gif small.png jpeg-named.png turned.jpg
       gamma.png primaries.png intent.png srgb.png srgb-chunks.png exif-head.png exif-tail.png exif-upright.png
       deep.png fine.jpg light.jpg cmyk.jpg)
touch -d @1500000000 pics/*  # an old time of last change, which plain copies keep
slides=""
for n in "${names[@]}"; do slides+="${slides:+,}\"pics\\\\$n\""; done
( cd pics && sha256sum "${names[@]}" ) >sources.sha

"${H[@]}" new wall.lvp --from "{\"m_arrSlides\":[$slides]}"
"${H[@]}" publish wall.lvp plain >plain.out
"${H[@]}" publish wall.lvp fitted --fit-pictures >fitted.out
( cd pics && sha256sum -c --quiet ../sources.sha ) || fail "a source picture changed"

# Without the option every copy is its source, and the option changes nothing but pictures.
for n in "${names[@]}"; do cmp -s "pics/$n" "plain/images/$n" || fail "publish without the option changed $n"; done
diff -r -x images plain fitted >&2 || fail "fitting changed more than the pictures"
[ "$(ls fitted/images | sort)" = "$(printf '%s\n' "${names[@]}" | sort)" ] || fail "fitting renamed or left files: $(ls fitted/images)"
[ -z "$(find fitted -name '*.tmp*' -o -name '.*' | head -1)" ] || fail "a temporary file was left"

# What becomes of each picture: scaled to cover the tile, or encoded again at its own size
# (FORMAT WIDTH HEIGHT), or left byte for byte because it would lose by a new encoding or gain
# nothing.
scaled=("big.jpg JPEG 960 720" "big.png PNG 960 720" "jpeg-named.png JPEG 960 720"  # its bytes' format, its own name
        "srgb.png PNG 960 720" "srgb-chunks.png PNG 960 720" "exif-upright.png PNG 960 720")
encoded=("tall.jpg JPEG 900 2400" "deep.png PNG 800 600" "fine.jpg JPEG 900 700")
kept=(big.gif small.png turned.jpg gamma.png primaries.png intent.png exif-head.png exif-tail.png light.jpg cmyk.jpg)
[ $((${#scaled[@]} + ${#encoded[@]} + ${#kept[@]})) = ${#names[@]} ] || fail "the test's lists leave out a picture"

# The default wall: columns of 1.5 x 1920 / 6 px, 250 px high tiles; twice that for the screen.
grep -qx "Fitted pictures to cover 960 x 500 pixels (a tile of a 1920 x 1080 window, twice over for high-density screens): $((${#scaled[@]} + ${#encoded[@]})) of ${#names[@]} made smaller, [0-9]* bytes to [0-9]* bytes" fitted.out \
  || fail "unexpected report: $(cat fitted.out)"
check() {  # check SITE NAME FORMAT WIDTH HEIGHT: the fitted copy's format and size, and that it shrank
  local got
  got=$(identify -format '%m %w %h' "$1/images/$2[0]")
  [ "$got" = "$3 $4 $5" ] || fail "$1/$2: fitted as $got, expected $3 $4 $5"
  [ "$(wc -c <"$1/images/$2")" -lt "$(wc -c <"pics/$2")" ] || fail "$1/$2: not smaller"
  [ "$(identify -format '%z' "$1/images/$2[0]")" = 8 ] || fail "$1/$2: not 8 bits a sample"
  if [ "$3" = JPEG ]; then
    # Written as photographs for the web are: colour at half resolution both ways, a quality the
    # picture's likeness chose rather than a fixed high one.
    identify -verbose "$1/images/$2" | grep -q 'sampling-factor: 2x2,1x1,1x1' || fail "$1/$2: colour not at 4:2:0"
    [ "$(identify -format '%Q' "$1/images/$2")" -lt 96 ] || fail "$1/$2: written at quality $(identify -format '%Q' "$1/images/$2")"
  fi
}
for s in "${scaled[@]}" "${encoded[@]}"; do check fitted $s; done
for n in "${kept[@]}"; do
  cmp -s "pics/$n" "fitted/images/$n" || fail "$n was changed; it would lose by a new encoding or gain nothing"
  [ "$(stat -c %Y "fitted/images/$n")" = 1500000000 ] || fail "$n, left as it is, lost its source's time"
done
# A fitted copy is a new picture, with the time it was written.
for s in "${scaled[@]}" "${encoded[@]}"; do
  n=${s%% *}
  [ "$(stat -c %Y "fitted/images/$n")" -gt 1500000000 ] || fail "$n, fitted, kept its source's time"
done

# Fitting again gives the same bytes.
cp -r fitted again
"${H[@]}" publish wall.lvp again --fit-pictures >again.out
for n in big.jpg big.png tall.jpg deep.png; do
  cmp -s "fitted/images/$n" "again/images/$n" || fail "a second fitted publish gave another $n"
done

# Rotated rows (orientation 1 at an angle): 1.5 x 1920 / 6 - 2 x 20 wide and 1.8 x 1080 / 4 -
# 3 x 20 / 2 high, in CSS pixels.
"${H[@]}" new rows.lvp --from "{\"m_nOrientation\":1,\"m_nAngle\":-15,\"m_arrSlides\":[$slides]}"
"${H[@]}" publish rows.lvp rows --fit-pictures >rows.out
grep -q '^Fitted pictures to cover 880 x 912 pixels' rows.out || fail "rotated rows: $(cat rows.out)"
check rows big.jpg JPEG 1216 912

# A breakpoint that applies in the 1920 px window too (max-width 2560px) sets the tiles' size
# there: 600 px high; the one for 768 px does not apply.
"${H[@]}" new wide.lvp --from "{\"m_mapBreakpoints\":{\"2560\":\"48|36|||480px|600px\",\"768\":\"24|18|||100px|50px\"},\"m_arrSlides\":[$slides]}"
"${H[@]}" publish wide.lvp wide --fit-pictures >wide.out
grep -q '@media (max-width: 2560px)' wide/index.html || fail "wide breakpoint: not in the page"
grep -q '^Fitted pictures to cover 960 x 1200 pixels' wide.out || fail "wide breakpoint: $(cat wide.out)"

# Tiles larger than any picture: nothing to scale, and the box is held at a count of pixels. The
# pictures kept above stay as they are; the others are encoded again at their own size, or not.
"${H[@]}" new huge.lvp --from "{\"m_mapBreakpoints\":{\"0\":\"48|36|100vh|20px||99999999999px\"},\"m_arrSlides\":[$slides]}"
"${H[@]}" publish huge.lvp huge --fit-pictures >huge.out
changed=0
for n in "${names[@]}"; do
  cmp -s "pics/$n" "huge/images/$n" && continue
  changed=$((changed + 1))
  [[ " ${kept[*]} " != *" $n "* ]] || fail "huge tiles: $n was changed"
  [ "$(identify -format '%m %w %h' "huge/images/$n[0]")" = "$(identify -format '%m %w %h' "pics/$n[0]")" ] || fail "huge tiles: $n was scaled"
done
grep -q "^Fitted pictures to cover 960 x 100000000 pixels.*: $changed of ${#names[@]} made smaller" huge.out || fail "huge tiles: $(cat huge.out)"

# Rows in a wall whose height the window does not settle leave every picture as it is (the base
# breakpoint's entry holds the height publishing loads).
"${H[@]}" new open.lvp --from "{\"m_nOrientation\":1,\"m_nAngle\":0,\"m_mapBreakpoints\":{\"0\":\"48|36|50%|20px||\"},\"m_arrSlides\":[$slides]}"
"${H[@]}" publish open.lvp open --fit-pictures >open.out
grep -q 'height: 50%;' open/index.html || fail "open height: the page's wall is not 50% high"
grep -q '^Pictures left as they are' open.out || fail "open height: $(cat open.out)"
for n in "${names[@]}"; do cmp -s "pics/$n" "open/images/$n" || fail "open height: $n was changed"; done

# Pictures published onto themselves (the root folder is their own folder, no sub-folder) are
# their sources, and stay as they are.
"${H[@]}" publish wall.lvp onto --root pics --folders "" --fit-pictures >onto.out
( cd pics && sha256sum -c --quiet ../sources.sha ) || fail "a picture published onto itself was fitted"
# A picture published onto itself under another spelling is its own source all the same: through
# a symbolic link to the output folder, in another letter case, or under a second name (a hard
# link). Neither the copy nor the fitting writes it: it keeps its bytes, its identity and its
# other name, and its published place is the picture itself.
mkdir -p real/images other
convert -size 2400x1600 -seed 6 plasma:fractal -quality 92 real/images/a.jpg
ln real/images/a.jpg other/a.jpg
ln -s real link
original="$(stat -c '%i %h' real/images/a.jpg) $(sha256sum <real/images/a.jpg)"
while IFS='|' read -r why slide out; do
  "${H[@]}" new self.lvp --from "{\"m_arrSlides\":[\"$slide\",\"$slide\"]}"
  "${H[@]}" publish self.lvp "$out" --fit-pictures >self.out || fail "$why: the publish failed"
  [ "$(stat -c '%i %h' real/images/a.jpg) $(sha256sum <real/images/a.jpg)" = "$original" ] ||
    fail "$why: the picture was written over: $(identify -format '%w x %h' real/images/a.jpg), $(cat self.out)"
  grep -q ': 0 of 0 made smaller' self.out || fail "$why: $(cat self.out)"
done <<'CASES'
through a link to the output folder|real\\images\\a.jpg|link
in another letter case|REAL\\IMAGES\\a.jpg|real
under a second name|other\\a.jpg|real
CASES
echo "fit pictures: big ones fitted, small and others kept, sources untouched ($kind)"
