#!/usr/bin/env bash
# How the stand-in host writes files, from outside: names as long as the file system takes, a
# project that is a symbolic link, the old file's permissions, links planted where a new file
# would be made, the pictures' times, runs that write the same files at the same time, a run
# stopped by Ctrl+C while it writes, and a picture republished on a full disk. Every run must end with complete files or fail for a real reason, and leave no file of
# its own behind.
#   file_writes.sh wine|native HOST
# The full-disk case needs a file system of its own: a private mount namespace for the native
# host (root or a user namespace), a mount the Wine server sees for the Windows host (root).
. "$(dirname "$0")/prologue.sh" file_writes
kind=$1 host=$2
if [ "$kind" = wine ]; then H=(wine "$host"); else H=("$host"); fi
cd "$T"

# no_leftovers FOLDER...: nothing but what the verbs meant to write, hidden files included.
no_leftovers() {
  local left
  left="$(find "$@" -name '*.tmp*')"
  [ -z "$left" ] || fail "files left behind: $left"
}

# --- Names as long as the file system takes (255 bytes), for a project and a published picture.
for length in 242 250 255; do
  name="$(printf 'n%.0s' $(seq $((length - 4)))).lvp"
  "${H[@]}" new "$name" --from '{"m_strTitle":"long"}' || fail "new of a $length-byte name failed"
  "${H[@]}" new "$name" --from '{"m_strTitle":"longer"}' || fail "new over a $length-byte name failed"
  "${H[@]}" show "$name" | grep -q '"m_strTitle": "longer"' || fail "the $length-byte project was not replaced"
  rm "$name"
done
mkdir pics
long_picture="$(printf 'p%.0s' $(seq 251)).png"
cp "$ROOT/samples/sample-1.png" "pics/$long_picture"
"${H[@]}" new long.lvp --from "{\"m_arrSlides\":[\"pics\\\\$long_picture\",\"pics\\\\$long_picture\"]}"
"${H[@]}" publish long.lvp long-site >/dev/null || fail "publish of a 255-byte picture name failed"
cmp -s "pics/$long_picture" "long-site/images/$long_picture" || fail "the 255-byte picture was not published"
no_leftovers .
echo "names of 242 to 255 bytes are written"

# --- A project that is a symbolic link stays one; the file it names gets the settings.
mkdir real
"${H[@]}" new real/project.lvp --from '{"m_strTitle":"before"}'
ln -s real/project.lvp link.lvp
"${H[@]}" new link.lvp --from '{"m_strTitle":"through the link"}'
[ -L link.lvp ] || fail "the link was replaced by a file"
"${H[@]}" show real/project.lvp | grep -q '"m_strTitle": "through the link"' || fail "the linked project kept its old settings"
no_leftovers .

# --- The old file's mode stays (files of the Windows build have none of their own: Wine gives
# a new file the mode of its umask).
if [ "$kind" = native ]; then
  chmod 600 real/project.lvp
  "${H[@]}" new real/project.lvp --from '{"m_strTitle":"private"}'
  [ "$(stat -c %a real/project.lvp)" = 600 ] || fail "a 600 project became $(stat -c %a real/project.lvp)"
fi
echo "links and modes are kept"

# --- Links planted where the new file would be made, at every name a writer could foresee (the
# names the process id and a count would give: natively the process's own id, which a shell that
# runs it knows beforehand; under Wine every id its server gives out, all small multiples of 4).
# None is followed: the file the links name stays as it was, and so do the links.
echo "the victim's own file" >victim.txt
cp victim.txt victim.before
if [ "$kind" = native ]; then
  sh -c 'for n in 1 2 3; do ln -s victim.txt ".planted.lvp.~$$-$n.tmp"; done; exec "$@"' sh "${H[@]}" new planted.lvp >/dev/null
else
  python3 -c 'import os; [os.symlink("victim.txt", ".planted.lvp.~%d-%d.tmp" % (pid, n)) for pid in range(4, 65537, 4) for n in (1, 2)]'
  "${H[@]}" new planted.lvp >/dev/null
fi
cmp -s victim.txt victim.before || fail "a link planted at a new file's name was followed: victim.txt now holds $(head -c 80 victim.txt)"
"${H[@]}" show planted.lvp >/dev/null || fail "the project was not written beside the planted links"
planted=$(find . -maxdepth 1 -name '.planted.lvp.~*' -type l | wc -l)
[ "$planted" -ge 3 ] || fail "the planted links were moved or removed: $planted left"
find . -maxdepth 1 -name '.planted.lvp.~*' -type l -delete
no_leftovers .
echo "links planted at the names a writer could foresee are not followed"

# --- Published copies of pictures keep their sources' time of last change, first published or
# published again over an older copy; the page is a new file, with the time it was written.
mkdir -p dated
cp "$ROOT/samples/sample-1.png" dated/old.png
touch -d @1500000000 dated/old.png
"${H[@]}" new dated.lvp --from '{"m_arrSlides":["dated\\old.png","dated\\old.png"]}'
for round in first again; do
  "${H[@]}" publish dated.lvp dated-site >/dev/null
  [ "$(stat -c %Y dated-site/images/old.png)" = 1500000000 ] ||
    fail "$round: the published copy has the time $(stat -c %y dated-site/images/old.png), not its source's"
  touch -d @1600000000 dated-site/images/old.png
done
[ "$(stat -c %Y dated-site/index.html)" -gt 1600000000 ] || fail "the page has an old time: $(stat -c %y dated-site/index.html)"
echo "published copies keep their sources' times"

# --- Overlapping runs on the same files: publishes into one folder, and `new` of one project.
cp "$ROOT"/samples/sample-*.png pics/
slides="$(for i in 1 2 3 4 5 6; do printf '"pics\\\\sample-%s.png",' $i; done)"
"${H[@]}" new wall.lvp --from "{\"m_arrSlides\":[${slides%,}]}"
"${H[@]}" publish wall.lvp expected >/dev/null
if [ "$kind" = wine ]; then runs=8; else runs=16; fi
for round in 1 2; do
  pids=()
  for i in $(seq $runs); do
    "${H[@]}" publish wall.lvp shared >"out.$i" 2>"err.$i" & pids+=($!)
  done
  for i in $(seq $runs); do
    wait "${pids[$((i - 1))]}" || fail "round $round: publish $i of $runs at once failed: $(cat "err.$i")"
  done
  diff -r expected shared >&2 || fail "round $round: the overlapping publishes left another site"
done
no_leftovers shared
pids=()
for i in $(seq 8); do
  "${H[@]}" new one.lvp --from "{\"m_strTitle\":\"writer $i\"}" 2>"err.$i" & pids+=($!)
done
for i in $(seq 8); do
  wait "${pids[$((i - 1))]}" || fail "new $i of 8 of one file at once failed: $(cat "err.$i")"
done
"${H[@]}" show one.lvp | grep -q '"m_strTitle": "writer [1-8]"' || fail "the overlapping new left no whole project"
no_leftovers .
echo "$runs overlapping publishes and 8 overlapping new each ended whole"

# --- Stopped while a large page is written. The run is in a session of its own with Ctrl+C's
# signal at its default, as in a terminal; the signal goes to its process group once the page's
# new file is there. (Wine may report 0 for a stopped program: the Windows host's mark of its
# normal end tells.)
python3 -c "import json; json.dump({'m_strTitle': 'x' * 60000000}, open('huge.json', 'w'))"   # a 60 MB page
"${H[@]}" new huge.lvp --from huge.json
# stopped_while_writing SIGNAL FOLDER: publishes the large page into FOLDER, stopped by SIGNAL.
stopped_while_writing() {
  rm -f done
  mkdir -p "$2"
  LUMIVANE_DONE_FILE="Z:${T//\//\\}\\done" python3 - "$1" "$2" "${H[@]}" publish huge.lvp "$2" <<'PY'
import os, signal, subprocess, sys, time
name, folder, command = sys.argv[1], sys.argv[2], sys.argv[3:]
def start():
    signal.signal(signal.SIGINT, signal.SIG_DFL)
    os.setsid()
run = subprocess.Popen(command, preexec_fn=start, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
deadline = time.time() + 120
while not any('index.html' in n and n.endswith('.tmp') for n in os.listdir(folder)):
    if run.poll() is not None or time.time() > deadline:
        sys.exit('the page was never being written (exit code %s)' % run.poll())
os.killpg(run.pid, getattr(signal, 'SIG' + name))
rc = run.wait()
if rc == 0 and (command[0] != 'wine' or os.path.exists('done')):
    sys.exit('the publish stopped by SIG%s exited 0' % name)
print('stopped by SIG%s while writing: exit code %d' % (name, rc))
PY
}

# Ctrl+C: the run leaves no file of its own.
stopped_while_writing INT stopped
# Wine's processes may end a moment after the one waited for.
for _ in $(seq 50); do [ -z "$(find stopped -name '*.tmp')" ] && break; sleep 0.1; done
no_leftovers stopped

# Killed outright, a run can remove nothing: what it leaves is hidden, a later publish into the
# folder goes on beside it, and the preview server does not serve it.
stopped_while_writing KILL killed
left="$(find killed -name '*.tmp')"
[ -n "$left" ] || fail "the killed run left nothing to look at"
case "${left##*/}" in .*) ;; *) fail "the killed run left a file that is not hidden: $left" ;; esac
"${H[@]}" publish wall.lvp killed >/dev/null || fail "a publish beside a killed run's file failed"
node --input-type=module - "$ROOT/tools/serve.mjs" killed "${left#killed/}" <<'JS' || fail "the preview server served the killed run's file"
const [module, folder, left] = process.argv.slice(2);
const { serve } = await import(module);
const { url, close } = await serve(folder, 0);
const page = await fetch(`${url}/index.html`);
const leftover = await fetch(`${url}/${encodeURIComponent(left)}`);
await close();
if (page.status !== 200 || leftover.status !== 404) {
  console.error(`index.html: ${page.status}, ${left}: ${leftover.status}`);
  process.exit(1);
}
JS
echo "a run stopped while it writes leaves nothing, or, killed, a hidden file nobody serves"

# --- A picture republished larger on a full disk: the run fails and the old copy stays whole.
full_disk_case() {
  "${H[@]}" new grown.lvp --from '{"m_arrSlides":["grow.png","grow.png"]}'
  head -c 100000 /dev/urandom >grow.png
  "${H[@]}" publish grown.lvp disk/site >/dev/null
  cp disk/site/images/grow.png old.png
  head -c 900000 /dev/urandom >grow.png
  # Room for the page and the scripts again, not for the grown picture.
  free=$(df -B1 --output=avail disk | tail -1)
  head -c $((free - 409600)) /dev/zero >disk/filler
  rc=0
  "${H[@]}" publish grown.lvp disk/site >/dev/null 2>err || rc=$?
  [ $rc = 1 ] || fail "publish of a grown picture on a full disk: exit code $rc"
  grep -q "not published whole: .*grow.png (100000 of 900000 bytes)" err || fail "publish on a full disk said: $(cat err)"
  cmp -s old.png disk/site/images/grow.png || fail "the full disk destroyed the old published picture"
  no_leftovers disk
}
if [ "$kind" = native ]; then
  if [ "$(id -u)" = 0 ]; then NS=(unshare -m --propagation private); else NS=(unshare -rm); fi
  mkdir disk
  if "${NS[@]}" true 2>/dev/null; then
    export -f full_disk_case fail no_leftovers
    "${NS[@]}" bash -c 'set -euo pipefail; H=("$@"); mount -t tmpfs -o size=1m none disk; full_disk_case' _ "${H[@]}"
  else
    echo "file_writes: no private mount namespace here; the full-disk case is left out" >&2
  fi
elif [ "$(id -u)" = 0 ] && mkdir disk && mount -t tmpfs -o size=1m none disk; then
  trap 'umount "$T/disk"; rm -rf "$T"' EXIT
  full_disk_case
else
  echo "file_writes: no file system of our own can be mounted here; the full-disk case is left out" >&2
fi
echo "file writes passed"
