#!/usr/bin/env bash
# --version and --help of the tool and of the program: on standard output, exit 0, with no display.
. "$(dirname "$0")/lib.inc"
program="$(dirname "$tool")/zarbin"
version=$(sed -nE 's/^project\(Zarbin VERSION ([0-9.]+).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
[ -n "$version" ] || fail "no version in CMakeLists.txt"

for run in "$tool" "$program"; do
    expect_exit 0 -- env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$run" --version
    expect_contains "$out" "$(basename "$run") (Зарбин) $version"
    expect_contains "$out" "Версия базы данных: 2.4"
    expect_eq "$err" ""
done

expect_exit 0 -- "$tool" --help
expect_contains "$out" "Использование: zarbin-tool"
expect_contains "$out" "import-prices"
expect_exit 0 -- env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$program" --help
expect_contains "$out" "--version"
expect_contains "$out" "Сметы, акты"
expect_exit 2 -- env -u DISPLAY QT_QPA_PLATFORM= "$program" --version --no-such-option

finish
