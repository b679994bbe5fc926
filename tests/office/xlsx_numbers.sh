#!/usr/bin/env bash
# Every report written to XLSX under a Russian locale, opened by LibreOffice under the same locale:
# the numbers it reads are the numbers we wrote (a decimal comma in the file would make 86,5 → 86).
. "$(dirname "$0")/lib.inc"
require_locale ru_RU.UTF-8

data="$work/DATA"
"$tool" init "$data" --demo >/dev/null 2>&1 || fail "init"
export LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8

for report in 1 2 4; do
    file="$work/report$report.xlsx"
    expect_exit 0 -- "$tool" print "$data" --report $report --out "$file"
    ours=$(xlsx_numbers "$file")
    [ -n "$ours" ] || { fail "report $report: no numbers in the sheet"; continue; }
    echo "$ours" | grep -q ',' && fail "report $report: a decimal comma in the file: $(echo "$ours" | grep , | head -3)"
    fods=$(office_convert fods "$file") || continue
    theirs=$(fods_numbers "$fods")
    [ "$ours" = "$theirs" ] || fail "report $report: LibreOffice read other numbers: $(diff <(echo "$ours") <(echo "$theirs") | head -10)"
done

# The estimate's total with its kopecks, as the estimator sees it in our own CSV.
total=$(xlsx_numbers "$work/report1.xlsx" | tail -1)
case "$total" in *.*) ;; *) fail "the estimate's last number has no kopecks: $total" ;; esac
finish
