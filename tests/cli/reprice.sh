#!/usr/bin/env bash
# zarbin-tool reprice: the scopes, the arithmetic and rounding, archived and sub-kind items left
# alone, refusals that change nothing (a new price out of money's range included), and a folder in use.
. "$(dirname "$0")/lib.inc"

data="$work/DATA"
"$tool" init "$data" >/dev/null 2>&1 || fail "init"
sql() { sqlite3 "$data/smeta.db" "$1"; }
# Kind 1 with sub-kind 2, kind 3; items 1-3 in kind 1 (3 archived), 4 in the sub-kind, 5 in kind 3.
sql "insert into vrab (KodVR, NameVR, ParentKodVR, SortNom) values (1,'Отделка',0,1),(2,'Подвид',1,2),(3,'Прочее',0,3);
     insert into rab (KodRAB, KodVR, NameRAB, Pay, BPay, TipRAB, Arh) values
       (1,1,'a',99,50,1,0),(2,1,'b',105,50,2,NULL),(3,1,'c',115,50,1,1),(4,2,'d',99,50,1,0),(5,3,'e',115,50,2,0);"
prices() { sql "select group_concat(Pay, ' ') from (select Pay from rab order by KodRAB)"; }
start=$(prices)

# Refusals: a clear message, exit 1, nothing changed.
for args in "--all --up 0" "--all --down 100.5" "--all --up abc" "--kind 99 --up 10" "--type 99 --down 10"; do
    # shellcheck disable=SC2086
    expect_exit 1 -- "$tool" reprice "$data" $args
    [ -n "$err" ] || fail "no message for: $args"
done
expect_contains "$err" "Тип работ с кодом 99 не найден"
expect_eq "$(prices)" "$start"
expect_exit 2 -- "$tool" reprice "$data" --all --kind 1 --up 10
expect_exit 2 -- "$tool" reprice "$data" --all
expect_exit 2 -- "$tool" reprice "$work/nowhere" --all --up 10

# The kind's own current items only: 99 -> 109, 105 -> 115.5 -> 116 (half to even).
expect_exit 0 -- "$tool" reprice "$data" --kind 1 --up 10
expect_eq "$out" "Проиндексировано 2 записей."
expect_eq "$(prices)" "109.0 116.0 115.0 99.0 115.0"

# A work type, down 10 %, with the decimal comma: 116 -> 104.4 -> 104, 115 -> 103.5 -> 104.
expect_exit 0 -- "$tool" reprice "$data" --type 2 --down 10,0
expect_eq "$out" "Проиндексировано 2 записей."
expect_eq "$(prices)" "109.0 104.0 115.0 99.0 104.0"

# Everything current, without rounding: 99 -> 108.9.
expect_exit 0 -- "$tool" reprice "$data" --all --up 10 --no-round
expect_eq "$out" "Проиндексировано 4 записей."
expect_eq "$(sql "select Pay from rab where KodRAB=4")" "108.9"
expect_eq "$(sql "select Pay from rab where KodRAB=3")" "115.0"
expect_eq "$(sql "select count(*) from rab where BPay<>50")" "0"

# A new price money cannot hold (about 922 trillion at most): exit 4, the item named, nothing changed,
# rounded or not; the catalogue stays usable.
sql "update rab set Pay=900000000000000 where KodRAB=5"
before=$(prices)
for round in "" --no-round; do
    # shellcheck disable=SC2086
    expect_exit 4 -- "$tool" reprice "$data" --all --up 33 $round
    expect_contains "$err" "\"e\" (код 5)"
    expect_eq "$(prices)" "$before"
done
expect_exit 0 -- "$tool" reprice "$data" --kind 3 --down 50
expect_eq "$(sql "select Pay from rab where KodRAB=5")" "450000000000000.0"

# Another program holds the folder: exit 3, nothing written.
before=$(prices)
flock -o "$data/smeta.lock" sleep 30 &
holder=$!
for _ in $(seq 50); do
    flock -n "$data/smeta.lock" true 2>/dev/null || break
    sleep 0.1
done
expect_exit 3 -- "$tool" reprice "$data" --all --up 10
sleeper=$(pgrep -P "$holder")
kill -9 "$holder" 2>/dev/null
wait "$holder" 2>/dev/null
[ -n "$sleeper" ] && kill "$sleeper" 2>/dev/null
expect_contains "$err" "уже открыта"
expect_eq "$(prices)" "$before"
finish
