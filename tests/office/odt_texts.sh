#!/usr/bin/env bash
# Documents written to ODT, read by LibreOffice Writer under a Russian locale: every word of every
# text and requisite survives into its reading (a row with more cells than its table declares would
# lose them: the customer's ИНН and telephone in the contract, "Цена, руб." in the price list), and
# each prints on the template's paper and orientation.
. "$(dirname "$0")/lib.inc"
require_pdf_tools
demo_firm

reports="6 3 2 1" # the contract, the price list, КС-2, the estimate
for report in $reports; do
    expect_exit 0 -- "$tool" print "$data" --report $report --out "$work/report$report.odt"
    expect_exit 0 -- "$tool" print "$data" --report $report --out "$work/report$report.csv"
done
office_convert pdf $(for r in $reports; do echo "$work/report$r.odt"; done) || finish

# The words of a text, one a line, sorted and unique (amounts are grouped by blanks on paper and
# not in CSV: the numbers are the spreadsheet tests' part, the requisites are checked below).
words() { grep -o -a -E '[[:alpha:]]+' | sort -u; }
for report in $reports; do
    pdf=$(converted "$work/report$report.odt" pdf)
    # Every word of our own cells (the CSV holds each cell's whole text) is in Writer's pages.
    missing=$(comm -23 <(words <"$work/report$report.csv") <(pdftotext "$pdf" - | words))
    [ -z "$missing" ] || fail "report $report: words lost in Writer: $(echo "$missing" | head -10 | tr '\n' ' ')"
done

contract=$(pdftotext "$(converted "$work/report6.odt" pdf)" -)
for requisite in "ИНН 7710158813, КПП 771001001" "р/с 40702810853645568151" "Тел. +7 (495) 123-45-67" \
    "11. АДРЕСА, РЕКВИЗИТЫ И ПОДПИСИ СТОРОН" "ДОГОВОР ПОДРЯДА №"; do
    expect_contains "$contract" "$requisite"
done
expect_contains "$(pdftotext "$(converted "$work/report3.odt" pdf)" -)" "Цена, руб."
pdfinfo "$(converted "$work/report2.odt" pdf)" | awk '/^Page size:/ { exit !($3 > $5) }' ||
    fail "КС-2 is not landscape in Writer"
finish
