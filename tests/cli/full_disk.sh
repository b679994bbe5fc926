#!/usr/bin/env bash
# zarbin-tool writing onto a full disk: every format of print and the backup fail with exit 1 (2 for
# the backup) and say so in Russian; no library's English text reaches the user and no file is
# claimed written. The full disk is a small file system mounted in a mount namespace of the test's own.
source "$(dirname "$0")/namespace.inc"
source "$(dirname "$0")/lib.inc"
export QT_QPA_PLATFORM=offscreen
data="$work/DATA"
"$tool" init "$data" --demo 2>/dev/null || fail "init"
full="$work/full"
mkdir "$full"
mount -t tmpfs -o size=64k tmpfs "$full" || fail "mount"
dd if=/dev/zero of="$full/filler" bs=4k count=32 2>/dev/null

no_english() {
    case "$1" in *[A-Za-z][a-z][a-z]*" "[a-z]*) fail "English text reached the user: $1" ;; esac
}

for ext in pdf png html csv txt xlsx; do
    expect_exit 1 -- "$tool" print "$data" --report 1 --out "$full/smeta.$ext"
    expect_contains "$err" "Не удалось записать файл"
    no_english "$err"
    expect_eq "$out" ""
    expect_eq "$(ls "$full")" "filler"
done

# The backup folder ARHIV beside the data folder on the full disk.
mkdir -p "$work/firm/DATA"
cp "$data/smeta.db" "$work/firm/DATA/"
mkdir "$work/firm/ARHIV"
mount --bind "$full" "$work/firm/ARHIV" || fail "mount ARHIV"
expect_exit 2 -- "$tool" backup "$work/firm/DATA"
expect_contains "$err" "Недостаточно места на диске"
no_english "$err"
expect_eq "$(ls "$work/firm/ARHIV")" "filler"
umount "$work/firm/ARHIV" "$full"
finish
