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
# 2.4 in whatever decimal separator init wrote becomes 2.1.
sqlite3 "$work/old/smeta.db" "update \"values\" set VALUE=replace(VALUE,'4','1') where NAME='ВерсияБД'"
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

# Constants are read with either decimal separator, under any locale; NaN and inf are not numbers.
cp -r "$data" "$work/ver" && rm -f "$work/ver/smeta.db-wal" "$work/ver/smeta.db-shm"
for v in "2.4" "2,4"; do
    setver "$work/ver" "$v"
    expect_exit 0 -- env LC_ALL=C "$tool" check "$work/ver"
    LC_ALL=ru_RU.UTF-8 expect_exit 0 -- "$tool" check "$work/ver"
done
for v in nan inf "2,3,0"; do
    setver "$work/ver" "$v"
    expect_exit 2 -- "$tool" check "$work/ver"
    expect_eq "$err" "\"$v\" не является правильным числом."
done

# A database of a newer program is refused and left as it was.
setver "$work/ver" "9.9"
sqlite3 "$work/ver/smeta.db" "PRAGMA journal_mode=DELETE; DROP INDEX ix_smetrab_KodSMETA" >/dev/null
before=$(md5sum < "$work/ver/smeta.db")
expect_exit 2 -- "$tool" check "$work/ver"
expect_contains "$err" "Версия базы данных (9.9) выше версии"
expect_exit 2 -- "$tool" recalc "$work/ver" 1
expect_contains "$err" "выше версии"
expect_eq "$(md5sum < "$work/ver/smeta.db")" "$before"

# Every table and column is checked and named; SQLite's own words never reach the user.
for damage in "DROP TABLE akt" "DROP TABLE shcolumn" "DROP TABLE rabdopei" "ALTER TABLE smetrab DROP COLUMN PayInPrice"; do
    rm -rf "$work/dmg" && cp -r "$data" "$work/dmg"
    sqlite3 "$work/dmg/smeta.db" "$damage"
    expect_exit 2 -- "$tool" check "$work/dmg"
    expect_contains "$err" "Структура базы данных нарушена"
    case "$damage" in
        DROP*) expect_contains "$err" "нет таблицы \"${damage#DROP TABLE }\"" ;;
        *) expect_contains "$err" "В таблице \"smetrab\" нет поля \"PayInPrice\"" ;;
    esac
    case "$err" in *"no such"*|*"select"*) fail "SQLite's text shown: $err" ;; esac
done

# A folder where the lock file should be.
rm -rf "$work/lck" && cp -r "$data" "$work/lck" && rm -f "$work/lck/smeta.lock" && mkdir "$work/lck/smeta.lock"
expect_exit 2 -- "$tool" check "$work/lck"
expect_contains "$err" "Вместо файла блокировки"
expect_exit 2 -- "$tool" recalc "$work/lck" 1
expect_contains "$err" "Вместо файла блокировки"

# An empty smeta.db is never written to, by check or by a writing command.
mkdir "$work/zero" && : > "$work/zero/smeta.db"
expect_exit 2 -- "$tool" check "$work/zero"
expect_contains "$err" "Возможно база данных повреждена."
expect_exit 2 -- "$tool" recalc "$work/zero" 1
expect_eq "$(stat -c %s "$work/zero/smeta.db")" "0"
[ -e "$work/zero/smeta.db-wal" ] && fail "an empty smeta.db got a write-ahead log"

# Writing commands add the indexes an older 2.3 database lacks; check does not.
rm -rf "$work/idx" && cp -r "$data" "$work/idx"
sqlite3 "$work/idx/smeta.db" "DROP INDEX ix_smetrab_KodSMETA; DROP INDEX ix_aktrab_KodAKT"
indexes() { sqlite3 "$work/idx/smeta.db" "select count(*) from sqlite_master where type='index' and name like 'ix_%'"; }
all=$(sqlite3 "$data/smeta.db" "select count(*) from sqlite_master where type='index' and name like 'ix_%'")
expect_exit 0 -- "$tool" check "$work/idx"
expect_eq "$(indexes)" "$((all - 2))"
expect_exit 0 -- "$tool" recalc "$work/idx" 1
expect_eq "$(indexes)" "$all"

# Read-only file or folder, and a folder that cannot be read, as a user without root's rights.
as_user() { if [ "$(id -u)" = 0 ]; then setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; else "$@"; fi; }
chmod 755 "$work"
rm -rf "$work/perm" && cp -r "$data" "$work/perm" && rm -f "$work/perm/smeta.lock"
chmod -R a+rwX "$work/perm" && chmod a-w "$work/perm/smeta.db"
expect_exit 2 -- as_user "$tool" check "$work/perm"
expect_contains "$err" "доступна только для чтения"
chmod a+w "$work/perm/smeta.db" && chmod 555 "$work/perm"
expect_exit 2 -- as_user "$tool" check "$work/perm"
expect_contains "$err" "только для чтения"
expect_exit 2 -- as_user "$tool" recalc "$work/perm" 1
expect_contains "$err" "только для чтения"
chmod 000 "$work/perm"
expect_exit 2 -- as_user "$tool" check "$work/perm"
expect_eq "$err" "Нет доступа к каталогу базы данных \"$work/perm\": каталог закрыт для чтения."
chmod 755 "$work/perm"

# Qt's English diagnostics stay off the user's terminal.
QT_DEBUG_PLUGINS=1 expect_exit 0 -- "$tool" print "$data" --list
case "$err" in *Factory*|*plugin*|*Qt*) fail "Qt's diagnostics reached the terminal: $err" ;; esac

# A database whose pages were damaged.
cp -r "$data" "$work/broken"
rm -f "$work/broken/smeta.db-wal" "$work/broken/smeta.db-shm"
size=$(stat -c %s "$work/broken/smeta.db")
dd if=/dev/urandom of="$work/broken/smeta.db" bs=1024 seek=8 count=$(( size / 1024 / 2 )) conv=notrunc status=none
expect_exit 2 -- "$tool" check "$work/broken"

finish
