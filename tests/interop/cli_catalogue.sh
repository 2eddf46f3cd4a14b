#!/usr/bin/env bash
# morvane-cli types and host: where the catalogue is found, how entries decode, the host rows, errors.
set -euo pipefail
cli="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

source "$(dirname "$(realpath "$0")")/script_helpers.bash"

# A folder without a catalogue: the bundled one beside the program is found.
mkdir "$tmp/plain"
out=$("$cli" --folder "$tmp/plain" types)
expect_eq "$(head -n1 <<<"$out")" "Catalogue: $(dirname "$(realpath "$cli")")/CPMDisks.txt" "bundled catalogue"
expect_eq "$(sed -n 2p <<<"$out")" \
    '1: ImageSize=256256 SPT=26 BSH=3 BLM=7 EXM=0 DSM=242 DRM=63 DirBlocks=2 CKS=16 OFF=2 Description=8" SSSD 77x26x128, 243K (IBM 3740; sectors often at skew 6)' \
    "bundled first entry"
truncate -s 256256 "$tmp/plain/sssd.img"
expect_eq "$("$cli" --folder "$tmp/plain" host --filter)" \
    'sssd.img       8" SSSD 77x26x128, 243K (IBM 3740; sectors often at skew 6)' "bundled description in the host list"

# A catalogue in the host folder, with LF line ends, a comment, a bad AL digit and a twin size.
mkdir "$tmp/cat" "$tmp/cat/sub"
printf '%s\n' '; test types' \
    '00E90300 1A00030700F2003F00C00010000200 = first' \
    '00E90300 1A00040F00F2003F001C0010000200 = twin with a bad digit' >"$tmp/cat/CPMDisks.txt"
"$cli" --folder "$tmp/cat" types >"$tmp/out" 2>"$tmp/err"
expect_eq "$(sed '/^Formats:$/,$d' "$tmp/out")" "Catalogue: $tmp/cat/CPMDisks.txt
1: ImageSize=256256 SPT=26 BSH=3 BLM=7 EXM=0 DSM=242 DRM=63 DirBlocks=2 CKS=16 OFF=2 Description=first
2: ImageSize=256256 SPT=26 BSH=4 BLM=15 EXM=0 DSM=242 DRM=63 DirBlocks=2 CKS=16 OFF=2 Description=twin with a bad digit" \
    "folder catalogue"
expect_eq "$(cat "$tmp/err")" "Error: Invalid HEX code in Directory Allocation Block" "bad digit message"

truncate -s 256256 "$tmp/cat/A.IMG"
truncate -s 1025 "$tmp/cat/b.bin"
truncate -s 7 "$tmp/cat/.hidden"
catsize=$(stat -c %s "$tmp/cat/CPMDisks.txt")
expect_eq "$("$cli" --folder "$tmp/cat" host)" "A.IMG          first
b.bin          1K
CPMDisks.txt   $catsize" "host rows"
expect_eq "$(cd "$tmp/cat" && "$cli" host --filter)" "A.IMG          first" "filtered rows, current folder"

# The user's own catalogue is read after the folder's: an image known only to the folder opens, and
# of one size the user's type opens while the host list shows the folder's.
mkdir -p "$tmp/own" "$tmp/config/morvane"
printf '%s\r\n' '00200300 2800030700C2003F00F00010000100 = folder Kaypro' \
    '00E90300 1A00030700F2003F00C00010000200 = folder SSSD' >"$tmp/own/CPMDisks.txt"
printf '%s\r\n' '00801600 4800040F00C602FF00F00040000200 = my DSHD' \
    '00E90300 1A00030700F2003F00C00020000200 = my SSSD, check size 32' >"$tmp/config/morvane/CPMDisks.txt"
truncate -s 204800 "$tmp/own/KAYPRO.IMG"
truncate -s 256256 "$tmp/own/SSSD.IMG"
own() { XDG_CONFIG_HOME="$tmp/config" "$cli" --folder "$tmp/own" "$@"; }
out=$(own types)
expect_eq "$(head -n 2 <<<"$out")" "Catalogue: $tmp/own/CPMDisks.txt
User catalogue: $tmp/config/morvane/CPMDisks.txt" "both catalogues named"
expect_eq "$(sed -n '3,$s/^\([0-9]*\): ImageSize=\([0-9]*\) .*Description=/\1 \2 /p' <<<"$out")" "1 204800 folder Kaypro
2 256256 folder SSSD
3 1474560 my DSHD
4 256256 my SSSD, check size 32" "the user's types after the folder's"
expect_eq "$(own host --filter)" "KAYPRO.IMG     folder Kaypro
SSSD.IMG       folder SSSD" "the host list takes the first line of a size"
own ls "$tmp/own/KAYPRO.IMG" >/dev/null || fail "an image known only to the folder's catalogue must open"
expect_eq "$(own dpb "$tmp/own/SSSD.IMG" | grep '^Dir Check')" "Dir Check          32" "of one size, the user's type opens"

# Errors: a folder that is not there, an unknown command, wrong arguments.
set +e
"$cli" --folder "$tmp/missing" host 2>"$tmp/err"; rc=$?
set -e
[ $rc -ne 0 ] || fail "a missing folder must fail"
grep -q "missing" "$tmp/err" || fail "a missing folder names the folder: $(cat "$tmp/err")"
set +e
"$cli" frobnicate 2>/dev/null; rc_verb=$?
"$cli" host --wrong 2>/dev/null; rc_args=$?
set -e
expect_eq "$rc_verb" 2 "unknown command"
expect_eq "$rc_args" 2 "wrong arguments"
echo "ok"
