#!/usr/bin/env bash
# `./lumivane snapshot` from outside: one PNG with a shot per position side by side, each at the
# window's size (a phone's at three device pixels per CSS pixel); the page really scrolled
# between positions; bad options, a project that does not publish and a stop by a signal fail
# plainly, leave OUT as it was and leave no temporary folder behind.
#   snapshot_verb.sh [--native]
. "$(dirname "$0")/prologue.sh" snapshot_verb
L=("$ROOT/lumivane" "$@")
mkdir -p "$T/tmp"
export TMPDIR="$T/tmp"
size() { identify -format '%wx%h' "$1"; }
width() { identify -format '%w' "$1"; }
height() { identify -format '%h' "$1"; }
# The snapshot's own folder and the browser's profile (Wine keeps files of its own there too).
leftovers() {
  local left
  left="$(ls -A "$T/tmp" | grep -E '^(lumivane-snapshot-|playwright)' || true)"
  [ -z "$left" ] || fail "$1 left behind: $left"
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
leftovers "a snapshot"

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

# Stopped by a signal while the browser runs: the shell's status for that signal (128 + its
# number), OUT as it was, nothing left behind.
browser_started() { ls -A "$T/tmp" | grep -q '^playwright'; }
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
echo "snapshot verb: shots side by side at the window's size, the page scrolled, refusals plain"
