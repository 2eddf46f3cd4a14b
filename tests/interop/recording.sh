#!/usr/bin/env bash
# Tracks as recorded. An 8" single-density ImageDisk file (every track mode 0, 500 kbps FM, as
# dsktrans writes the IBM 3740 disk, recorded in FM: tests/interop/ibm3740.libdskrc) lists as cpmls lists the plain image, its files
# copy out byte-identical and check finds nothing; the IBM 3740 disk converted to ImageDisk is
# recorded so (libdsk reads it back only as 500 kbps FM) and a put into it keeps that recording.
set -euo pipefail
cli="$1"
source "$(dirname "$(realpath "$0")")/script_helpers.bash"
skip_without_tools mkfs.cpm cpmls cpmcp dsktrans
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
bash "$(dirname "$0")/../support/make_containers.sh" "$tmp/c"
cd "$tmp/c"
export HOME="$tmp/c"  # libdsk's 8" geometry
cp ibm3740.imd sd.imd
modes() { od -An -tu1 -j "$(($(grep -abo $'\x1a' "$1" | head -1 | cut -d: -f1) + 1))" -N1 "$1" | tr -d ' '; }
expect_eq "$(modes sd.imd)" 0 "the first track's mode as dsktrans writes the 8\" disk"

names() { "$cli" --format ibm-3740 ls "$1" 2>/dev/null | sed '$d' | awk '{ print tolower($1) }' | sort | tr '\n' ' '; }
cpm_names=$(cpmls -f ibm-3740 ibm3740.raw | grep -v '^[0-9]*:$' | sort | tr '\n' ' ')
expect_eq "$(names sd.imd)" "$cpm_names" "the mode-0 ImageDisk file, listed"
expect_eq "$("$cli" --format ibm-3740 check sd.imd)" "No problems found" "the mode-0 ImageDisk file, checked"
mkdir out cpm
for name in A.BIN B.TXT C.COM; do
    "$cli" --folder out --format ibm-3740 get sd.imd "$name" >/dev/null || fail "get $name from sd.imd"
    cpmcp -f ibm-3740 ibm3740.raw "0:$name" "cpm/$name"
    cmp -s "out/$name" "cpm/$name" || fail "$name from sd.imd differs from cpmcp's copy"
done

# Converted: libdsk reads the new file back at 500 kbps FM, as the disk it was made from; a put
# into it keeps that, and the older files read back as before.
"$cli" --format ibm-3740 convert ibm3740.raw conv.imd --to imd >/dev/null || fail "convert --to imd"
dsktrans -itype imd -format ibm3740 -otype raw conv.imd conv.raw >/dev/null 2>&1 || fail "dsktrans reads conv.imd"
cmp -s conv.raw ibm3740.raw || fail "conv.imd read at 500 kbps FM differs from ibm3740.raw"
expect_eq "$(modes conv.imd)" 0 "the first track's mode of conv.imd"
seq 1 3000 >D.TXT
"$cli" --yes --format ibm-3740 put conv.imd D.TXT >/dev/null || fail "put D.TXT into conv.imd"
dsktrans -itype imd -format ibm3740 -otype raw conv.imd put.raw >/dev/null 2>&1 || fail "dsktrans reads conv.imd after a put"
expect_eq "$(cpmls -f ibm-3740 put.raw | grep -v '^[0-9]*:$' | sort | tr '\n' ' ')" "a.bin b.txt c.com d.txt " \
    "conv.imd after a put, as cpmls lists it"
cpmcp -f ibm-3740 put.raw 0:D.TXT got.txt
cmp -s got.txt D.TXT || fail "D.TXT put into conv.imd reads back otherwise"
expect_eq "$(modes conv.imd)" 0 "the first track's mode of conv.imd after a put"

# Sectors no rate and recording reads (an Extended DSK track whose data-rate byte names no rate) are
# named with their tracks, never shown as an empty disk: on the directory's track, ls lists nothing
# and fails; elsewhere it lists, notes them and succeeds; check fails on both.
unreadable() {  # file first-track last-track: the tracks' data-rate byte set to 4
    cp ibm3740.edsk "$1"
    for t in $(seq "$2" "$3"); do printf '\004' | dd of="$1" bs=1 seek=$((0x100 + t * 3584 + 0x12)) conv=notrunc status=none; done
}
unreadable all.edsk 0 76
if out=$("$cli" --format ibm-3740 ls all.edsk 2>&1); then fail "ls all.edsk succeeded: $out"; fi
expect_eq "$out" "morvane-cli: 2002 sectors cannot be read, on tracks 0-76, the directory's among them: nothing can be listed" \
    "ls of a disk none of whose sectors read"
if out=$("$cli" --format ibm-3740 check all.edsk 2>&1); then fail "check all.edsk succeeded: $out"; fi
expect_eq "$out" "2002 sectors cannot be read, on tracks 0-76" "check of a disk none of whose sectors read"
unreadable some.edsk 10 12
out=$("$cli" --format ibm-3740 ls some.edsk 2>&1 >/dev/null) || fail "ls some.edsk failed: $out"
expect_eq "$out" "morvane-cli: 78 sectors cannot be read, on tracks 10-12" "ls of a disk with three unreadable tracks"
expect_eq "$(names some.edsk)" "$cpm_names" "the disk with three unreadable tracks, listed"
if out=$("$cli" --format ibm-3740 check some.edsk 2>&1); then fail "check some.edsk succeeded: $out"; fi
expect_eq "$out" "78 sectors cannot be read, on tracks 10-12" "check of a disk with three unreadable tracks"
echo "recording: ok"
