#!/usr/bin/env bash
# zarbin-tool on a firm whose data folder is on a read-only file system (a CD, a read-only mount):
# the reading commands work, with or without a write-ahead log a killed program left beside the
# database, and nothing is written there. The mounts are made in a mount namespace of the test's own.
source "$(dirname "$0")/namespace.inc"
source "$(dirname "$0")/lib.inc"
export QT_QPA_PLATFORM=offscreen
data="$work/DATA"
"$tool" init "$data" --demo 2>/dev/null || fail "init"
list="$work/price.csv"
printf '%s\n' 'Код;Наименование;Ед. изм.;Цена' 'Ш-1;Штукатурка;м2;100' >"$list"

read_only() { mount --bind "$data" "$data" && mount -o remount,bind,ro "$data" || fail "mount"; }
writable() { umount "$data" || fail "umount"; }

# Every reading command on the folder as it is now; nothing in it changes.
reads_all() {
    local before
    before=$(cd "$data" && ls -A && md5sum ./*)
    expect_exit 0 -- "$tool" print "$data" --list
    expect_contains "$out" "$1"
    expect_exit 0 -- "$tool" print "$data" --report 1 --out "$work/smeta.pdf"
    expect_exit 0 -- "$tool" print "$data" --report 3 --out "$work/price.csv"
    expect_exit 0 -- "$tool" backup "$data"
    [ -f "${out}smeta.db" ] && expect_eq "$(sqlite3 "${out}smeta.db" "select count(*) from reports where NameREP='$1'")" "1"
    expect_exit 0 -- "$tool" import-prices "$data" "$list" --kind 1 --dry-run
    expect_contains "$out" "Добавлено 1"
    expect_eq "$(cd "$data" && ls -A && md5sum ./*)" "$before"
}

# A database closed as the program closes it: one file, no log.
read_only
reads_all "Смета"
writable

# A program killed after a commit: the commit is only in the log, which must be read with the file.
mkfifo "$work/sql"
sqlite3 "$data/smeta.db" <"$work/sql" &
writer=$!
exec 7>"$work/sql"
echo "insert into reports (NameREP, TipREP, FileNameREP) values ('Из журнала', 1, 'smeta.xml');" >&7
for _ in $(seq 100); do
    [ "$(sqlite3 "$data/smeta.db" "select count(*) from reports where NameREP='Из журнала'")" = 1 ] && break
    sleep 0.05
done
{ kill -9 "$writer" && wait "$writer"; } 2>/dev/null
exec 7>&-
[ -s "$data/smeta.db-wal" ] || fail "no log was left"
read_only
reads_all "Из журнала"
writable
finish
