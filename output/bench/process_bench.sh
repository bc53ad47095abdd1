#!/usr/bin/env bash
# Whole processes of the native host against the least the system does for the same bytes:
#   - `output FILE html > out.html` against `cat` of the same bytes, for the default wall and
#     the largest one the editor makes (99 x 99, six pictures), and `info`, the host's start
#     alone, against the same `cat` of the largest;
#   - `publish FILE OUTDIR` against `cp -r` of the same files, for the default wall with the six
#     sample pictures and a 16 x 10 wall of 160 large pictures: the folder it wrote, its pictures
#     hard links to the very files publish reads (a copy the kernel made of them is laid out in
#     the page cache otherwise, and reads faster than the pictures themselves); with --wine, the
#     Windows host's publish of them too.
# Each pair runs in turn, ROUNDS times (the order of the two changing each round); the figure is
# the median of the rounds' ratios, with the lowest and highest beside it.
#
#   output/bench/process_bench.sh ROOT [ROUNDS] [--wine]     (ROOT: the project's folder)
set -euo pipefail

ROOT=$1
ROUNDS=${2:-7}
WINE=${3:-}
HOST="$ROOT/build/native/bin/lumivane"
[ -x "$HOST" ] || { echo "process_bench: build the native host first" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

. "$ROOT/tools/bench/process_pairs.sh"  # pair, ratio_of

# The walls: the default one with the six sample pictures, the largest markup, and large pictures.
slides() {  # N PATTERN: a JSON array of N slides
  python3 -c "import json,sys; print(json.dumps([sys.argv[2] % (i % int(sys.argv[3]) + 1) for i in range(int(sys.argv[1]))]))" "$@"
}
"$HOST" new default.lvp --from "{\"m_arrSlides\":$(slides 6 "$ROOT/samples/sample-%d.png" 6)}" >/dev/null
"$HOST" new largest.lvp --from "{\"m_nRows\":99,\"m_nColumns\":99,\"m_arrSlides\":$(slides 6 "$ROOT/samples/sample-%d.png" 6)}" >/dev/null
mkdir pictures
for i in $(seq 1 160); do head -c $((4 * 1024 * 1024)) /dev/urandom >"pictures/picture-$i.jpg"; done
"$HOST" new pictures.lvp --from "{\"m_nRows\":16,\"m_nColumns\":10,\"m_arrSlides\":$(slides 160 "$work/pictures/picture-%d.jpg" 160)}" >/dev/null

echo "Whole processes, native, times the system's own copy of the same bytes (median of $ROUNDS rounds):"
for wall in default largest; do
  "$HOST" output "$wall.lvp" html >"$wall.html"
  pair "output $wall html > out.html vs cat" "\"$HOST\" output $wall.lvp html >out.html" "cat $wall.html >copy.html"
done
# The floor under both: info starts the host (the C++ runtime, the layer, the module, one object)
# and prints a few lines, nothing more.
pair "info > out.txt vs cat of the largest html" "\"$HOST\" info >out.txt" "cat largest.html >copy.html"
for wall in default pictures; do
  "$HOST" publish "$wall.lvp" "$wall-site" >/dev/null
  python3 - "$wall-site/images" <("$HOST" show "$wall.lvp") <<'PY'
import json, os, sys
folder, shown = sys.argv[1], sys.argv[2]
for slide in json.load(open(shown))["m_arrSlides"]:
    source = slide.split("|")[0]
    copy = os.path.join(folder, os.path.basename(source))
    try:
        os.link(source, copy + ".link")
        os.replace(copy + ".link", copy)
    except OSError:  # another file system: the copy stays
        pass
PY
  pair "publish $wall vs cp -r" "rm -rf out && \"$HOST\" publish $wall.lvp out" "rm -rf copy && cp -r $wall-site copy"
  if [ "$WINE" = --wine ]; then
    pair "publish $wall, Wine, vs cp -r" "rm -rf out && \"$ROOT/lumivane\" publish $wall.lvp out" "rm -rf copy && cp -r $wall-site copy"
  fi
done
