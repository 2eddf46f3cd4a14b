#!/usr/bin/env bash
# A full host disk (ENOSPC) during put, get, create and skew, on a small tmpfs: each is reported with
# the file's name and the reason, leaves no temporary file and no partial file, and the image's files
# stay intact (fsck.cpm clean). Skipped (77) where the machine does not let us mount a file system.
set -euo pipefail
cli="$(realpath "$1")"
source "$(dirname "$(realpath "$0")")/cpmtools_env.bash"

mkdir full
if ! mount -t tmpfs -o size=1m tmpfs full 2>/dev/null; then
    echo "SKIP: cannot mount a tmpfs here"
    exit 77
fi
trap 'cd /; umount "$CPM_TMP/full" 2>/dev/null; rm -rf "$CPM_TMP"' EXIT

data_file KEEP.TXT 3000
data_file BIG.DAT 100000
# cpmtools read ./diskdefs, and the host folder's catalogue is found first.
cp CPMDisks.txt diskdefs full/
cd full
new_image sssd0 disk.img
"$cli" put disk.img ../KEEP.TXT
"$cli" put disk.img ../BIG.DAT
# sparse.img: the directory written, the data area a hole that needs new pages when written.
truncate -s 256256 sparse.img
blank_image dir.bin 2048
dd if=dir.bin of=sparse.img bs=128 seek=52 conv=notrunc status=none
rm dir.bin
"$cli" put sparse.img ../KEEP.TXT
sparse_listing=$("$cli" ls sparse.img)
echo "older" >OLD.DAT
image_sum=$(sha256sum disk.img)

# Fill the file system, then give back 16 KB: less than any of the writes below needs.
dd if=/dev/zero of=filler bs=4k status=none 2>/dev/null || true
give_back_16k() { truncate -s $(($(stat -c %s filler) - 16384)) filler; }
give_back_16k

run put sparse.img ../BIG.DAT
refused_cleanly "put on a full disk" "$PWD/sparse.img" "No space left on device"
expect_eq "$("$cli" ls sparse.img)" "$sparse_listing" "listing after the failed put"
# The put filled some of the image's holes before the disk ran out; that space stays the image's.
give_back_16k
free_before=$(df --output=avail . | tail -1)

run get disk.img BIG.DAT
refused_cleanly "get on a full disk" "$PWD/BIG.DAT" "No space left on device"
[ ! -e BIG.DAT ] || fail "get left a partial BIG.DAT"
mv OLD.DAT BIG.DAT
run --yes get disk.img BIG.DAT
refused_cleanly "get over an older file" "$PWD/BIG.DAT" "No space left on device"
expect_eq "$(cat BIG.DAT)" "older" "the older BIG.DAT"

run create NEW.IMG
refused_cleanly "create on a full disk" "$PWD/NEW.IMG" "No space left on device"
[ ! -e NEW.IMG ] || fail "create left NEW.IMG"
run skew disk.img 6
refused_cleanly "skew on a full disk" "$PWD/disk.img.6" "No space left on device"
[ ! -e disk.img.6 ] || fail "skew left disk.img.6"

no_leftovers .
expect_eq "$(df --output=avail . | tail -1)" "$free_before" "free space after the failed writes"
expect_eq "$(sha256sum disk.img)" "$image_sum" "disk.img after the failed get, create and skew"
fsck_clean sssd0 disk.img
fsck_clean sssd0 sparse.img
mkdir -p ../got
cpmcp -f sssd0 sparse.img 0:keep.txt ../got/KEEP.TXT
cmp -s <(head -c 3000 ../got/KEEP.TXT) ../KEEP.TXT || fail "KEEP.TXT changed by the failed put"
echo "full disk: all passed"
