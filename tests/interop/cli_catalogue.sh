#!/usr/bin/env bash
# morvane-cli types and host: where the catalogue is found, how entries decode, the host rows, errors.
set -euo pipefail
cli="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
expect_eq() { [ "$1" == "$2" ] || fail "$3: expected [$2], got [$1]"; }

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
expect_eq "$(cat "$tmp/out")" "Catalogue: $tmp/cat/CPMDisks.txt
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
