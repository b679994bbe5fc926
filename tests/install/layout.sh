# `cmake --install` with DESTDIR lays the files out as a package expects, and the installed tool runs.
# Usage: layout.sh BUILD_DIR
set -u
build="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "${BASH_SOURCE[0]}")/../cli/home.inc" "$work"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

dest="$work/dest"
DESTDIR="$dest" cmake --install "$build" --prefix /usr >"$work/log" 2>&1 || fail "install failed: $(cat "$work/log")"

for file in usr/bin/zarbin usr/bin/zarbin-tool; do
    [ -x "$dest/$file" ] || fail "$file is not an installed program"
done
for file in usr/share/applications/zarbin.desktop usr/share/icons/hicolor/scalable/apps/zarbin.svg \
            "usr/share/zarbin/Руководство пользователя.pdf"; do
    [ -s "$dest/$file" ] || fail "$file is missing"
done
head -c 5 "$dest/usr/share/zarbin/Руководство пользователя.pdf" | grep -q '%PDF-' || fail "the manual is not a PDF"
desktop="$dest/usr/share/applications/zarbin.desktop"
grep -qx 'Name=Зарбин' "$desktop" || fail "desktop entry without its Russian name"
grep -qx 'Exec=zarbin' "$desktop" || fail "desktop entry does not start zarbin"
grep -qx 'Icon=zarbin' "$desktop" || fail "desktop entry without the icon"
grep -q '^Categories=.*Office;' "$desktop" || fail "desktop entry not in Office"
# Nothing outside the prefix, nothing left from the build.
extra=$(cd "$dest" && find . -type f | grep -v '^\./usr/' || true)
[ -z "$extra" ] || fail "files outside the prefix: $extra"
[ ! -e "$dest/usr/bin/DATA" ] || fail "a data folder was installed"

"$dest/usr/bin/zarbin-tool" init "$work/DATA" >/dev/null 2>&1 || fail "the installed tool does not run"
[ "$failures" = 0 ] && echo "all passed" || { echo "$failures failed"; exit 1; }
