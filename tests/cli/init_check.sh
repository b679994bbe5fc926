#!/usr/bin/env bash
# zarbin-tool init and check, as a user runs them.
. "$(dirname "$0")/lib.inc"

data="$work/firm/a/DATA"
expect_exit 0 -- "$tool" init "$data" --demo
[ -f "$data/smeta.db" ] || fail "no smeta.db after init"
expect_exit 0 -- "$tool" check "$data"

# A second init refuses and leaves the file as it was.
before=$(md5sum < "$data/smeta.db")
expect_exit 1 -- "$tool" init "$data"
expect_contains "$err" "уже существует"
expect_eq "$(md5sum < "$data/smeta.db")" "$before"

expect_exit 2 -- "$tool" init
expect_exit 2 -- "$tool" init "$work/x" --bogus
[ -e "$work/x" ] && fail "a refused init created its folder"

# Missing folder, and a folder without smeta.db: the same message.
expect_exit 2 -- "$tool" check "$work/nowhere"
expect_eq "$err" "Каталог базы данных \"$work/nowhere\" не найден!"
mkdir "$work/empty"
expect_exit 2 -- "$tool" check "$work/empty"
expect_eq "$err" "Каталог базы данных \"$work/empty\" не найден!"

# A file that is not a database is reported and left alone.
mkdir "$work/junk" && printf 'not a database at all, just some text in a file' > "$work/junk/smeta.db"
expect_exit 2 -- "$tool" check "$work/junk"
expect_contains "$err" "Возможно база данных повреждена."
expect_eq "$(cat "$work/junk/smeta.db")" "not a database at all, just some text in a file"

# The check reads and writes nothing: an old version asks the question (exit 3), a version that is
# not a number cannot start (exit 2), and the file stays as it was, journal mode included.
setver() { sqlite3 "$1/smeta.db" "update \"values\" set VALUE='$2' where NAME='ВерсияБД'"; }
cp -r "$data" "$work/old" && rm -f "$work/old/smeta.db-wal" "$work/old/smeta.db-shm"
sqlite3 "$work/old/smeta.db" "PRAGMA journal_mode=DELETE" >/dev/null
# 2.3 in whatever decimal separator init wrote becomes 2.1.
sqlite3 "$work/old/smeta.db" "update \"values\" set VALUE=replace(VALUE,'3','1') where NAME='ВерсияБД'"
before=$(md5sum < "$work/old/smeta.db")
expect_exit 3 -- "$tool" check "$work/old"
expect_contains "$err" "Выполнить обновление?"
expect_eq "$(md5sum < "$work/old/smeta.db")" "$before"
setver "$work/old" "abc"
before=$(md5sum < "$work/old/smeta.db")
expect_exit 2 -- "$tool" check "$work/old"
expect_contains "$err" "abc"
expect_eq "$(md5sum < "$work/old/smeta.db")" "$before"
expect_eq "$(sqlite3 "$work/old/smeta.db" "PRAGMA journal_mode")" "delete"
[ -e "$work/old/smeta.lock" ] && fail "check left a lock file"

# A folder another program holds: it would not start.
( exec 9>>"$data/smeta.lock"; flock -x 9; exec sleep 10 ) &
holder=$!
for _ in $(seq 50); do flock -n -s "$data/smeta.lock" true 2>/dev/null || break; sleep 0.1; done
expect_exit 2 -- "$tool" check "$data"
expect_contains "$err" "уже открыта"
kill $holder 2>/dev/null; wait $holder 2>/dev/null
expect_exit 0 -- "$tool" check "$data"

# A database whose pages were damaged.
cp -r "$data" "$work/broken"
rm -f "$work/broken/smeta.db-wal" "$work/broken/smeta.db-shm"
size=$(stat -c %s "$work/broken/smeta.db")
dd if=/dev/urandom of="$work/broken/smeta.db" bs=1024 seek=8 count=$(( size / 1024 / 2 )) conv=notrunc status=none
expect_exit 2 -- "$tool" check "$work/broken"

finish
