#!/usr/bin/env bash
# zarbin-tool recalc on the demo firm: results, repeatability, a missing estimate, a folder in use.
set -u
tool="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/home.inc" "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

"$tool" init "$work/DATA" --demo 2>/dev/null || fail "init --demo"

first=$("$tool" recalc "$work/DATA" 2 2>"$work/err") || fail "recalc 2 exited $?"
[ -s "$work/err" ] && fail "unexpected messages: $(cat "$work/err")"
expected="Itogo=108620.00
RK=16293.00
ProchRash=2498.26
Skidka=0.00
NDS=22975.80
Pay=127411.26
BPay=75307.00"
[ "$first" = "$expected" ] || fail "totals of estimate 2:
$first"

again=$("$tool" recalc "$work/DATA" 2 2>/dev/null) || fail "second recalc"
[ "$again" = "$first" ] || fail "a second recalculation changed the totals"

"$tool" recalc "$work/DATA" 1 | grep -qx 'Pay=411451.41' || fail "total of estimate 1"

"$tool" recalc "$work/DATA" 999 >/dev/null 2>"$work/err"
[ $? -eq 1 ] || fail "a missing estimate must exit 1"
grep -q 'не найдена' "$work/err" || fail "no message for a missing estimate"

"$tool" recalc "$work/DATA" >/dev/null 2>&1
[ $? -eq 2 ] || fail "usage error must exit 2"

# Another program holds the folder: refused with a message, nothing written.
flock -o "$work/DATA/smeta.lock" sleep 30 &
holder=$!
for _ in $(seq 50); do
  flock -n "$work/DATA/smeta.lock" true 2>/dev/null || break
  sleep 0.1
done
"$tool" recalc "$work/DATA" 2 >/dev/null 2>"$work/err"
status=$?
sleeper=$(pgrep -P "$holder")
kill -9 "$holder" 2>/dev/null # as a crash would end it
wait "$holder" 2>/dev/null
[ -n "$sleeper" ] && kill "$sleeper" 2>/dev/null
[ $status -eq 2 ] || fail "a folder in use must exit 2, got $status"
grep -q 'уже открыта' "$work/err" || fail "no in-use message: $(cat "$work/err")"

# Once the holder is gone its lock file is stale and the folder is free again.
"$tool" recalc "$work/DATA" 2 >/dev/null 2>&1 || fail "the folder stayed locked after its holder ended"
echo "recalc: ok"
