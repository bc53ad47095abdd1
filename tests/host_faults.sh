#!/usr/bin/env bash
# The stand-in host against input and machines that fail it: memory that runs out over what a
# file holds, a full disk under a project or a page being written, a publish that came out short,
# and files that are no project. Each must end with one line naming the file and exit code 1,
# and leave what was there before as it was.
#   host_faults.sh wine|native|sanitized HOST
# (sanitized: the native host built with the sanitizers, which cannot run with limited memory.)
# The full-disk cases need a file system of their own: a private mount namespace for the native
# host (root or a user namespace), a mount the Wine server sees for the Windows host (root).
. "$(dirname "$0")/prologue.sh" host_faults
kind=$1 host=$2
if [ "$kind" = wine ]; then H=(wine "$host"); else H=("$host"); fi
cd "$T"

# refused EXPECTED COMMAND...: the command exits with 1 and writes one line holding EXPECTED.
refused() {
  local expected=$1 rc=0
  shift
  "$@" >"$T/out" 2>"$T/err" || rc=$?
  [ $rc = 1 ] || fail "$*: exit code $rc, not 1 ($(head -c 300 "$T/err"))"
  [ "$(wc -l <"$T/err")" = 1 ] || fail "$*: the error is not one line: $(head -c 300 "$T/err")"
  grep -qF -- "$expected" "$T/err" || fail "$*: expected '$expected', got: $(cat "$T/err")"
}

# A record whose slide list claims COUNT empty slides, each one byte (an empty 8-bit string).
"${H[@]}" new mark.lvp --from '{"m_arrSlides":["MARK"]}' >/dev/null
many_slides() {
  python3 - "$1" "$2" <<'PY'
import struct, sys
record = open("mark.lvp", "rb").read()
mark = b"\x01\x00\xff\xfe\xff\x04M\x00A\x00R\x00K\x00"
assert record.count(mark) == 1
n = int(sys.argv[2])
open(sys.argv[1], "wb").write(record.replace(mark, b"\xff\xff" + struct.pack("<I", n) + b"\x00" * n))
PY
}

# --- Memory. The native host runs with its address space limited; the 32-bit Windows host gets
# a record that would need more than its 2 GB.
case $kind in
  native)
    many_slides slides.lvp 10000000   # 10 MB that claim 10 million slides
    python3 -c "
open('big.json', 'w').write('{\"m_arrSlides\":[' + ','.join(['\"\"'] * 5000000) + ']}')
open('big.site', 'w').write('<site>' + '<page name=\"p\" url=\"u\"/>' * 1000000 + '</site>')"
    limited() { (ulimit -v 400000; exec "$@"); }
    refused "slides.lvp: not enough memory" limited "${H[@]}" show slides.lvp
    refused "slides.lvp: not enough memory" limited "${H[@]}" output slides.lvp html
    refused "slides.lvp: not enough memory" limited "${H[@]}" publish slides.lvp out
    refused "big.json: not enough memory" limited "${H[@]}" new from-json.lvp --from big.json
    refused "big.site: not enough memory" limited "${H[@]}" site big.site
    refused "big.site: not enough memory" limited "${H[@]}" output mark.lvp html --site big.site
    [ ! -e from-json.lvp ] || fail "a project was written when memory ran out"
    # show writes its JSON view as it reads the record: it stays within 64 times the file (as
    # loading does) plus the host's own 100 MB, and prints every slide.
    rc=0
    (ulimit -v $((64 * $(stat -c %s slides.lvp) / 1024 + 100000)); exec "${H[@]}" show slides.lvp) >shown.json 2>"$T/err" || rc=$?
    [ $rc = 0 ] || fail "show of 10 million slides within 64 times the file: exit code $rc ($(cat "$T/err"))"
    [ "$(grep -c '^    "",\{0,1\}$' shown.json)" = 10000000 ] || fail "show of 10 million slides did not print them all"
    rm -f shown.json
    ;;
  wine)
    many_slides slides.lvp 100000000  # 100 MB that claim 100 million slides: 2.4 GB of strings
    for verb in "show slides.lvp" "output slides.lvp html" "publish slides.lvp out" "draw slides.lvp out.png"; do
      read -r -a argv <<<"$verb"
      refused "slides.lvp: not enough memory" "${H[@]}" "${argv[@]}"
    done
    [ ! -e out.png ] || fail "a picture was written when memory ran out"
    ;;
esac
rm -f slides.lvp big.json big.site

# --- Output into a pipe its reader closes early (| head -c 10). The native host ends by SIGPIPE,
# exit status 141, as Unix tools do; the Windows host, which Wine spares the signal, ends with its
# one line and exit code 1.
python3 -c "import json; print(json.dumps({'m_arrSlides': ['p%d.png' % i for i in range(200000)]}))" >many.json
"${H[@]}" new many.lvp --from many.json >/dev/null
{ rc=0; "${H[@]}" show many.lvp 2>"$T/err" || rc=$?; echo $rc >"$T/rc"; } | head -c 10 >/dev/null
rc=$(cat "$T/rc")
if [ "$kind" = wine ]; then
  [ $rc = 1 ] || fail "show into a closed pipe: exit code $rc, not 1"
  grep -qxF "lumivane: the standard output could not be written whole" "$T/err" || fail "show into a closed pipe: $(cat "$T/err")"
else
  [ $rc = 141 ] || fail "show into a closed pipe: exit status $rc, not 141 (SIGPIPE)"
fi
rm -f many.json many.lvp

# --- Files that are no project: a pipe (which must not hang the host) and, under Windows, a
# device name; neither is read or written.
mkfifo pipe.lvp
refused "pipe.lvp: is not a regular file" timeout 60 "${H[@]}" show pipe.lvp
refused "pipe.lvp: is not a regular file" timeout 60 "${H[@]}" new pipe.lvp
if [ "$kind" = wine ]; then
  refused "nul.lvp: is not a regular file" "${H[@]}" new nul.lvp
  refused "nul.lvp: is not a regular file" "${H[@]}" show nul.lvp
fi

# --- A full disk (native: a small file system of our own in a private mount namespace, as root
# or in a user namespace; the Windows build's replacement is tested in the layer's tests).
if [ "$kind" != wine ]; then
  if [ "$(id -u)" = 0 ]; then NS=(unshare -m --propagation private); else NS=(unshare -rm); fi
  mkdir disk
  if "${NS[@]}" true 2>/dev/null; then
    # A project of about 40 KB is there; the disk is filled; a new project of about 400 KB over
    # it fails and the old one stays, with nothing left beside it.
    python3 -c "
open('old.json', 'w').write('{\"m_strTitle\":\"' + 'o' * 20000 + '\"}')
open('new.json', 'w').write('{\"m_strTitle\":\"' + 'n' * 200000 + '\"}')"
    "${H[@]}" new before.lvp --from old.json >/dev/null
    "${NS[@]}" bash -c '
      set -e
      mount -t tmpfs -o size=1m none disk
      cp before.lvp disk/project.lvp
      head -c 900000 /dev/zero >disk/filler || true
      rc=0
      "$@" new disk/project.lvp --from new.json 2>err || rc=$?
      ls disk >listing
      cmp -s before.lvp disk/project.lvp && echo same >kept || true
      echo $rc >rc' _ "${H[@]}"
    [ "$(cat rc)" = 1 ] || fail "new on a full disk: exit code $(cat rc)"
    grep -q "disk/project.lvp: the disk is full" err || fail "new on a full disk: $(cat err)"
    [ -f kept ] || fail "new on a full disk destroyed the old project"
    [ "$(tr '\n' ' ' <listing)" = "filler project.lvp " ] || fail "new on a full disk left: $(cat listing)"

    # A page whose scroll library runs out of room: index.html and jQuery fit, the library's
    # script does not; publish must say so.
    "${H[@]}" new small.lvp >/dev/null
    rm -f rc err
    "${NS[@]}" bash -c '
      set -e
      mount -t tmpfs -o size=256k none disk
      # Room for the page, jQuery (24 pages of 4 KB), the style sheet (1) and 7 pages more: the
      # script needs 12.
      free=$(df -B1 --output=avail disk | tail -1)
      head -c $((free - 135168)) /dev/zero >disk/filler
      rc=0
      "$@" publish small.lvp disk/site >out 2>err || rc=$?
      echo $rc >rc' _ "${H[@]}"
    [ "$(cat rc)" = 1 ] || fail "publish on a full disk: exit code $(cat rc): $(cat err)"
    grep -q "not published whole: .*disk/site/js/locomotive-scroll.min.js ([0-9]* of 46929 bytes)" err ||
      grep -q "not published whole: .*disk/site/js/locomotive-scroll.min.js (missing)" err ||
      fail "publish on a full disk: $(cat err)"
    [ ! -s out ] || fail "publish on a full disk said: $(cat out)"
  else
    echo "host_faults: no private mount namespace here; the full-disk cases are left out" >&2
  fi
fi
# The Windows host on a full disk: Wine's server opens the files, so the small file system is
# mounted where the server sees it (as root only), below this test's folder, and unmounted at
# the end. A project and a picture are there; the disk is filled; writing either again fails and
# both stay as they were.
if [ "$kind" = wine ]; then
  if [ "$(id -u)" = 0 ] && mkdir wdisk && mount -t tmpfs -o size=1m none wdisk; then
    trap 'umount "$T/wdisk"; rm -rf "$T"' EXIT
    "${H[@]}" new wdisk/project.lvp >/dev/null
    "${H[@]}" draw wdisk/project.lvp wdisk/picture.png
    cp wdisk/project.lvp wdisk/picture.png .
    head -c 2000000 /dev/zero >wdisk/filler 2>/dev/null || true
    refused "wdisk/project.lvp: the disk is full" "${H[@]}" new wdisk/project.lvp --from '{"m_strTitle":"a longer title"}'
    refused "wdisk/picture.png: the disk is full" "${H[@]}" draw wdisk/project.lvp wdisk/picture.png --size 800x400
    cmp -s project.lvp wdisk/project.lvp || fail "new on a full disk destroyed the old project"
    cmp -s picture.png wdisk/picture.png || fail "draw on a full disk destroyed the old picture"
    [ "$(ls wdisk | tr '\n' ' ')" = "filler picture.png project.lvp " ] || fail "a full disk kept: $(ls wdisk)"
  else
    echo "host_faults: no file system of our own can be mounted here; the Windows full-disk cases are left out" >&2
  fi
fi
echo "host faults reported"
