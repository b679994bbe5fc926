#!/usr/bin/env bash
# zarbin-tool act and recalc-act on the demo firm: a new act of everything not yet done, nothing
# left to do, recalculating a stored act, missing keys, usage errors, a folder in use, a deleted
# estimate, a missing version and a folder where the lock file belongs.
source "$(dirname "$0")/lib.inc"
data="$work/DATA"
"$tool" init "$data" --demo 2>/dev/null || fail "init --demo"
acts() { sqlite3 "$data/smeta.db" "select count(*) from akt; select count(*) from aktrab;" | tr '\n' ' '; }

# Estimate 2 has no acts yet: the act takes all of it, numbered after the year's one act.
expected="KodAKT=2
Nomer=2
Itogo=108620.00
RK=16293.00
ProchRash=0.00
NDS=22525.29
Pay=124913.00"
expect_exit 0 -- "$tool" act "$data" --new 2 --date 2026-05-10
expect_eq "$out" "$expected"
expect_eq "$(sqlite3 "$data/smeta.db" "select Data, Pay from akt where KodAKT=2")" "2026-05-10|124913.0"
expect_eq "$(sqlite3 "$data/smeta.db" "select count(*) from aktrab where KodAKT is NULL or KodAKT=0")" "0"

# Nothing left: the message, exit 1, nothing written.
before=$(acts)
expect_exit 1 -- "$tool" act "$data" --new 2 --date 2026-05-11
expect_contains "$err" "По данной смете все работы выполнены."
expect_eq "$out" ""
expect_eq "$(acts)" "$before"

# Amounts money cannot hold: exit 4, as recalc, and no act.
sqlite3 "$data/smeta.db" ".backup '$work/before.db'"
sqlite3 "$data/smeta.db" "update smetrab set PayInPrice=900000000000000, Pay=900000000000000 where KodSMETA=1"
expect_exit 4 -- "$tool" act "$data" --new 1 --date 2027-01-14
expect_contains "$err" "выходит за допустимые пределы"
expect_eq "$(acts)" "$before"
sqlite3 "$data/smeta.db" ".restore '$work/before.db'"

# Numbers count per year of the act's date.
expect_exit 0 -- "$tool" act "$data" --new 1 --date 2027-01-15
expect_contains "$out" "Nomer=1"

# Recalculating a stored act gives the same totals and keeps them.
expect_exit 0 -- "$tool" recalc-act "$data" 2
expect_eq "$out" "$expected"

expect_exit 1 -- "$tool" recalc-act "$data" 999
expect_contains "$err" "не найден"
expect_exit 1 -- "$tool" act "$data" --new 999
expect_contains "$err" "не найдена"
expect_exit 2 -- "$tool" act "$data" 2
expect_exit 2 -- "$tool" act "$data" --new 2 --date 10.05.2026
expect_exit 2 -- "$tool" recalc-act "$data"

# Another program holds the folder: exit 3, nothing written.
flock -o "$data/smeta.lock" sleep 30 &
holder=$!
for _ in $(seq 50); do
  flock -n "$data/smeta.lock" true 2>/dev/null || break
  sleep 0.1
done
before=$(acts)
expect_exit 3 -- "$tool" recalc-act "$data" 2
expect_contains "$err" "уже открыта"
expect_exit 3 -- "$tool" act "$data" --new 1
expect_eq "$(acts)" "$before"
sleeper=$(pgrep -P "$holder")
kill -9 "$holder" 2>/dev/null
wait "$holder" 2>/dev/null
[ -n "$sleeper" ] && kill "$sleeper" 2>/dev/null

# An act whose estimate was deleted names the estimate; a database without its version says so.
sqlite3 "$data/smeta.db" "delete from smeta where KodSMETA=2"
expect_exit 1 -- "$tool" recalc-act "$data" 2
expect_contains "$err" "Смета с кодом 2, по которой составлен акт с кодом 2, не найдена"
sqlite3 "$data/smeta.db" "delete from \"values\" where NAME='ВерсияБД'"
expect_exit 2 -- "$tool" recalc-act "$data" 1
expect_contains "$err" "нет версии базы данных"

# A folder where the lock file belongs: a damaged data folder (exit 2), not one in use.
rm -f "$data/smeta.lock"
mkdir "$data/smeta.lock"
for command in "act $data --new 1" "recalc-act $data 1" "reprice $data --all --up 10" "recalc $data 1" \
               "restore $data 2000-01-01"; do
    # shellcheck disable=SC2086
    expect_exit 2 -- "$tool" $command
    expect_contains "$err" "находится каталог"
done
finish
