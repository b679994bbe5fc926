#!/usr/bin/env bash
# The windows hold no SQL: every statement lives in the core library that owns its table, behind a
# named function. Fails with the places of string literals under src/ui that read as SQL.
# Usage: no_sql_in_ui.sh SOURCE_DIR
set -uo pipefail
src="$1/src/ui"
# A literal that opens with a statement's verb, or holds "insert into", "delete from", "update T set",
# " from T where|order|join" or coalesce(…): the shapes our statements take. Comment lines are skipped.
found=$(grep -rnE --include='*.cpp' --include='*.h' \
    -e '"\s*(select|insert|update|delete)\s+[A-Za-z_*"(]' \
    -e '"[^"]*\b(insert\s+into|delete\s+from)\b' \
    -e '"[^"]*\bupdate\s+[A-Za-z_"]+\s+set\b' \
    -e '"[^"]*\bfrom\s+[A-Za-z_"]+(\s+[A-Z]\b)?\s+(where|order\s+by|left\s+join|join)\b' \
    -e '"[^"]*\bcoalesce\s*\(' \
    -i "$src" | grep -vE '^[^:]+:[0-9]+:\s*//')
if [ -n "$found" ]; then
    echo "SQL in window code (move it into the core, behind a named function):"
    echo "$found"
    exit 1
fi
echo "no SQL under src/ui"
