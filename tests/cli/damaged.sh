#!/usr/bin/env bash
# zarbin-tool on a database that fails SQLite's check in pages no command reads: every writing
# command refuses it with the message `check` gives and exit 2, and writes nothing; the reading
# commands and the backup of what can still be read go on.
source "$(dirname "$0")/lib.inc"
export QT_QPA_PLATFORM=offscreen
data="$work/DATA"
db="$data/smeta.db"
"$tool" init "$data" --demo 2>/dev/null || fail "init"
sqlite3 "$db" "create table filler (id integer primary key, payload blob);
  with recursive n(i) as (select 1 union all select i+1 from n where i < 400)
  insert into filler (payload) select randomblob(1000) from n;
  delete from \"values\" where NAME='ИННОрганизации';"
# The filler's pages are the last of the file: one of them in the middle is overwritten.
pages=$(sqlite3 "$db" "PRAGMA page_count")
dd if=/dev/zero bs=4096 count=1 2>/dev/null | tr '\0' '\377' |
  dd of="$db" bs=4096 seek=$((pages - 50)) conv=notrunc 2>/dev/null
[ "$(sqlite3 "$db" 'PRAGMA quick_check' 2>&1 | head -1)" != "ok" ] || fail "the database is not damaged"
sum=$(md5sum <"$db")

expect_exit 2 -- "$tool" check "$data"
checked="$err"
expect_contains "$checked" "повреждена"
expect_contains "$checked" "Восстановить из резервной копии"

for command in "act $data --new 2 --date 2026-05-10" "recalc-act $data 1" "recalc $data 1" \
               "reprice $data --all --up 10"; do
    # shellcheck disable=SC2086
    expect_exit 2 -- "$tool" $command
    expect_eq "$err" "$checked"
done
expect_eq "$(md5sum <"$db")" "$sum"

expect_exit 0 -- "$tool" print "$data" --list
expect_exit 0 -- "$tool" print "$data" --report 1 --estimate 2 --out "$work/smeta.csv"
# The contract asks for a constant the firm lacks: printed without it, and the constant not added.
expect_exit 0 -- "$tool" print "$data" --report 6 --estimate 2 --out "$work/dogovor.txt"
expect_eq "$(md5sum <"$db")" "$sum"
finish
