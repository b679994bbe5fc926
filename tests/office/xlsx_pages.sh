#!/usr/bin/env bash
# Spreadsheets printed by LibreOffice as our users print them: each document on as many pages as our
# own PDF, landscape forms landscape, and no number shown as "###" (a value too wide for its column)
# in the estimate, the acts КС-2 and КС-3 and the contract.
. "$(dirname "$0")/lib.inc"
require_pdf_tools
demo_firm

mkdir -p "$work/ours"
reports="1 2 8 6" # the estimate, КС-2, КС-3, the contract
for report in $reports; do
    expect_exit 0 -- "$tool" print "$data" --report $report --out "$work/report$report.xlsx"
    expect_exit 0 -- "$tool" print "$data" --report $report --out "$work/ours/report$report.pdf"
done
office_convert pdf $(for r in $reports; do echo "$work/report$r.xlsx"; done) || finish

pages() { pdfinfo "$1" | sed -n 's/^Pages: *//p'; }
landscape() { pdfinfo "$1" | awk '/^Page size:/ { print ($3 > $5) ? "landscape" : "portrait" }'; }
for report in $reports; do
    theirs=$(converted "$work/report$report.xlsx" pdf) ours="$work/ours/report$report.pdf"
    expect_eq "report $report: $(pages "$theirs") pages, $(landscape "$theirs")" \
        "report $report: $(pages "$ours") pages, $(landscape "$ours")"
    hashes=$(pdftotext -layout "$theirs" - | grep -c '###')
    [ "$hashes" = 0 ] || fail "report $report: $hashes lines with \"###\": $(pdftotext -layout "$theirs" - | grep '###' | head -3)"
done
finish
