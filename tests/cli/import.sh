#!/usr/bin/env bash
# zarbin-tool import-prices: a Windows-1251 price list with a title above its header, a dry run
# that writes nothing, the real run, matching on a second run, explicit columns, refusals and a
# folder in use.
. "$(dirname "$0")/lib.inc"

data="$work/DATA"
"$tool" init "$data" >/dev/null 2>&1 || fail "init"
sql() { sqlite3 "$data/smeta.db" "$1"; }
sql "insert into vrab (KodVR, NameVR, ParentKodVR, SortNom) values (1,'Отделка',0,1);
     insert into rab (KodRAB, KodVR, Nomer, NameRAB, Pay, BPay, TipRAB, Arh) values (1,1,'Ш-9','Старая',5,0,0,0);"
catalogue() { sql "select group_concat(Nomer || '=' || NameRAB || '=' || Pay, ' ') from (select * from rab order by KodRAB)"; }

list="$work/price.csv"
printf '%s\r\n' 'Прайс ООО "Ромашка"' '' 'Код;Наименование;Ед. изм.;Цена, руб.' \
    'Ш-1;Штукатурка;м2;"1 234,50 р."' 'Ш-2;;шт;10' 'Ш-3;Грунт;л;дорого' 'Ш-4;Шпатлевка;кг;450' \
    | iconv -f utf-8 -t cp1251 >"$list"
start=$(catalogue)

expect_exit 0 -- "$tool" import-prices "$data" "$list" --kind 1 --dry-run
expect_contains "$out" "Добавлено 2, обновлено 0, пропущено 2"
expect_contains "$out" "Строка 5: нет наименования"
expect_contains "$out" 'Строка 6: цена "дорого" не является числом'
expect_eq "$(catalogue)" "$start"

expect_exit 0 -- "$tool" import-prices "$data" "$list" --kind 1
expect_eq "$(echo "$out" | head -1)" "Добавлено 2, обновлено 0, пропущено 2"
expect_eq "$(catalogue)" "Ш-9=Старая=5.0 Ш-1=Штукатурка=1234.5 Ш-4=Шпатлевка=450.0"
expect_eq "$(sql "select count(*) from rab where ShowInPrice=1 and KodVR=1")" "2"
expect_eq "$(sql "select group_concat(n.ValueNDS) from rab r join nds n on n.KodNDS=r.KodNDS where r.KodRAB>1")" "22.0,22.0"

# The VAT rate chosen: "Без НДС" (key 1) for a new item.
printf 'Наименование;Цена\nКлей;3\n' >"$work/vat.csv"
expect_exit 0 -- "$tool" import-prices "$data" "$work/vat.csv" --kind 1 --vat 1
expect_eq "$(sql "select KodNDS from rab where NameRAB='Клей'")" "1"
sql "delete from rab where NameRAB='Клей'"

# Again with new prices: matched by code and updated; with --update none, skipped.
sed -i 's/450/460/' "$list"
expect_exit 0 -- "$tool" import-prices "$data" "$list" --kind 1 --update none
expect_contains "$out" "Добавлено 0, обновлено 0, пропущено 4"
expect_exit 0 -- "$tool" import-prices "$data" "$list" --kind 1 --match code --update prices
expect_contains "$out" "Добавлено 0, обновлено 2, пропущено 2"
expect_eq "$(sql "select Pay from rab where Nomer='Ш-4'")" "460.0"

# A headerless UTF-8 list with tabs, its columns given.
printf 'Олифа\t12,5\nСтарая\t7\n' >"$work/plain.txt"
expect_exit 0 -- "$tool" import-prices "$data" "$work/plain.txt" --kind 1 --map name=1,price=2 --match name
expect_contains "$out" "Добавлено 1, обновлено 1, пропущено 0"
expect_eq "$(sql "select Pay from rab where KodRAB=1")" "7.0"

# A title with commas above a ";" table with decimal commas: the table decides, or --delimiter does.
printf '%s\n' 'Прайс ООО "Ромашка", г. Тверь, от 01.12.2024' 'Код;Наименование;Ед.;Цена' 'Т-1;Кирпич, М150;шт;12,50' \
    'Т-2;Цемент;мешок;1 450,00' >"$work/titled.csv"
for delimiter in "" ";"; do
    expect_exit 0 -- "$tool" import-prices "$data" "$work/titled.csv" --kind 1 --dry-run ${delimiter:+--delimiter "$delimiter"}
    expect_contains "$out" "Добавлено 2, обновлено 0, пропущено 0"
    expect_contains "$out" "Колонки: код — колонка 1 «Код»; наименование — колонка 2 «Наименование»"
done
expect_exit 1 -- "$tool" import-prices "$data" "$work/titled.csv" --kind 1 --dry-run --delimiter ,
expect_contains "$err" "строка заголовка"
expect_exit 2 -- "$tool" import-prices "$data" "$work/titled.csv" --kind 1 --delimiter "|"

# "1,500" in a file whose other prices show no decimal mark is not guessed at.
printf 'Наименование;Цена\nЩебень;"1,500"\nГлина;300\n' >"$work/ambiguous.csv"
expect_exit 0 -- "$tool" import-prices "$data" "$work/ambiguous.csv" --kind 1 --dry-run
expect_contains "$out" 'Строка 2: цена "1,500" неоднозначна'

# The program's own price list, printed to CSV, imports back into another kind.
demo="$work/DEMO"
"$tool" init "$demo" --demo >/dev/null 2>&1 || fail "init --demo"
"$tool" print "$demo" --report 3 --out "$work/own.csv" >/dev/null 2>&1 || fail "print the price list"
sqlite3 "$demo/smeta.db" "insert into vrab (KodVR, NameVR, ParentKodVR, SortNom) values (900,'Импорт',0,900)"
items=$(sqlite3 "$demo/smeta.db" "select count(*) from rab where ShowInPrice=1 and (Arh=0 or Arh is null)")
expect_exit 0 -- "$tool" import-prices "$demo" "$work/own.csv" --kind 900
expect_contains "$out" "Добавлено $items, обновлено 0"
expect_eq "$(sqlite3 "$demo/smeta.db" "select count(*) from rab where KodVR=900")" "$items"

# Refusals: a clear message, nothing changed.
before=$(catalogue)
expect_exit 1 -- "$tool" import-prices "$data" "$list" --kind 99
expect_contains "$err" "Вид работ/материалов с кодом 99 не найден"
expect_exit 1 -- "$tool" import-prices "$data" "$list" --kind 1 --vat 99
expect_contains "$err" "Ставка НДС с кодом 99 не найдена"
expect_exit 1 -- "$tool" import-prices "$data" "$work/missing.csv" --kind 1
expect_exit 1 -- "$tool" import-prices "$data" "$work/plain.txt" --kind 1
expect_contains "$err" "строка заголовка"
cp "$list" "$work/fake.xlsx"
expect_exit 1 -- "$tool" import-prices "$data" "$work/fake.xlsx" --kind 1
expect_contains "$err" "не является книгой Excel"
# A NUL byte in a name skips its row; any other binary file, whatever its name, is refused rather
# than read as lines of garbage.
printf 'Наименование;Цена\nКра\0ска;10\nЛак;5\n' >"$work/nul.csv"
expect_exit 0 -- "$tool" import-prices "$data" "$work/nul.csv" --kind 1 --dry-run
expect_contains "$out" "Добавлено 1, обновлено 0, пропущено 1"
expect_contains "$out" "Строка 2: наименование содержит недопустимый символ (код 0)"
head -c 4096 "$tool" >"$work/binary.csv"
expect_exit 1 -- "$tool" import-prices "$data" "$work/binary.csv" --kind 1 --map name=1,price=2
expect_contains "$err" "формат не поддерживается: сохраните файл как XLSX, ODS или CSV"
expect_exit 2 -- "$tool" import-prices "$data" "$list"
expect_exit 2 -- "$tool" import-prices "$data" "$list" --kind 1 --update some
expect_exit 2 -- "$tool" import-prices "$data" "$list" --kind 1 --map name=x
expect_exit 2 -- "$tool" import-prices "$work/nowhere" "$list" --kind 1
expect_eq "$(catalogue)" "$before"

# Another program holds the folder: exit 3 and nothing written; a dry run still reads.
flock -o "$data/smeta.lock" sleep 30 &
holder=$!
for _ in $(seq 50); do
    flock -n "$data/smeta.lock" true 2>/dev/null || break
    sleep 0.1
done
expect_exit 3 -- "$tool" import-prices "$data" "$list" --kind 1 --update all
expect_contains "$err" "уже открыта"
expect_exit 0 -- "$tool" import-prices "$data" "$list" --kind 1 --dry-run
sleeper=$(pgrep -P "$holder")
kill -9 "$holder" 2>/dev/null
wait "$holder" 2>/dev/null
[ -n "$sleeper" ] && kill "$sleeper" 2>/dev/null
expect_eq "$(catalogue)" "$before"

# A folder where the lock file belongs: a data folder that cannot be used (exit 2), not one in use.
rm -f "$data/smeta.lock"
mkdir "$data/smeta.lock"
expect_exit 2 -- "$tool" import-prices "$data" "$list" --kind 1 --update all
rmdir "$data/smeta.lock"
expect_eq "$(catalogue)" "$before"
finish
