#!/usr/bin/env bash
# Suppliers' price lists as LibreOffice writes them: one spreadsheet (a flat ODS text below) saved as
# XLSX, ODS, XLS and "Unicode text" (UTF-16 with tabs), each imported by the tool. Typed cells keep
# their types, the sheet is chosen by name or number, and a value in the last row of a sheet is read
# at its place without the million empty rows LibreOffice writes above it.
. "$(dirname "$0")/lib.inc"

data="$work/DATA"
"$tool" init "$data" >/dev/null 2>&1 || fail "init"
sqlite3 "$data/smeta.db" "insert into vrab (KodVR, NameVR, ParentKodVR, SortNom) values (1,'Поставщик',0,1)"

cat >"$work/price.fods" <<'FODS'
<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
  xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
  xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
  office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
  <number:date-style style:name="D"><number:day number:style="long"/><number:text>.</number:text>
    <number:month number:style="long"/><number:text>.</number:text><number:year number:style="long"/></number:date-style>
  <number:boolean-style style:name="B"><number:boolean/></number:boolean-style>
  <style:style style:name="date" style:family="table-cell" style:data-style-name="D"/>
  <style:style style:name="yesno" style:family="table-cell" style:data-style-name="B"/>
</office:automatic-styles>
<office:body><office:spreadsheet>
<table:table table:name="Обложка">
  <table:table-row><table:table-cell office:value-type="string"><text:p>Прайс-лист</text:p></table:table-cell></table:table-row>
</table:table>
<table:table table:name="Прайс">
  <table:table-row><table:table-cell office:value-type="string"><text:p>ООО «Кирпич», Тверь, прайс</text:p></table:table-cell></table:table-row>
  <table:table-row>
    <table:table-cell office:value-type="string"><text:p>Артикул</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>Номенклатура</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>Типоразмер</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>Цена с НДС</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>Цена без НДС</text:p></table:table-cell>
  </table:table-row>
  <table:table-row>
    <table:table-cell office:value-type="string"><text:p>К-1</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>Кирпич красный</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>250x120x65</text:p></table:table-cell>
    <table:table-cell office:value-type="float" office:value="15"><text:p>15</text:p></table:table-cell>
    <table:table-cell office:value-type="float" office:value="12.5"><text:p>12,5</text:p></table:table-cell>
  </table:table-row>
  <table:table-row>
    <table:table-cell office:value-type="float" office:value="1002"><text:p>1002</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>Цемент М500</text:p></table:table-cell>
    <table:table-cell/>
    <table:table-cell office:value-type="float" office:value="540"><text:p>540</text:p></table:table-cell>
    <table:table-cell office:value-type="float" office:value="1450.75"><text:p>1450,75</text:p></table:table-cell>
  </table:table-row>
  <table:table-row>
    <table:table-cell office:value-type="string"><text:p>К-3</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>Песок</text:p></table:table-cell>
    <table:table-cell/>
    <table:table-cell table:style-name="date" office:value-type="date" office:date-value="2024-02-01"><text:p>01.02.2024</text:p></table:table-cell>
    <table:table-cell table:style-name="date" office:value-type="date" office:date-value="2024-03-01"><text:p>01.03.2024</text:p></table:table-cell>
  </table:table-row>
  <table:table-row>
    <table:table-cell office:value-type="string"><text:p>К-4</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>Щебень</text:p></table:table-cell>
    <table:table-cell/>
    <table:table-cell/>
    <table:table-cell table:style-name="yesno" office:value-type="boolean" office:boolean-value="true"><text:p>ИСТИНА</text:p></table:table-cell>
  </table:table-row>
</table:table>
<table:table table:name="Дальний">
  <table:table-row table:number-rows-repeated="1048575"><table:table-cell/></table:table-row>
  <table:table-row><table:table-cell office:value-type="string"><text:p>Последняя строка листа</text:p></table:table-cell></table:table-row>
</table:table>
</office:spreadsheet></office:body></office:document>
FODS

catalogue() { sqlite3 "$data/smeta.db" "select group_concat(Nomer || '=' || NameRAB || '=' || Pay, ' ') from (select * from rab where KodVR=1 order by KodRAB)"; }

for format in xlsx ods xls; do
    office_convert "$format" "$work/price.fods" || continue
    file=$(converted "$work/price.fods" "$format")
    expect_exit 0 -- "$tool" import-prices "$data" "$file" --kind 1 --sheet Прайс --dry-run
    expect_contains "$out" "Колонки: код — колонка 1 «Артикул»; наименование — колонка 2 «Номенклатура»; цена — колонка 5 «Цена без НДС»"
    expect_contains "$out" "Цена взята из: колонка 5 «Цена без НДС»; не использованы: колонка 4 «Цена с НДС»"
    expect_contains "$out" 'Строка 5: цена "01.03.2024" — это дата, а не число'
    expect_exit 0 -- "$tool" import-prices "$data" "$file" --kind 1 --sheet 2
    if [ "$format" = xls ]; then # FreeXL reads a yes/no cell of an XLS file as the number 1
        expect_eq "$(catalogue)" "К-1=Кирпич красный=12.5 1002=Цемент М500=1450.75 К-4=Щебень=1.0"
    else
        expect_contains "$out" 'Строка 6: цена "ИСТИНА" — это логическое значение, а не число'
        expect_eq "$(catalogue)" "К-1=Кирпич красный=12.5 1002=Цемент М500=1450.75"
    fi
    sqlite3 "$data/smeta.db" "delete from rab where KodVR=1"
    if [ "$format" != xls ]; then # an XLS sheet ends at row 65536
        expect_exit 0 -- "$tool" import-prices "$data" "$file" --kind 1 --sheet Дальний --map name=1,price=2 --dry-run
        expect_contains "$out" "Строка 1048576: нет цены"
    fi
done

# A spreadsheet's "Unicode text" of the price sheet (the filter's last option): UTF-16 with tabs.
office_convert 'txt:Text - txt - csv (StarCalc):9,34,65535,1,,0,false,true,true,false,false,2' \
    "$work/price.fods" >/dev/null && text="$work/office/price-Прайс.txt" # one sheet: its name is added
if [ -n "${text:-}" ]; then
    head -c 2 "$text" | od -An -tx1 | grep -q 'ff fe' || fail "LibreOffice wrote no UTF-16 byte-order mark"
    expect_exit 0 -- "$tool" import-prices "$data" "$text" --kind 1 --dry-run
    expect_contains "$out" "Добавлено 2, обновлено 0, пропущено 2"
    expect_contains "$out" "наименование — колонка 2 «Номенклатура»"
    expect_contains "$out" 'Строка 6: цена "ИСТИНА" не является числом'
    expect_contains "$out" 'Строка 5: цена "01.03.2024" не является числом'
    expect_eq "$(echo "$out" | grep -c '^Строка')" "2"
fi

# An XLS sheet the tool is told does not exist, and a spreadsheet format it does not read.
expect_exit 1 -- "$tool" import-prices "$data" "$work/office/price.xls" --kind 1 --sheet Нет
expect_contains "$err" 'нет листа "Нет"'
pdf=""
office_convert pdf "$work/price.fods" && pdf=$(converted "$work/price.fods" pdf)
if [ -n "$pdf" ]; then
    expect_exit 1 -- "$tool" import-prices "$data" "$pdf" --kind 1 --map name=1,price=2
    expect_contains "$err" "формат не поддерживается: сохраните файл как XLSX, ODS или CSV"
fi
finish
