#!/usr/bin/env bash
# zarbin-tool backup and restore on the demo firm: folders named by the date beside the data folder,
# what a copy leaves out, a copy taken while the folder is in use and written to, restoring and
# undoing a restore, refused copies that change nothing, usage errors, a folder in use.
source "$(dirname "$0")/lib.inc"
data="$work/DATA"
arhiv="$work/ARHIV"
today=$(date +%Y-%m-%d)
"$tool" init "$data" --demo 2>/dev/null || fail "init --demo"
acts() { sqlite3 "$data/smeta.db" "select count(*) from akt"; }

# Two backups of the same day: the date, then the date with "_2".
expect_exit 0 -- "$tool" backup "$data"
expect_eq "$out" "$arhiv/$today/"
expect_exit 0 -- "$tool" backup "$data"
expect_eq "$out" "$arhiv/${today}_2/"
expect_eq "$(sqlite3 "$arhiv/$today/smeta.db" 'PRAGMA integrity_check')" "ok"

# The folder held by the program, its database open and being written: the backup is made all the
# same, without the lock file or the database's working files, and holds only what was committed.
acts_before=$(acts)
flock -o "$data/smeta.lock" sleep 30 &
holder=$!
mkfifo "$work/sql"
sqlite3 "$data/smeta.db" <"$work/sql" &
writer=$!
exec 7>"$work/sql"
echo "begin immediate; delete from akt;" >&7
for _ in $(seq 50); do
  ! flock -n "$data/smeta.lock" true 2>/dev/null &&
    ! sqlite3 "$data/smeta.db" "begin immediate; rollback;" 2>/dev/null && break
  sleep 0.1
done
echo "заметки" >"$data/notes.txt"
expect_exit 0 -- "$tool" backup "$data"
expect_eq "$out" "$arhiv/${today}_3/"
expect_eq "$(ls -A "$arhiv/${today}_3" | tr '\n' ' ')" "notes.txt smeta.db "
expect_eq "$(sqlite3 "$arhiv/${today}_3/smeta.db" 'select count(*) from akt')" "$acts_before"
expect_eq "$(sqlite3 "$arhiv/${today}_3/smeta.db" 'PRAGMA integrity_check')" "ok"

# Restoring while the program holds the folder: refused with exit 3, nothing changed.
expect_exit 3 -- "$tool" restore "$data" "$today"
expect_contains "$err" "уже открыта"
exec 7>&- # the writer reads its end and quits, its transaction rolled back
wait "$writer"
sleeper=$(pgrep -P "$holder")
kill "$holder" $sleeper 2>/dev/null
wait "$holder" 2>/dev/null
[ -e "$arhiv/${today}_4" ] && fail "a refused restore made a backup"

# Restore: the act made after the backup is gone; the data replaced is kept in a new backup,
# from which the restore is undone.
expect_exit 0 -- "$tool" act "$data" --new 2 --date 2026-05-10
acts_after=$(acts)
expect_exit 0 -- "$tool" restore "$data" "$today"
expect_eq "$out" "$arhiv/${today}_4/"
expect_eq "$(acts)" "$acts_before"
expect_eq "$(ls -A "$data" | grep -c -e '-wal$' -e '-shm$' -e '-journal$')" "0"
expect_exit 0 -- "$tool" check "$data"
expect_exit 0 -- "$tool" restore "$data" "$arhiv/${today}_4"
expect_eq "$(acts)" "$acts_after"

# Refused copies change nothing and make no backup: damaged, newer, missing.
sum=$(md5sum <"$data/smeta.db")
folders=$(ls "$arhiv" | wc -l)
cp -r "$arhiv/$today" "$arhiv/damaged"
dd if=/dev/zero of="$arhiv/damaged/smeta.db" bs=4096 seek=2 count=20 conv=notrunc 2>/dev/null
expect_exit 1 -- "$tool" restore "$data" "$arhiv/damaged"
expect_contains "$err" "повреждена"
cp -r "$arhiv/$today" "$arhiv/newer"
# 2.4 becomes 9.9, written with whatever decimal separator the copy uses.
sqlite3 "$arhiv/newer/smeta.db" "update \"values\" set VALUE=replace(replace(VALUE,'2','9'),'4','9') where NAME='ВерсияБД'"
expect_exit 1 -- "$tool" restore "$data" newer
expect_contains "$err" "более новой версией"
expect_exit 1 -- "$tool" restore "$data" "2000-01-01"
expect_contains "$err" "нет резервной копии"
# A sound copy of the current version that lacks a table or a column of the program.
cp -r "$arhiv/$today" "$arhiv/notable"
sqlite3 "$arhiv/notable/smeta.db" "drop table aktrab"
expect_exit 1 -- "$tool" restore "$data" notable
expect_contains "$err" "нет таблицы \"aktrab\""
cp -r "$arhiv/$today" "$arhiv/nocolumn"
sqlite3 "$arhiv/nocolumn/smeta.db" "alter table smeta drop column NameRabot"
expect_exit 1 -- "$tool" restore "$data" nocolumn
expect_contains "$err" "нет поля \"NameRabot\""
expect_eq "$(md5sum <"$data/smeta.db")" "$sum"
expect_eq "$(ls "$arhiv" | wc -l)" "$((folders + 4))"

# Usage errors and a missing data folder.
expect_exit 2 -- "$tool" backup
expect_exit 2 -- "$tool" backup "$work/nowhere"
expect_contains "$err" "не найден"
expect_exit 2 -- "$tool" restore "$data"
expect_exit 2 -- "$tool" restore "$work/nowhere" "$today"
finish
