#!/usr/bin/env bash
# The history as another program sees it: the test program types addresses into a history combo
# (one case, which leaves its values in place), then `wine reg query` reads them from the UI
# tests' prefix: the two remembered addresses, each as REG_SZ "address|", and nothing else.
#   history_reg_query.sh WITH_DISPLAY PREFIX ARTIFACTS PROGRAM
. "$(dirname "$0")/../../tests/prologue.sh" history_reg_query
with_display=$1 prefix=$2 artifacts=$3 program=$4

LV_KEEP_HISTORY=1 bash "$with_display" "$prefix" "$artifacts" "$program" --gtest_filter='*ForTheShell*'

export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
key='HKCU\Software\Lumivane Tests\History Combo Tests\URL_History'
out=$(env -u DISPLAY wine reg query "$key" </dev/null 2>&1 | tr -d '\r') || fail "reg query failed: $out"
env -u DISPLAY wine reg delete "$key" /f </dev/null >/dev/null 2>&1 || true
env -u DISPLAY wineserver -k 2>/dev/null || true

values=$(printf '%s\n' "$out" | grep -E '^ +URL_History[0-9]+ ' | sed -E 's/^ +//; s/ {4}/\t/g')
expected=$(printf 'URL_History0\tREG_SZ\thttp://first.example/|\nURL_History1\tREG_SZ\thttps://second.example/a b|')
[ "$values" = "$expected" ] || fail "expected
$expected
got
$out"
echo "reg query reads the history back: $(printf '%s\n' "$values" | wc -l) values"
