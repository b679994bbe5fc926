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

# A database whose pages were damaged.
cp -r "$data" "$work/broken"
rm -f "$work/broken/smeta.db-wal" "$work/broken/smeta.db-shm"
size=$(stat -c %s "$work/broken/smeta.db")
dd if=/dev/urandom of="$work/broken/smeta.db" bs=1024 seek=8 count=$(( size / 1024 / 2 )) conv=notrunc status=none
expect_exit 2 -- "$tool" check "$work/broken"

finish
