#!/usr/bin/env bash
# zarbin-tool backup and restore with odd things in the way: a pipe in the data folder, a backup and
# a restore killed in the middle. Nothing hangs, nothing half-made is left for long, and every folder
# under ARHIV bearing a backup's name holds a whole copy.
source "$(dirname "$0")/lib.inc"
data="$work/DATA"
arhiv="$work/ARHIV"
"$tool" init "$data" 2>/dev/null || fail "init"

# Every entry of ARHIV is a backup with its database, and nothing unfinished lies anywhere.
expect_whole_backups() {
  local folder
  for folder in "$arhiv"/*; do
    [ -f "$folder/smeta.db" ] || fail "$folder holds no copy of the database"
  done
  expect_eq "$(find "$arhiv" "$data" -name '*.part' -o -name '*.restoring' | tr '\n' ' ')" ""
}

# Starts "$@" in the background and kills it (-9) once the file pattern $1 exists; fails when the
# command ended first.
kill_when() {
  local pattern=$1; shift
  "$@" >/dev/null 2>&1 &
  local pid=$!
  for _ in $(seq 2000); do
    compgen -G "$pattern" >/dev/null && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.005
  done
  kill -9 "$pid" 2>/dev/null || fail "$* ended before it could be killed"
  wait "$pid" 2>/dev/null
}

# A pipe (or any special file) in the data folder is left out and named; the backup does not wait
# for a writer that never comes.
mkfifo "$data/канал"
expect_exit 0 -- timeout 20 "$tool" backup "$data"
expect_contains "$err" "\"канал\""
[ -d "$out" ] && expect_eq "$(ls -A "$out")" "smeta.db"
rm -r "$data/канал" "$arhiv"

# Some weight, so that a copy takes a moment.
sqlite3 "$data/smeta.db" "create table filler (id integer primary key, payload blob);
  with recursive n(i) as (select 1 union all select i+1 from n where i < 48000)
  insert into filler (payload) select randomblob(1000) from n;"

# A backup killed while it copies: its unfinished folder is gone after the next backup.
kill_when "$arhiv/*/smeta.db*" "$tool" backup "$data"
[ -n "$(find "$arhiv" -name '*.part')" ] || fail "the killed backup left nothing to clean"
expect_exit 0 -- "$tool" backup "$data"
expect_whole_backups
good="$out"

# A restore killed while it writes the incoming database: the data is as it was, and the next
# command that takes the folder removes what the restore left.
sum=$(md5sum <"$data/smeta.db")
kill_when "$data/smeta.db.restoring" "$tool" restore "$data" "$good"
expect_eq "$(md5sum <"$data/smeta.db")" "$sum"
expect_exit 0 -- "$tool" check "$data"
expect_exit 0 -- "$tool" backup "$data"
expect_whole_backups

# The same, cleaned up by the next restore, which then completes.
kill_when "$data/smeta.db.restoring" "$tool" restore "$data" "$good"
expect_exit 0 -- "$tool" restore "$data" "$good"
expect_whole_backups
expect_exit 0 -- "$tool" check "$data"
finish
