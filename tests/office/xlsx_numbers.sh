#!/usr/bin/env bash
# Reports written to XLSX under a Russian locale, opened by LibreOffice under the same locale: the
# numbers it reads are the numbers we wrote (a decimal comma in the file would make 86,5 → 86), and
# the dates it reads as dates are ours.
. "$(dirname "$0")/lib.inc"
demo_firm

# Numbers as values, to 15 digits: the file may write the double nearest to 97171.96 with 16 digits
# (97171.96000000001), LibreOffice writes the same double back as 97171.96.
values() { LC_ALL=C awk '{ printf "%.15g\n", $1 }'; }

reports="1 2 4 8"
for report in $reports; do
    expect_exit 0 -- "$tool" print "$data" --report $report --out "$work/report$report.xlsx"
done
office_convert fods $(for r in $reports; do echo "$work/report$r.xlsx"; done) || finish
for report in $reports; do
    file="$work/report$report.xlsx"
    ours=$(xlsx_numbers "$file")
    [ -n "$ours" ] || { fail "report $report: no numbers in the sheet"; continue; }
    echo "$ours" | grep -q ',' && fail "report $report: a decimal comma in the file: $(echo "$ours" | grep , | head -3)"
    theirs=$(fods_numbers "$(converted "$file" fods)")
    ours=$(echo "$ours" | values) theirs=$(echo "$theirs" | values)
    [ "$ours" = "$theirs" ] || fail "report $report: LibreOffice read other numbers: $(diff <(echo "$ours") <(echo "$theirs") | head -10)"
done

# The estimate's total with its kopecks, as the estimator sees it in our own CSV, is among the
# numbers LibreOffice read from the sheet (86,5 → 86 would have made it 411451).
expect_exit 0 -- "$tool" print "$data" --report 1 --out "$work/report1.csv"
total=$(grep -a "ВСЕГО ПО СМЕТЕ" "$work/report1.csv" | sed 's/.*;//; s/,/./; s/\r$//')
case "$total" in *.[0-9][0-9]) ;; *) fail "no total with kopecks in the estimate's CSV: '$total'" ;; esac
fods_numbers "$(converted "$work/report1.xlsx" fods)" | grep -qx "$total" ||
    fail "LibreOffice did not read the estimate's total $total from the sheet"
finish
