#!/usr/bin/env bash
# A run killed with an estimate open in its editor leaves stored lines that do not add up to the
# stored total and a mark naming the estimate; the next writing command sets it right and says so.
. "$(dirname "$0")/lib.inc"

"$tool" init "$work/DATA" --demo 2>/dev/null || fail "init --demo"
db="$work/DATA/smeta.db"
sql() { sqlite3 -cmd ".timeout 5000" "$db" "$@"; }
lines_sum() { sql "select printf('%.2f', sum(Pay)) from smetrab where KodSMETA=2"; }
itogo() { sql "select printf('%.2f', Itogo) from smeta where KodSMETA=2"; }

expect_exit 0 -- "$tool" recalc "$work/DATA" 2
stored="$out"

# What the killed editor left: lines recalculated with a 10 % raise it never saved, and its mark.
sql "update smetrab set PayInPrice=PayInPrice*1.1, Pay=Pay*1.1 where KodSMETA=2"
printf '2 1\n' >"$work/DATA/smeta.editing"
[ "$(lines_sum)" != "$(itogo)" ] || fail "the lines should disagree with the total before the repair"

expect_exit 0 -- "$tool" check "$work/DATA"
[ -f "$work/DATA/smeta.editing" ] || fail "check only reads: the mark must stay"

expect_exit 0 -- "$tool" recalc "$work/DATA" 1
expect_contains "$err" "Работа со сметой № "
expect_contains "$err" "была прервана. Несохранённые изменения отменены, смета пересчитана."
[ -f "$work/DATA/smeta.editing" ] && fail "the mark must go once the estimate is set right"
expect_eq "$(lines_sum)" "$(itogo)"

expect_exit 0 -- "$tool" recalc "$work/DATA" 2
expect_eq "$out" "$stored"
expect_eq "$err" ""

finish
