#!/usr/bin/env bash
# Photographs for the picture-fitting benchmark: landscapes of 3000 x 2000 pixels, written as
# cameras write them (JPEG quality 90, colour at half resolution). Each is drawn from fractal
# noise with ImageMagick: a sky with clouds, a far range and a near hillside, each with a rough
# horizon, then a slight lens blur and sensor grain; plain gradients would compress as no
# photograph does.
#
#   tools/samples/make_photos.sh OUTDIR [COUNT]     (COUNT default 12: photo-01.jpg ...)
#
# The same seeds give the same pictures; four are drawn at a time.
set -euo pipefail
OUT=$1 COUNT=${2:-12}
W=3000 H=2000
mkdir -p "$OUT"

photo() {  # photo SEED FILE
  local seed=$1 file=$2 t
  t=$(mktemp -d)
  # a grey plasma coloured between two colours, at full size
  texture() { convert -size "$2" -seed "$1" plasma:gray50-gray50 -colorspace gray -auto-level +level-colors "$3,$4" -resize ${W}x${H}! "$5"; }
  # a horizon mask, rough at two scales, lower for a larger share
  ridge() {
    convert -size 200x133 -seed "$1" plasma:gray50-gray50 -colorspace gray -blur 0x6 -auto-level -resize ${W}x${H}! "$t/lo.png"
    convert -size 750x500 -seed $(($1 + 7)) plasma:gray50-gray50 -colorspace gray -blur 0x1 -auto-level -resize ${W}x${H}! "$t/hi.png"
    convert -size ${W}x${H} gradient:black-white "$t/lo.png" "$t/hi.png" -poly "0.62,1 0.28,1 0.10,1" -threshold "$2" -blur 0x1.2 "$3"
  }
  local skies=('#2a5b9a-#e9dcc4' '#1d3f78-#f2c89a' '#4d7fb8-#dfe8ee' '#36527a-#e6b48c')
  convert -size ${W}x${H} gradient:"${skies[$((seed % 4))]}" "$t/sky.png"
  convert -size 750x500 -seed "$seed" plasma:white-gray40 -colorspace gray -blur 0x5 -resize ${W}x${H}! -level 50%,100% "$t/clouds.png"
  convert "$t/sky.png" "$t/clouds.png" -compose screen -composite "$t/skyc.png"
  texture $((seed + 2)) 1000x667 '#4a6078' '#9fb0bf' "$t/far.png"
  ridge $((seed + 1)) "$((38 + seed % 7))%" "$t/m1.png"
  texture $((seed + 4)) 1500x1000 '#1f3312' '#9c8a48' "$t/near.png"
  ridge $((seed + 3)) "$((50 + seed % 5))%" "$t/m2.png"
  convert "$t/skyc.png" "$t/far.png" "$t/m1.png" -composite "$t/near.png" "$t/m2.png" -composite \
    -blur 0x0.5 -seed "$seed" -attenuate 0.25 +noise Gaussian -quality 90 -sampling-factor 2x2 "$file"
  rm -rf "$t"
}

for i in $(seq 1 "$COUNT"); do
  file=$(printf '%s/photo-%02d.jpg' "$OUT" "$i")
  [ -s "$file" ] && continue
  photo $((i * 11)) "$file" &
  while [ "$(jobs -rp | wc -l)" -ge 4 ]; do wait -n; done
done
wait
