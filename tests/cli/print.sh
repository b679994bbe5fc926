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
[ "$(echo "$list" | wc -l)" -eq 8 ] || fail "8 default reports expected, got: $list"
echo "$list" | grep -q $'^1\t1\tСмета$' || fail "the estimate is not listed: $list"
echo "$list" | grep -q $'^6\t6\tДоговор подряда$' || fail "the contract is not listed"

for kod in 1 2 3 4 5 6 7 8; do
    "$tool" print "$dir/DATA" --report $kod --out "$dir/r$kod.pdf" >/dev/null 2>"$dir/err" || fail "report $kod: $(cat "$dir/err")"
    head -c 4 "$dir/r$kod.pdf" | grep -q '%PDF' || fail "report $kod is not a PDF"
    grep -q 'Ошибка в шаблоне' "$dir/err" && fail "report $kod has template faults: $(cat "$dir/err")"
done

"$tool" print "$dir/DATA" --report 1 --estimate 2 --out "$dir/smeta.csv" >/dev/null || fail "csv"
head -c 3 "$dir/smeta.csv" | od -An -tx1 | grep -q 'ef bb bf' || fail "csv without BOM"
grep -q 'Облицовка стен керамической плиткой;м²;18,4;' "$dir/smeta.csv" || fail "csv lines"

"$tool" print "$dir/DATA" --report 2 --act 1 --out "$dir/akt.html" >/dev/null || fail "html"
grep -q 'О ПРИЕМКЕ ВЫПОЛНЕННЫХ РАБОТ' "$dir/akt.html" || fail "html title"

# A folder that is not there is named as such, for every format.
for ext in pdf csv xlsx odt; do
    "$tool" print "$dir/DATA" --report 3 --out "$dir/no-such/price.$ext" >/dev/null 2>"$dir/err"
    [ $? -eq 1 ] || fail "a missing folder ($ext) must exit 1"
    grep -q "не найдена" "$dir/err" || fail "a missing folder ($ext) is not named: $(cat "$dir/err")"
done

"$tool" print "$dir/DATA" --report 3 --out "$dir/price.txt" >/dev/null || fail "txt"
grep -q 'ПРАЙС-ЛИСТ' "$dir/price.txt" || fail "txt title"

"$tool" print "$dir/DATA" --report 5 --out "$dir/kontr.xlsx" >/dev/null || fail "xlsx"
head -c 2 "$dir/kontr.xlsx" | grep -q 'PK' || fail "xlsx is not a zip"

"$tool" print "$dir/DATA" --report 6 --out "$dir/dogovor.odt" >/dev/null || fail "odt"
[ "$(unzip -p "$dir/dogovor.odt" mimetype)" = "application/vnd.oasis.opendocument.text" ] ||
    fail "odt is not an OpenDocument text"

out=$("$tool" print "$dir/DATA" --report 1 --out "$dir/pages.png") || fail "png"
[ -s "$dir/pages-1.png" ] && [ -s "$dir/pages-2.png" ] || fail "png pages: $out"

"$tool" print "$dir/DATA" --report 2 --estimate 2 --out "$dir/x.pdf" 2>/dev/null; [ $? -eq 1 ] || fail "an estimate without acts has no act to print"
"$tool" print "$dir/DATA" --report 99 --out "$dir/x.pdf" 2>/dev/null; [ $? -eq 1 ] || fail "a missing report must exit 1"
"$tool" print "$dir/DATA" --report 1 --estimate 99 --out "$dir/x.pdf" 2>/dev/null; [ $? -eq 1 ] || fail "a missing estimate must exit 1"
"$tool" print "$dir/DATA" --report 2 --act 99 --out "$dir/x.pdf" 2>/dev/null; [ $? -eq 1 ] || fail "a missing act must exit 1"
"$tool" print "$dir/DATA" --report 1 --out "$dir/x.doc" 2>/dev/null; [ $? -eq 1 ] || fail "an unknown format must exit 1"
"$tool" print "$dir/DATA" --report 1 2>/dev/null; [ $? -eq 2 ] || fail "a missing --out is a usage error"
"$tool" print "$dir/DATA" --report 1 --out "$dir/smeta" 2>"$dir/err"; [ $? -eq 2 ] || fail "an --out without an extension is a usage error"
grep -q 'нет расширения' "$dir/err" || fail "the missing extension is not named: $(cat "$dir/err")"
[ -e "$dir/smeta" ] && fail "a file without a format was written"

# Keys that do not exist, negative ones included, print nothing.
for key in "--estimate -3" "--estimate 0" "--act -1"; do
    rep=1; [ "${key#--act}" != "$key" ] && rep=2
    rm -f "$dir/neg.csv"
    "$tool" print "$dir/DATA" --report $rep $key --out "$dir/neg.csv" 2>"$dir/err"; [ $? -eq 1 ] || fail "$key must exit 1"
    grep -q 'не найден' "$dir/err" || fail "$key: no message: $(cat "$dir/err")"
    [ -e "$dir/neg.csv" ] && fail "$key wrote a document"
done

# A full disk is a failure, in Russian, for every text format.
if [ -e /dev/full ]; then
    for ext in csv txt html; do
        ln -s /dev/full "$dir/full.$ext"
        "$tool" print "$dir/DATA" --report 1 --out "$dir/full.$ext" >/dev/null 2>"$dir/err"; [ $? -eq 1 ] || fail "a full disk must exit 1 ($ext)"
        grep -q 'на диске нет места' "$dir/err" || fail "full disk ($ext): $(cat "$dir/err")"
    done
fi

# Broken templates: each change to the estimate's template gives exit 4 with its faults listed,
# and the document is still written.
cp "$dir/DATA/smeta.db" "$dir/good.db"
for broken in "[НомерСметы]|[НомерСметыНет]" "dsSmetRab|dsНетТакого" "[НомерСметы]|[НомерСметы + ]"; do
    cp "$dir/good.db" "$dir/DATA/smeta.db"; rm -f "$dir/DATA/smeta.db-wal" "$dir/DATA/smeta.db-shm"
    sqlite3 "$dir/DATA/smeta.db" \
        "update reports set Rep=cast(replace(cast(Rep as text), '${broken%%|*}', '${broken#*|}') as blob) where KodREP=1" \
        || fail "could not break the template"
    rm -f "$dir/faulty.pdf"
    "$tool" print "$dir/DATA" --report 1 --out "$dir/faulty.pdf" >/dev/null 2>"$dir/err"; code=$?
    [ $code -eq 4 ] || fail "a faulty template ($broken) must exit 4, got $code"
    grep -q 'Ошибка в шаблоне' "$dir/err" || fail "the fault is not reported ($broken): $(cat "$dir/err")"
    [ -s "$dir/faulty.pdf" ] || fail "a faulty template still prints ($broken)"
done
grep -q 'НомерСметы' "$dir/err" || fail "the syntax error is not named: $(cat "$dir/err")"
cp "$dir/good.db" "$dir/DATA/smeta.db"; rm -f "$dir/DATA/smeta.db-wal" "$dir/DATA/smeta.db-shm"

# A template that yields nothing writes nothing and exits 1.
sqlite3 "$dir/DATA/smeta.db" "update reports set Rep=cast('<zarbin-report version=\"1\"/>' as blob) where KodREP=3" \
    || fail "could not empty the template"
"$tool" print "$dir/DATA" --report 3 --out "$dir/empty.csv" >/dev/null 2>"$dir/err"; [ $? -eq 1 ] || fail "an empty template must exit 1"
[ -e "$dir/empty.csv" ] && fail "an empty template wrote a document"

# Listing only reads: a 0-byte database stays 0 bytes.
mkdir "$dir/EMPTY" && : >"$dir/EMPTY/smeta.db"
"$tool" print "$dir/EMPTY" --list >/dev/null 2>&1
[ -s "$dir/EMPTY/smeta.db" ] && fail "--list wrote into the database"
[ -e "$dir/EMPTY/smeta.db-wal" ] && fail "--list made a journal"

echo "print: ok"
