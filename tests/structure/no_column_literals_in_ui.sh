#!/usr/bin/env bash
# The windows name columns through the generated constants (col::smeta::KodSMETA), so that a renamed
# column fails the build, not the user. Fails with the places of string literals under src/ui that
# spell a column's name.
# Usage: no_column_literals_in_ui.sh SOURCE_DIR GENERATED_COLUMNS_H
set -uo pipefail
src="$1/src/ui"
columns=$(grep -oE 'inline constexpr char [A-Za-z_0-9]+\[\] = "[^"]+"' "$2" | grep -v ' table\[\]' |
    sed -E 's/.*= "([^"]+)"/\1/' | sort -u)
[ -n "$columns" ] || { echo "no column names in $2"; exit 1; }
# Comment lines and trailing comments are left out: they may show examples.
found=$(grep -rnE --include='*.cpp' --include='*.h' '"[A-Za-z_][A-Za-z_0-9]*"' "$src" |
    grep -vE '^[^:]+:[0-9]+:\s*//' |
    awk 'NR == FNR { column["\"" $0 "\""] = 1; next }
         { match($0, /^[^:]+:[0-9]+:/); place = substr($0, 1, RLENGTH); code = substr($0, RLENGTH + 1)
           sub(/[ \t]\/\/.*$/, "", code)
           while (match(code, /"[A-Za-z_][A-Za-z_0-9]*"/)) {
               word = substr(code, RSTART, RLENGTH)
               if (word in column) print place " " word
               code = substr(code, RSTART + RLENGTH) } }' <(echo "$columns") -)
if [ -n "$found" ]; then
    echo "Column names spelt as literals in window code (use the col:: constants):"
    echo "$found"
    exit 1
fi
echo "no column-name literals under src/ui"
