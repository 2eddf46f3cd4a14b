#!/usr/bin/env bash
# Faults of the host during put, get, create and skew: a write beyond the file-size limit (ulimit -f)
# is reported with the file's name and the reason, never ends the program by a signal, leaves no
# temporary file, and the image's files stay intact (fsck.cpm clean).
set -euo pipefail
cli="$(realpath "$1")"
source "$(dirname "$(realpath "$0")")/cpmtools_env.bash"

# limited KB ARGS...: runs the CLI under a file-size limit of KB kilobytes; sets rc and err.
limited() {
    local kb=$1
    shift
    set +e
    (ulimit -f "$kb" && exec "$cli" "$@") 2>"$CPM_TMP/err" >/dev/null
    rc=$?
    set -e
    err=$(cat "$CPM_TMP/err")
}

new_image sssd0 disk.img
data_file KEEP.TXT 3000
data_file BIG.DAT 100000
"$cli" put disk.img KEEP.TXT
listing=$("$cli" ls disk.img)

# put: the data blocks of BIG.DAT lie beyond 64 KB; the directory is not touched.
limited 64 put disk.img BIG.DAT
refused_cleanly "put over the limit" "$PWD/disk.img" "File too large"
expect_eq "$("$cli" ls disk.img)" "$listing" "listing after the failed put"
fsck_clean sssd0 disk.img
mkdir got
cpmcp -f sssd0 disk.img 0:keep.txt got/KEEP.TXT
cmp -s <(head -c 3000 got/KEEP.TXT) KEEP.TXT || fail "KEEP.TXT changed by the failed put"
no_leftovers .

# get: the host file would pass the limit; neither it nor a temporary file remains.
"$cli" put disk.img BIG.DAT
mkdir out
limited 40 --folder out get disk.img BIG.DAT
refused_cleanly "get over the limit" "$PWD/out/BIG.DAT" "File too large"
[ ! -e out/BIG.DAT ] || fail "get left a partial BIG.DAT"
no_leftovers out
# An older file of the name stays as it was.
echo "older" >out/BIG.DAT
limited 40 --yes --folder out get disk.img BIG.DAT
refused_cleanly "get over an older file" "$PWD/out/BIG.DAT" "File too large"
expect_eq "$(cat out/BIG.DAT)" "older" "the older BIG.DAT"
no_leftovers out

# create and skew: the new image passes the limit; nothing appears under its name.
before=$(sha256sum disk.img)
limited 100 create NEW.IMG
refused_cleanly "create over the limit" "$PWD/NEW.IMG" "File too large"
[ ! -e NEW.IMG ] || fail "create left NEW.IMG"
limited 100 skew disk.img 6
refused_cleanly "skew over the limit" "$PWD/disk.img.6" "File too large"
[ ! -e disk.img.6 ] || fail "skew left disk.img.6"
no_leftovers .
expect_eq "$(sha256sum disk.img)" "$before" "the image after the failed create and skew"
fsck_clean sssd0 disk.img
echo "host faults: all passed"
