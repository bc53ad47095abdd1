#!/usr/bin/env bash
# Whole processes of the native host against the least the system does for the same bytes, and
# what the site verb holds in memory:
#   - `output FILE html > out.html` against `cat` of the same bytes, for the default wall and
#     the largest one the editor makes (99 x 99, six pictures);
#   - `publish FILE OUTDIR` against `cp -r` of the same files, for the default wall with the six
#     sample pictures and a 16 x 10 wall of 160 large pictures: the folder it wrote, its pictures
#     hard links to the very files publish reads (a copy the kernel made of them is laid out in
#     the page cache otherwise, and reads faster than the pictures themselves); with --wine, the
#     Windows host's publish of them too;
#   - the `site` verb's peak resident memory above that of `info`, over the size of the text, for
#     a site of 100 000 pages, natively and (with --wine) under Wine.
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

# ratio_of NAME: prints the median, lowest and highest of the ratios in NAME.ratios.
ratio_of() {
  python3 - "$1" <<'PY'
import statistics, sys
name = sys.argv[1]
r = [float(x) for x in open(name + ".ratios").read().split()]
print(f"  {name:<44} {statistics.median(r):6.2f}  (lowest {min(r):.2f}, highest {max(r):.2f}, {len(r)} rounds)")
PY
}

# pair NAME 'COMMAND A' 'COMMAND B': ROUNDS rounds of A and B, the ratio of their wall times. The
# clock is read without starting a process (bash's EPOCHREALTIME, in microseconds): a `date` run
# inside each timed interval would add its own start to both sides of every ratio.
pair() {
  local name=$1 a=$2 b=$3 round t0 t1 t2
  : >"$name.ratios"
  eval "$a" >/dev/null 2>&1; eval "$b" >/dev/null 2>&1  # warm the caches once
  for ((round = 0; round < ROUNDS; ++round)); do
    if ((round % 2)); then
      t0=${EPOCHREALTIME/[.,]/}; eval "$b" >/dev/null 2>&1; t1=${EPOCHREALTIME/[.,]/}; eval "$a" >/dev/null 2>&1; t2=${EPOCHREALTIME/[.,]/}
      echo "$(( (t2 - t1) )) $(( (t1 - t0) ))" | awk '{ printf "%.4f\n", $1 / $2 }' >>"$name.ratios"
    else
      t0=${EPOCHREALTIME/[.,]/}; eval "$a" >/dev/null 2>&1; t1=${EPOCHREALTIME/[.,]/}; eval "$b" >/dev/null 2>&1; t2=${EPOCHREALTIME/[.,]/}
      echo "$(( (t1 - t0) )) $(( (t2 - t1) ))" | awk '{ printf "%.4f\n", $1 / $2 }' >>"$name.ratios"
    fi
  done
  ratio_of "$name"
}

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

# The site text as the host writes it: folders up to four deep, pages with five attributes.
python3 - site.txt 100000 <<'PY'
import random, sys
random.seed(12345)
pages, made, folders, path = int(sys.argv[2]), 0, 0, []
out = ['<?xml version="1.0" encoding="utf-16"?>\r\n<site name="Example site" version="17">\r\n']
while made < pages:
    indent = "  " * (len(path) + 1)
    roll = random.randrange(100)
    if roll < 8 and len(path) < 4:
        folders += 1
        out.append(f'{indent}<folder name="Folder {folders}" id="f{folders}" expanded="{random.randrange(2)}">\r\n')
        path.append(f"folder-{folders}/")
    elif roll < 14 and path:
        path.pop()
        out.append("  " * (len(path) + 1) + "</folder>\r\n")
    else:
        made += 1
        name = f"page-{made}"
        out.append(f'{indent}<page name="{name}" url="./{"".join(path)}{name}.html" title="Page {made} of the site" '
                   f'id="p{made}" modified="2024-0{1 + random.randrange(9)}-1{random.randrange(10)}" />\r\n')
while path:
    path.pop()
    out.append("  " * (len(path) + 1) + "</folder>\r\n")
out.append("</site>\r\n")
open(sys.argv[1], "w", newline="").write("".join(out))
PY

# peak_kb COMMAND...: the peak resident memory of the command and its children, in KB.
peak_kb() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }

rss() {  # LABEL HOST...: the site verb's peak above info's, over the text's size, each round
  local label=$1 round site info
  shift
  : >"$label.ratios"
  for ((round = 0; round < ROUNDS; ++round)); do
    info=$(peak_kb "$@" info)
    site=$(peak_kb "$@" site site.txt)
    echo "$site $info $(stat -c %s site.txt)" | awk '{ printf "%.3f\n", ($1 - $2) * 1024 / $3 }' >>"$label.ratios"
  done
  ratio_of "$label"
}
echo
echo "The site verb, 100 000 pages ($(($(stat -c %s site.txt) / 1000)) kB of UTF-8): peak resident memory above info's, over the text:"
rss "site, native" "$HOST"
if [ "$WINE" = --wine ]; then rss "site, Wine" "$ROOT/lumivane"; fi
