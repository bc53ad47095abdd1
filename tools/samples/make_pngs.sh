#!/usr/bin/env bash
# PNGs for the picture-fitting benchmark, beside its photographs: a photograph stored in 16 bits a
# sample (1200 x 800, as an editor exports one), a photograph cut out by a soft alpha mask
# (2400 x 1600), and flat colours as a drawing has them (2000 x 1500, a palette of some hundred).
#
#   tools/samples/make_pngs.sh PHOTO.jpg OUTDIR      (deep.png, cutout.png, flat.png)
#
# The same photograph gives the same pictures.
set -euo pipefail
PHOTO=$1 OUT=$2
mkdir -p "$OUT"
[ -s "$OUT/deep.png" ] || convert "$PHOTO" -resize 1200x800! -depth 16 "$OUT/deep.png"
[ -s "$OUT/cutout.png" ] || convert "$PHOTO" -resize 2400x1600! \( -size 2400x1600 radial-gradient:white-black -level 30%,60% \) \
  -alpha off -compose copy_opacity -composite "$OUT/cutout.png"
[ -s "$OUT/flat.png" ] || convert -size 500x375 -seed 9 plasma:fractal -blur 0x2 -posterize 6 -filter point -resize 2000x1500! \
  -depth 8 "$OUT/flat.png"
