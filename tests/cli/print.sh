#!/bin/bash
# zarbin-tool print over the demo firm: the registry, each kind of document in each format,
# and the failures a user can meet.
set -u
tool="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
. "$(dirname "$0")/home.inc" "$dir"
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$dir/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

fail() { echo "FAIL: $*" >&2; exit 1; }

"$tool" init "$dir/DATA" --demo >/dev/null 2>&1 || fail "init"

list=$("$tool" print "$dir/DATA" --list) || fail "--list"
[ "$(echo "$list" | wc -l)" -eq 7 ] || fail "7 default reports expected, got: $list"
echo "$list" | grep -q $'^1\t1\tСмета$' || fail "the estimate is not listed: $list"
echo "$list" | grep -q $'^6\t6\tДоговор подряда$' || fail "the contract is not listed"

for kod in 1 2 3 4 5 6 7; do
    "$tool" print "$dir/DATA" --report $kod --out "$dir/r$kod.pdf" >/dev/null 2>"$dir/err" || fail "report $kod: $(cat "$dir/err")"
    head -c 4 "$dir/r$kod.pdf" | grep -q '%PDF' || fail "report $kod is not a PDF"
    grep -q 'Ошибка в шаблоне' "$dir/err" && fail "report $kod has template faults: $(cat "$dir/err")"
done

"$tool" print "$dir/DATA" --report 1 --estimate 2 --out "$dir/smeta.csv" >/dev/null || fail "csv"
head -c 3 "$dir/smeta.csv" | od -An -tx1 | grep -q 'ef bb bf' || fail "csv without BOM"
grep -q 'Облицовка стен керамической плиткой;м²;18,4;' "$dir/smeta.csv" || fail "csv lines"

"$tool" print "$dir/DATA" --report 2 --act 1 --out "$dir/akt.html" >/dev/null || fail "html"
grep -q 'АКТ О ПРИЕМКЕ ВЫПОЛНЕННЫХ РАБОТ' "$dir/akt.html" || fail "html title"

"$tool" print "$dir/DATA" --report 3 --out "$dir/price.txt" >/dev/null || fail "txt"
grep -q 'ПРАЙС-ЛИСТ' "$dir/price.txt" || fail "txt title"

"$tool" print "$dir/DATA" --report 5 --out "$dir/kontr.xlsx" >/dev/null || fail "xlsx"
head -c 2 "$dir/kontr.xlsx" | grep -q 'PK' || fail "xlsx is not a zip"

out=$("$tool" print "$dir/DATA" --report 1 --out "$dir/pages.png") || fail "png"
[ -s "$dir/pages-1.png" ] && [ -s "$dir/pages-2.png" ] || fail "png pages: $out"

"$tool" print "$dir/DATA" --report 2 --estimate 2 --out "$dir/x.pdf" 2>/dev/null; [ $? -eq 1 ] || fail "an estimate without acts has no act to print"
"$tool" print "$dir/DATA" --report 99 --out "$dir/x.pdf" 2>/dev/null; [ $? -eq 1 ] || fail "a missing report must exit 1"
"$tool" print "$dir/DATA" --report 1 --estimate 99 --out "$dir/x.pdf" 2>/dev/null; [ $? -eq 1 ] || fail "a missing estimate must exit 1"
"$tool" print "$dir/DATA" --report 2 --act 99 --out "$dir/x.pdf" 2>/dev/null; [ $? -eq 1 ] || fail "a missing act must exit 1"
"$tool" print "$dir/DATA" --report 1 --out "$dir/x.doc" 2>/dev/null; [ $? -eq 1 ] || fail "an unknown format must exit 1"
"$tool" print "$dir/DATA" --report 1 2>/dev/null; [ $? -eq 2 ] || fail "a missing --out is a usage error"

# A template with a fault still prints; the fault goes to standard error.
sqlite3 "$dir/DATA/smeta.db" \
    "update reports set Rep=cast(replace(cast(Rep as text), '[НомерСметы]', '[НомерСметыНет]') as blob) where KodREP=1" \
    || fail "could not break the template"
"$tool" print "$dir/DATA" --report 1 --out "$dir/faulty.pdf" >/dev/null 2>"$dir/err" || fail "a faulty template must still print"
grep -q 'НомерСметыНет' "$dir/err" || fail "the fault is not reported: $(cat "$dir/err")"

echo "print: ok"
