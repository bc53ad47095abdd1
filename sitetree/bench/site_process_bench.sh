#!/usr/bin/env bash
# Whole processes of the site verb beside pugixml, on the benchmarks' site text of PAGES pages
# (100 000 by default; lv_site_text writes it):
#   - `site FILE --find NAME` of the native host against lv_site_pugixml, a program that reads the
#     same file, turns it into UTF-16 by the same conversion and builds pugixml's DOM from that
#     UTF-16, then finds the same node: the ratio of their wall times, and each one's median time;
#   - the peak resident memory of each above its own run on an empty text, over the text's size;
#   - with --wine, the Windows host's `site --find` under Wine, less its `info` (the host's start),
#     against the native host's less its own `info`: what the parse and the search cost under Wine
#     beside what they cost natively; and its peak memory as above.
# NAME is the last page, so that the search walks the whole tree. Each pair runs in turn, ROUNDS
# times (the order changing each round); a figure is the median of the rounds, with the lowest and
# highest beside it.
#
#   sitetree/bench/site_process_bench.sh ROOT [ROUNDS] [--wine] [--pages PAGES]
set -euo pipefail

ROOT=$(cd "$1" && pwd)  # the script works in a folder of its own
shift
ROUNDS=7
WINE=
PAGES=100000
while [ $# -gt 0 ]; do
  case $1 in
    --wine) WINE=1 ;;
    --pages) PAGES=$2; shift ;;
    *) ROUNDS=$1 ;;
  esac
  shift
done
BIN="$ROOT/build/native/bin"
HOST="$BIN/lumivane"
for program in lumivane lv_site_text lv_site_pugixml; do
  [ -x "$BIN/$program" ] || { echo "site_process_bench: build $program of the native build first" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
. "$ROOT/tools/bench/process_pairs.sh"  # pair, ratio_of, peak_kb

"$BIN/lv_site_text" "$PAGES" site.txt
: >empty.txt
NAME="page-$PAGES"
SIZE=$(stat -c %s site.txt)

# median_ms NAME COLUMN: the median of one side's times in NAME.times, in milliseconds.
median_ms() { awk -v c="$2" '{ print $c / 1000 }' "$1.times" | sort -n | awk '{ v[NR] = $1 } END { printf "%.0f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# command_for KIND FILE: the command that finds NAME in FILE, into CMD: the native host, the
# Windows host (through the front script, under Wine) or the yardstick.
command_for() {
  case $1 in
    native) CMD=("$HOST" site "$2" --find "$NAME") ;;
    wine) CMD=("$ROOT/lumivane" site "$2" --find "$NAME") ;;
    pugixml) CMD=("$BIN/lv_site_pugixml" "$2" "$NAME") ;;
  esac
}

# peak_over_text LABEL KIND: each round, the command's peak on the text less its peak on the
# empty text, over the text's size.
peak_over_text() {
  local label=$1 kind=$2 round full empty
  : >"$label.ratios"
  for ((round = 0; round < ROUNDS; ++round)); do
    command_for "$kind" empty.txt
    empty=$(peak_kb "${CMD[@]}")
    command_for "$kind" site.txt
    full=$(peak_kb "${CMD[@]}")
    echo "$full $empty $SIZE" | awk '{ printf "%.3f\n", ($1 - $2) * 1024 / $3 }' >>"$label.ratios"
  done
  ratio_of "$label"
}

echo "The site verb on $PAGES pages ($((SIZE / 1000)) kB of UTF-8), whole processes, $ROUNDS rounds:"
pair "site --find vs pugixml from UTF-16" "\"$HOST\" site site.txt --find $NAME" "\"$BIN/lv_site_pugixml\" site.txt $NAME"
echo "  medians: site --find $(median_ms "site --find vs pugixml from UTF-16" 1) ms, pugixml $(median_ms "site --find vs pugixml from UTF-16" 2) ms"
echo "Peak resident memory above an empty text's, over the text:"
peak_over_text "site --find, native" native
peak_over_text "pugixml from UTF-16" pugixml

if [ -n "$WINE" ]; then
  # Four runs a round, the order of the two hosts changing each round.
  label="site --find less info, Wine vs native"
  : >"$label.ratios"
  : >"$label.times"
  "$ROOT/lumivane" site site.txt --find "$NAME" >/dev/null 2>&1; "$ROOT/lumivane" info >/dev/null 2>&1  # warm
  for ((round = 0; round < ROUNDS; ++round)); do
    declare -A took=()
    order=(wine native)
    ((round % 2)) && order=(native wine)
    for host in "${order[@]}"; do
      for verb in site info; do
        command_for "$host" site.txt
        [ $verb = site ] || CMD=("${CMD[0]}" info)
        t0=${EPOCHREALTIME/[.,]/}
        "${CMD[@]}" >/dev/null 2>&1
        t1=${EPOCHREALTIME/[.,]/}
        took[$host-$verb]=$((t1 - t0))
      done
    done
    echo "$((took[wine-site] - took[wine-info])) $((took[native-site] - took[native-info])) ${took[wine-info]} ${took[native-info]}" >>"$label.times"
    tail -1 "$label.times" | awk '{ printf "%.4f\n", $1 / $2 }' >>"$label.ratios"
  done
  echo "Under Wine:"
  ratio_of "$label"
  echo "  medians: site --find less info $(median_ms "$label" 1) ms under Wine, $(median_ms "$label" 2) ms natively;" \
    "info $(median_ms "$label" 3) ms under Wine, $(median_ms "$label" 4) ms natively"
  peak_over_text "site --find, Wine" wine
fi
