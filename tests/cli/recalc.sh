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

db="$work/DATA/smeta.db"
sql() { sqlite3 -cmd ".timeout 5000" "$db" "$@"; }
# The stored totals of estimate 1 against its stored lines: equal when lines and totals were
# written together.
consistent() {
  [ "$(sql "select printf('%.2f', (select Itogo from smeta where KodSMETA=1))")" = \
    "$(sql "select printf('%.2f', sum(Pay)) from smetrab where KodSMETA=1")" ]
}

# An amount beyond what money holds: refused with a message naming the line, nothing written.
before=$(sql "select group_concat(Pay) from smetrab where KodSMETA=2; select Itogo, Pay from smeta")
sql "update smetrab set \"Count\"=6e11 where KodSMETA=2"
"$tool" recalc "$work/DATA" 2 >"$work/out" 2>"$work/err"
status=$?
[ $status -eq 4 ] || fail "an amount out of range must exit 4, got $status"
grep -q '^Строка сметы № [0-9]* ".*": Сумма .* выходит за допустимые пределы' "$work/err" ||
  fail "no message naming the line: $(cat "$work/err")"
[ -s "$work/out" ] && fail "totals printed for a failed calculation"
[ "$(sql "select group_concat(Pay) from smetrab where KodSMETA=2; select Itogo, Pay from smeta")" = "$before" ] ||
  fail "a failed calculation wrote"
sql "update smetrab set \"Count\"=1 where KodSMETA=2"
sql "update \"values\" set VALUE='99999999999999999999' where NAME='СтавкаНДС'"
sql "update smeta set VklNDS=0, TipStavkiNDS=2 where KodSMETA=2"
"$tool" recalc "$work/DATA" 2 >/dev/null 2>"$work/err"
[ $? -eq 4 ] || fail "a VAT rate out of range must exit 4"
grep -q '^Итоги сметы: Сумма ' "$work/err" || fail "no message naming the totals: $(cat "$work/err")"
sql "update smetrab set \"Count\"=1e300 where KodSR=(select min(KodSR) from smetrab where KodSMETA=2)"
"$tool" recalc "$work/DATA" 2 >/dev/null 2>&1
[ $? -eq 4 ] || fail "a quantity of 1e300 must exit 4"
sql "update smetrab set \"Count\"=1 where \"Count\"=1e300"
sql "update \"values\" set VALUE='NaN' where NAME='СтавкаНДС'"
"$tool" recalc "$work/DATA" 2 >/dev/null 2>"$work/err" || fail "a VAT rate of NaN is a warning, not a failure"
grep -q 'Не введена или введена неверно ставка НДС' "$work/err" || fail "no warning for a VAT rate of NaN"

# The last write failing (the estimate row refused) leaves the lines as they were.
sql "update rab set Pay=Pay+1"
lines=$(sql "select group_concat(Pay) from smetrab where KodSMETA=1")
sql "create trigger refuse before update on smeta begin select raise(abort, 'refused'); end"
"$tool" recalc "$work/DATA" 1 >/dev/null 2>&1 && fail "recalc succeeded with the estimate row refused"
[ "$(sql "select group_concat(Pay) from smetrab where KodSMETA=1")" = "$lines" ] ||
  fail "lines were written although the estimate row was not"
sql "drop trigger refuse"
"$tool" recalc "$work/DATA" 1 >/dev/null 2>&1 || fail "recalc after the failure"
consistent || fail "totals and lines differ after a recalc"

# Killed at random moments: whatever is stored afterwards is one state, never new lines under old
# totals. A large estimate, with the prices changed before every run so that each run writes.
for _ in 1 2 3 4 5 6 7 8; do
  sql "insert into smetrab (KodSMETA,KodRAB,KodEI,\"Count\",ReCalc,RuchEdit,KodRAZD,SortNom)
       select KodSMETA,KodRAB,KodEI,\"Count\",ReCalc,RuchEdit,KodRAZD,SortNom from smetrab where KodSMETA=1
       limit 1000"
done
"$tool" recalc "$work/DATA" 1 >/dev/null 2>&1 || fail "recalc of the large estimate"
start=$(date +%s%N)
"$tool" recalc "$work/DATA" 1 >/dev/null 2>&1
took=$((($(date +%s%N) - start) / 1000000 + 1)) # milliseconds
deadline=$((SECONDS + 8))
for run in $(seq 12); do
  [ $SECONDS -ge $deadline ] && break
  sql "update rab set Pay=Pay+1"
  "$tool" recalc "$work/DATA" 1 >/dev/null 2>&1 &
  victim=$!
  sleep "$(awk -v r=$RANDOM -v t=$took 'BEGIN { printf "%.3f", r / 32768 * t / 1000 }')"
  kill -9 $victim 2>/dev/null
  wait $victim 2>/dev/null
  consistent || fail "kill $run left totals that differ from the lines"
done
echo "recalc: ok"
