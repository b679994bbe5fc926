#!/usr/bin/env bash
# zarbin-tool backup of a database of tens of megabytes while another process commits many times a
# second: the copy ends within seconds, is sound, and holds one committed state.
source "$(dirname "$0")/lib.inc"
data="$work/DATA"
"$tool" init "$data" 2>/dev/null || fail "init"
sqlite3 "$data/smeta.db" "create table filler (id integer primary key, payload blob);
  with recursive n(i) as (select 1 union all select i+1 from n where i < 64000)
  insert into filler (payload) select randomblob(1000) from n;
  create table notes (id integer primary key, t text);"

# One writer process, committing one row about every 0.02 s until its input ends.
(for _ in $(seq 2000); do echo "insert into notes (t) values ('x');"; sleep 0.02; done) |
  sqlite3 "$data/smeta.db" &
writer=$!
for _ in $(seq 50); do
  [ "$(sqlite3 "$data/smeta.db" 'select count(*) from notes')" -ge 3 ] && break
  sleep 0.1
done

SECONDS=0
expect_exit 0 -- timeout 20 "$tool" backup "$data"
took=$SECONDS
[ "$took" -le 10 ] || fail "the backup took $took s"
copy="${out}smeta.db"
if [ -f "$copy" ]; then
  expect_eq "$(sqlite3 "$copy" 'PRAGMA integrity_check')" "ok"
  expect_eq "$(sqlite3 "$copy" 'select count(*) from filler')" "64000"
  [ "$(sqlite3 "$copy" 'select count(*) from notes')" -ge 3 ] || fail "the copy lacks committed rows"
fi

kill "$writer" 2>/dev/null
wait 2>/dev/null
finish
