#!/usr/bin/env bash
# The history as another program sees it: the test program types addresses into a history combo
# (one case, which leaves its values in place), then `wine reg query` reads them from the UI
# tests' prefix once the program and its Wine server have ended: the two remembered addresses,
# each as REG_SZ "address|", and nothing else. Run by with_display.sh, which gives the display
# and the prefix.
#   with_display.sh ROOT ARTIFACTS bash history_reg_query.sh PROGRAM
. "$(dirname "$0")/../../tests/prologue.sh" history_reg_query
program=$1

LV_KEEP_HISTORY=1 wine "$program" --gtest_filter='*ForTheShell*'
# A server started afresh reads the registry from the prefix's files.
wineserver -k 2>/dev/null || true
wineserver -w

key='HKCU\Software\Lumivane Tests\History Combo Tests\URL_History'
out=$(wine reg query "$key" </dev/null 2>&1 | tr -d '\r') || fail "reg query failed: $out"
wine reg delete "$key" /f </dev/null >/dev/null 2>&1 || true

values=$(printf '%s\n' "$out" | grep -E '^ +URL_History[0-9]+ ' | sed -E 's/^ +//; s/ {4}/\t/g')
expected=$(printf 'URL_History0\tREG_SZ\thttp://first.example/|\nURL_History1\tREG_SZ\thttps://second.example/a b|')
[ "$values" = "$expected" ] || fail "expected
$expected
got
$out"
echo "reg query reads the history back: $(printf '%s\n' "$values" | wc -l) values"
