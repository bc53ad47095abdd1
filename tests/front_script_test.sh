#!/usr/bin/env bash
# The front script `./lumivane` from outside, as a user runs it:
#  - verbs run in the caller's folder: relative project files, output folders and the paths of
#    --from, --site, --samples and --jquery are taken from there, with either host, while the
#    script's own files (builds, pictures, jQuery) are found from where it lies, and a project's
#    relative pictures from the project's folder;
#  - runs at the same time are independent (20 rounds of two parallel `info`), and two started at
#    once set up and build one after the other;
#  - a run whose Windows host is stopped from outside never ends with exit code 0;
#  - windowed verbs (gallery, edit) work beside runs without a display, on a private Xvfb;
#  - the machine's setup (Debian packages, npm packages) is checked once, not by every verb;
#  - --help lists every verb, and VERB --help prints the verb's usage.
# Runs in the Wine prefix LUMIVANE_WINEPREFIX (build/wine-test when not set), whose server it
# stops on purpose.
. "$(dirname "$0")/prologue.sh" front_script_test
L="$ROOT/lumivane"
export LUMIVANE_WINEPREFIX="${LUMIVANE_WINEPREFIX:-$ROOT/build/wine-test}"
export WINEPREFIX="$LUMIVANE_WINEPREFIX" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# The stamps of the machine's set-up, copied into a folder of this test's own, which it removes
# and alters while other tests use the machine's.
export LUMIVANE_SETUP_STAMPS="$T/setup"
STAMPS="$LUMIVANE_SETUP_STAMPS"
cp -r "$ROOT/build/setup" "$T/stamps.saved"
restore_stamps() { rm -rf "$STAMPS"; cp -r "$T/stamps.saved" "$STAMPS"; }
restore_stamps

# --- Setup is checked once -------------------------------------------------------------------
# Stand-ins for the package tools that only note that they were asked.
mkdir -p "$T/tools"
for tool in dpkg-query npm; do
  printf '#!/bin/sh\necho "%s $*" >>"%s/asked"\nprintf "install ok installed"\n' "$tool" "$T" >"$T/tools/$tool"
  chmod +x "$T/tools/$tool"
done
asked() { if [ -f "$T/asked" ]; then wc -l <"$T/asked"; else echo 0; fi; }
with_tools() { PATH="$T/tools:$PATH" "$@" >/dev/null 2>>"$T/setup.err"; }
rm -rf "$STAMPS"
with_tools "$L" --native info
grep -q '^dpkg-query' "$T/asked" && grep -q '^npm ci' "$T/asked" || fail "without its stamps, setup checked nothing"
# A verb asks for what verbs need: the host's toolchain and Wine, npm's dependencies; not the
# tests' tools nor their npm packages.
grep -q "^dpkg-query .* g++-mingw-w64-i686$" "$T/asked" && grep -q "^dpkg-query .* wine32:i386$" "$T/asked" ||
  fail "a verb's setup did not check the cross compiler and Wine"
grep -q "^dpkg-query .* \(googletest\|clang-14\|xvfb\|chromium\)$" "$T/asked" && fail "a verb's setup checked the tests' packages"
grep -q '^npm ci .*--omit=dev' "$T/asked" || fail "a verb's setup installed every npm package: $(grep '^npm' "$T/asked")"
grep -q '^Installing the npm packages verbs use' "$T/setup.err" || fail "the set-up's steps are not named: $(cat "$T/setup.err")"
rm -f "$T/asked"
with_tools "$L" --native info
with_tools "$L" info
[ "$(asked)" = 0 ] || fail "verbs checked the setup again: $(cat "$T/asked")"
# snapshot's group adds the browser; the tests' set-up adds the rest and every npm package, after
# which verbs ask for nothing.
with_tools "$L" snapshot no-such.lvp out.png || true
grep -q "^dpkg-query .* chromium$" "$T/asked" || fail "snapshot's setup did not check for Chromium"
grep -q "^dpkg-query .* g++-mingw-w64-i686$" "$T/asked" && fail "snapshot's setup checked the verbs' packages again"
rm -f "$T/asked"
with_tools "$L" build
grep -q "^dpkg-query .* googletest$" "$T/asked" || fail "build's setup did not check the tests' packages"
grep -qx 'npm ci --no-audit --no-fund --loglevel=http' "$T/asked" || fail "build's setup did not install every npm package"
rm -f "$T/asked"
with_tools "$L" --native info
[ "$(asked)" = 0 ] || fail "a verb after the full set-up checked again: $(cat "$T/asked")"
for stamp in verbs npm; do
  echo "another package list or lockfile" >"$STAMPS/$stamp"
  with_tools "$L" --native info
  [ "$(asked)" -gt 0 ] || fail "a stale $stamp stamp was taken for a setup done"
  rm -f "$T/asked"
done
restore_stamps
echo "setup is checked once"

# --- Runs started at once set up and build one after the other -------------------------------
# Stand-ins for npm and ninja that take a while and note when each began and ended; two verbs
# started at once where nothing is set up yet. The second waits for the first (and says so), then
# finds the set-up done and only checks the build.
mkdir -p "$T/slow"
for tool in npm ninja; do
  printf '#!/bin/sh\necho "begin %s $$" >>"%s/steps"\nsleep 2\necho "end %s $$" >>"%s/steps"\n' \
    "$tool" "$T" "$tool" "$T" >"$T/slow/$tool"
  chmod +x "$T/slow/$tool"
done
rm -rf "$STAMPS"
rc1=0 rc2=0
PATH="$T/slow:$T/tools:$PATH" "$L" --native info >"$T/at-once.1" 2>"$T/at-once.1.err" & p1=$!
PATH="$T/slow:$T/tools:$PATH" "$L" --native info >"$T/at-once.2" 2>"$T/at-once.2.err" & p2=$!
wait $p1 || rc1=$?
wait $p2 || rc2=$?
[ $rc1 = 0 ] && [ $rc2 = 0 ] || fail "runs at once: exit codes $rc1 and $rc2: $(cat "$T"/at-once.*.err)"
grep -q '"toolbarText": "Lumivane"' "$T/at-once.1" && grep -q '"toolbarText": "Lumivane"' "$T/at-once.2" ||
  fail "runs at once: an info printed other output"
# Each step ends before the next begins, and npm ran once.
awk '$1 == "begin" { if (open) bad = 1; open = $2 " " $3 } $1 == "end" { if (open != $2 " " $3) bad = 1; open = "" }
     END { exit bad || open != "" }' "$T/steps" || fail "runs at once set up or built at the same time: $(cat "$T/steps")"
[ "$(grep -c '^begin npm' "$T/steps")" = 1 ] || fail "runs at once both installed the npm packages: $(cat "$T/steps")"
[ "$(grep -c '^begin ninja' "$T/steps")" = 2 ] || fail "runs at once: not both checked the build: $(cat "$T/steps")"
cat "$T"/at-once.*.err | grep -q '^Another run of ./lumivane is setting up or building here; waiting for it to finish$' ||
  fail "the run that waited did not say so: $(cat "$T"/at-once.*.err)"
restore_stamps
echo "runs started at once set up and build one after the other"

# --- Help ------------------------------------------------------------------------------------
# --help lists the front script's verbs and every verb of the host, from the host's own table;
# VERB --help prints the verb's usage and exits 0, with either host.
"$L" --help >"$T/help" 2>"$T/help.err" || fail "--help failed: $(cat "$T/help.err")"
for verb in demo snapshot test build bench preview gallery info new show output publish draw edit site; do
  grep -qE "^  (\./lumivane )?$verb( |$)" "$T/help" || fail "--help does not list $verb: $(cat "$T/help")"
done
for verb in info new show demo output publish draw edit site; do
  for host in windows native; do
    if [ $host = native ]; then H=("$L" --native); else H=("$L"); fi
    "${H[@]}" $verb --help >"$T/verb-help" 2>"$T/verb-help.err" || fail "$host: $verb --help: $(cat "$T/verb-help.err")"
    grep -q "^usage: lumivane $verb" "$T/verb-help" || fail "$host: $verb --help printed $(cat "$T/verb-help")"
  done
done
# The script's own verbs answer --help from its opening comment, and do nothing else (test
# --help runs no test).
for args in test build bench snapshot preview "edit x.lvp --preview" "--native snapshot"; do
  read -r -a argv <<<"$args"
  verb=${argv[0]}
  [ "$verb" = --native ] && verb=${argv[1]}
  timeout 60 "$L" "${argv[@]}" --help >"$T/verb-help" 2>"$T/verb-help.err" || fail "$args --help: $(cat "$T/verb-help.err")"
  grep -q "^  \./lumivane $verb " "$T/verb-help" || fail "$args --help printed $(cat "$T/verb-help")"
  [ ! -s "$T/verb-help.err" ] || fail "$args --help did more: $(cat "$T/verb-help.err")"
done
"$L" gallery --help >"$T/verb-help" 2>"$T/verb-help.err" || fail "gallery --help: $(cat "$T/verb-help.err")"
grep -q "^usage: lumivane gallery" "$T/verb-help" || fail "gallery --help printed $(cat "$T/verb-help")"
echo "--help lists every verb, and each verb's --help its usage"

# --- Verbs in the caller's folder ------------------------------------------------------------
# A caller's folder with a space in its name, holding its own pictures, jQuery and site text.
caller="$T/caller dir"
mkdir -p "$caller/pics"
cp "$ROOT"/samples/sample-*.png "$caller/pics/"
cp "$ROOT/node_modules/jquery/dist/jquery.js" "$caller/jq.js"   # not the minified default
printf '<site><page name="Home" url="./index.html"/></site>' >"$caller/site.xml"
printf '{"m_strTitle":"From a file","m_arrSlides":["pics\\\\sample-2.png","pics\\\\sample-5.png"]}' >"$caller/settings.json"
before="$(cd "$ROOT" && git status --porcelain --ignored | sort)"

for host in windows native; do
  if [ $host = native ]; then H=("$L" --native); else H=("$L"); fi
  (
    cd "$caller"
    "${H[@]}" new "$host.lvp" --from settings.json >/dev/null
    "${H[@]}" show "$host.lvp" >"$host.show"
    "${H[@]}" publish "$host.lvp" "out-$host" --jquery jq.js >/dev/null
    "${H[@]}" demo >"$host.demo"                                  # the default site/
    "${H[@]}" demo "demo-$host" --samples pics --site site.xml >/dev/null
    "${H[@]}" site site.xml --find home >"$host.find"
  ) || fail "$host: a verb failed in the caller's folder"
  grep -q '"m_strTitle": "From a file"' "$caller/$host.show" || fail "$host: --from settings.json was not read"
  cmp -s "$caller/out-$host/jquery-1.12.4.min.js" "$caller/jq.js" || fail "$host: --jquery jq.js was not taken from the caller's folder"
  [ -f "$caller/out-$host/images/sample-5.png" ] || fail "$host: the project's relative pictures were not published"
  grep -qF "published: $caller/site/index.html" "$caller/$host.demo" || fail "$host: the demo's default site/ is not in the caller's folder"
  cmp -s "$caller/site/jquery-1.12.4.min.js" "$ROOT/node_modules/jquery/dist/jquery.min.js" ||
    fail "$host: the demo's default jQuery was not found from the script's folder"
  cmp -s "$caller/site/images/sample-6.png" "$ROOT/samples/sample-6.png" || fail "$host: the demo's own pictures are missing"
  cmp -s "$caller/demo-$host/images/sample-1.png" "$caller/pics/sample-1.png" || fail "$host: --samples pics was not taken from the caller's folder"
  grep -q '"name":"Home"' "$caller/$host.find" || fail "$host: site site.xml was not read"
  rm -rf "$caller/site"
done
# A project kept in a folder of its own with its pictures beside it, published from the folder
# above: its relative pictures are found from the project's folder, without a word.
mkdir -p "$caller/walls/pics"
cp "$ROOT/samples/sample-3.png" "$caller/walls/pics/beside.png"
for host in windows native; do
  if [ $host = native ]; then H=("$L" --native); else H=("$L"); fi
  (cd "$caller" && "${H[@]}" new walls/b.lvp --from '{"m_arrSlides":["pics\\beside.png","pics\\beside.png"]}' >/dev/null &&
    "${H[@]}" publish walls/b.lvp "above-$host" >/dev/null 2>"$T/above.err") || fail "$host: publish walls/b.lvp: $(cat "$T/above.err")"
  cmp -s "$caller/above-$host/images/beside.png" "$ROOT/samples/sample-3.png" || fail "$host: the picture beside the project was not published"
  [ ! -s "$T/above.err" ] || fail "$host: publish walls/b.lvp warned: $(cat "$T/above.err")"
done
cmp -s "$caller/windows.lvp" "$caller/native.lvp" || fail "the hosts wrote different project files"
diff -r "$caller/out-windows" "$caller/out-native" >&2 || fail "the hosts published different sites"
(cd "$caller" && "$L" draw windows.lvp wall.png) || fail "draw in the caller's folder failed"
[ -s "$caller/wall.png" ] || fail "draw wrote no picture in the caller's folder"
[ "$(cd "$ROOT" && git status --porcelain --ignored | sort)" = "$before" ] || fail "a verb wrote into the project's folder"
echo "verbs run in the caller's folder with both hosts"

# --- Folders Wine cannot name ---------------------------------------------------------------
# Wine starts a program whose folder it cannot name in the prefix's C:\windows; the Windows host
# must refuse there, with a clear line and a non-zero exit code, and write nothing anywhere. A
# folder Wine names on another drive (inside the prefix's C:) and one with a name outside ASCII
# are the caller's folder all the same.
unnamed="$T/unnamed"
long="$unnamed/$(printf 'd%.0s' $(seq 1 200))/$(printf 'e%.0s' $(seq 1 60))"
mkdir -p "$unnamed/q\"uote" "$unnamed/star*" "$unnamed/ask?" "$unnamed/lt<" "$unnamed/gt>" "$unnamed/pipe|" "$long"
: >"$unnamed/settings.json"
windir="$WINEPREFIX/drive_c/windows"
rm -rf "$windir/t.lvp" "$windir/out"   # the names the verbs below would write there
for dir in "$unnamed/q\"uote" "$unnamed/star*" "$unnamed/ask?" "$unnamed/lt<" "$unnamed/gt>" "$unnamed/pipe|" "$long"; do
  for verb in "new t.lvp" "publish t.lvp out" "show t.lvp"; do
    rc=0
    (cd "$dir" && "$L" $verb) >"$T/unnamed.out" 2>"$T/unnamed.err" || rc=$?
    [ $rc != 0 ] || fail "$dir: $verb exited 0"
    grep -qF "the Windows host cannot work in the folder it was called from, $dir: Wine cannot name it" "$T/unnamed.err" ||
      fail "$dir: $verb: $(cat "$T/unnamed.err")"
  done
  [ -z "$(ls -A "$dir" | grep -v '^[de]*$')" ] || fail "$dir: a refused verb wrote $(ls -A "$dir")"
done
[ ! -e "$windir/t.lvp" ] && [ ! -e "$windir/out" ] || fail "a refused verb wrote into C:\\windows"
inprefix="$WINEPREFIX/drive_c/lumivane-caller.$$"
mkdir -p "$inprefix" "$unnamed/Grüße 🌊"
for dir in "$inprefix" "$unnamed/Grüße 🌊"; do
  (cd "$dir" && "$L" new t.lvp >/dev/null && "$L" show t.lvp >/dev/null) || fail "$dir: a verb failed"
  [ -f "$dir/t.lvp" ] || fail "$dir: new wrote no project there"
done
rm -rf "$inprefix"
echo "the Windows host refuses a folder Wine cannot name"

# --- Parallel runs --------------------------------------------------------------------------
"$L" info >"$T/info.expected"
grep -q '"toolbarText": "Lumivane"' "$T/info.expected" || fail "info printed no display name"
for round in $(seq 1 20); do
  rc1=0 rc2=0
  "$L" info >"$T/info.1" 2>"$T/info.1.err" & p1=$!
  "$L" info >"$T/info.2" 2>"$T/info.2.err" & p2=$!
  wait $p1 || rc1=$?
  wait $p2 || rc2=$?
  [ $rc1 = 0 ] && [ $rc2 = 0 ] || fail "round $round: exit codes $rc1 and $rc2: $(cat "$T"/info.*.err)"
  cmp -s "$T/info.1" "$T/info.expected" && cmp -s "$T/info.2" "$T/info.expected" || fail "round $round: an info printed other output"
  # With nothing to set up or build, a verb prints what it prints and nothing besides.
  [ ! -s "$T/info.1.err" ] && [ ! -s "$T/info.2.err" ] || fail "round $round: info printed on standard error: $(cat "$T"/info.*.err)"
done
echo "20 rounds of two parallel info runs gave the full output"

# --- Runs whose Windows host is stopped from outside ---------------------------------------
python3 -c "import sys; open(sys.argv[1], 'w').write('<site>' + '<page name=\"p\" url=\"u\"/>' * 400000 + '</site>')" "$T/big.xml"

# stopped HOW: starts a long verb (site of a large text), stops it HOW once its Windows host
# runs, and expects a non-zero exit code.
stopped() {
  local how=$1 pid rc=0 waited=0
  # In a session of its own, with Ctrl+C's signal back to its default (a script's background jobs
  # start with it ignored), as a run in a terminal is.
  python3 -c 'import os, signal, sys; signal.signal(signal.SIGINT, signal.SIG_DFL); os.setsid(); os.execv(sys.argv[1], sys.argv[1:])' \
    "$L" site "$T/big.xml" >"$T/stopped.out" 2>"$T/stopped.err" & pid=$!
  until pgrep -f "lumivane.exe site $T/big.xml" >/dev/null; do
    sleep 0.1; waited=$((waited + 1))
    [ $waited -lt 600 ] || fail "$how: the Windows host never started"
  done
  sleep 0.5
  case $how in
    "its Wine server stopped") wineserver -k ;;
    "taskkill") wine taskkill /f /im lumivane.exe >/dev/null 2>&1 ;;
    "SIGTERM to the host") pkill -TERM -f "lumivane.exe site $T/big.xml" ;;
    "Ctrl+C") kill -INT -- -"$pid" ;;
  esac
  wait $pid || rc=$?
  [ $rc != 0 ] || fail "$how: the stopped run exited 0 (output: $(wc -c <"$T/stopped.out") bytes)"
  echo "stopped by $how: exit code $rc ($(head -c 100 "$T/stopped.err"))"
}
stopped "its Wine server stopped"
wineserver -w
stopped "taskkill"
stopped "SIGTERM to the host"
stopped "Ctrl+C"
# --- Windowed verbs beside runs without a display -----------------------------------------------
# A run without a display leaves Wine's shared desktop without one while it runs and a few seconds
# after (on a server it starts, Wine's services do the same), and no window can be made on that
# desktop: a windowed verb started then must show its windows all the same, waiting for nobody.
mkdir -p "$T/x"
. "$ROOT/tools/private_display.sh"
given_display=${DISPLAY-}
start_private_display front_script_test || fail "no private display"
D=$DISPLAY
if [ -n "$given_display" ]; then DISPLAY=$given_display; else unset DISPLAY; fi
shows_window() { xwininfo -display "$D" -root -tree 2>/dev/null | grep -q "\"$1\""; }
"$L" new "$T/windowed.lvp" >/dev/null
wineserver -k 2>/dev/null || true
env -u DISPLAY "$L" show "$T/windowed.lvp" >/dev/null   # starts the server, without a display
DISPLAY="$D" "$L" gallery --shot "$T/x/right-after.png" >/dev/null 2>"$T/x/right-after.err" ||
  fail "gallery right after a run without a display: $(cat "$T/x/right-after.err")"
[ -s "$T/x/right-after.png" ] || fail "gallery right after a run without a display wrote no picture"
env -u DISPLAY "$L" site "$T/big.xml" >/dev/null & long=$!
until pgrep -f "lumivane.exe site $T/big.xml" >/dev/null; do
  kill -0 $long 2>/dev/null || fail "the long run without a display ended before it was seen"
  sleep 0.1
done
DISPLAY="$D" "$L" gallery --shot "$T/x/during.png" >/dev/null 2>"$T/x/during.err" ||
  fail "gallery while a run without a display goes on: $(cat "$T/x/during.err")"
# edit's sheet, in a session of its own so that Ctrl+C ends it there
DISPLAY="$D" python3 -c 'import os, signal, sys; signal.signal(signal.SIGINT, signal.SIG_DFL); os.setsid(); os.execv(sys.argv[1], sys.argv[1:])' \
  "$L" edit "$T/windowed.lvp" >"$T/x/edit.out" 2>&1 & edit=$!
waited=0
until shows_window Lumivane; do
  kill -0 $edit 2>/dev/null || fail "edit while a run without a display goes on ended: $(cat "$T/x/edit.out")"
  sleep 0.1; waited=$((waited + 1))
  [ $waited -lt 600 ] || fail "edit showed no sheet on the display: $(cat "$T/x/edit.out")"
done
kill -INT -- -"$edit"
wait $edit || true
wait $long || fail "the run without a display beside them failed"
stop_private_display
echo "windowed verbs work beside runs without a display"

# A run that is not stopped still ends with the host's own exit code.
"$L" site "$T/big.xml" --find p >/dev/null || fail "an unstopped run failed"
if "$L" show "$T/missing.lvp" 2>/dev/null; then fail "a failing verb exited 0"; fi
echo "front script passed"
