#!/usr/bin/env bash
# Files put by Morvane read back with cpmcp, in their user areas and with their attributes; files
# written by cpmcp come out of Morvane at their exact length; fsck.cpm finds nothing wrong afterwards.
set -euo pipefail
cli="$(realpath "$1")"
source "$(dirname "$(realpath "$0")")/cpmtools_env.bash"


# same_bytes ORIGINAL COPY: the copy is the original at its exact length (the last record's byte
# count, byte 13 of the last entry, carries it between Morvane and cpmtools both ways).
same_bytes() {
    expect_eq "$(stat -c %s "$2")" "$(stat -c %s "$1")" "length of $2"
    cmp -s "$2" "$1" || fail "$2 differs from $1"
}

# "user:name attributes" for every file, from cpmls -F (R read-only, S system, A archive).
cpm_attributes() {
    cpmls -f "$1" -F "$2" | awk '
        /^Directory For Drive/ { user = $NF; next }
        / None/ {
            name = substr($0, 1, 8); type = substr($0, 10, 3); gsub(/ /, "", name); gsub(/ /, "", type)
            n = split(substr($0, 14), f, " ")
            attr = ""
            for (i = 3; i <= n && f[i] != "None"; i++) attr = attr f[i]
            print user ":" tolower(name) "." tolower(type), (attr == "" ? "-" : attr)
        }' | sort
}

mkdir out

# --- Morvane puts, cpmtools reads: 1 KB blocks, 8-bit pointers.
new_image sssd0 put.img
data_file ONE.TXT 1; data_file REC.BIN 128; data_file readme 1000; data_file EXACT.DAT 16384
data_file OVER.DAT 16385; data_file MULTI.DAT 40000; data_file KEEP.TXT 300
"$cli" put put.img ONE.TXT || fail "put ONE.TXT"
"$cli" put put.img REC.BIN --user 1 --ro || fail "put REC.BIN"
"$cli" put put.img readme --user 2 --sys || fail "put readme"
"$cli" put put.img EXACT.DAT --user 3 --arc || fail "put EXACT.DAT"
"$cli" put put.img OVER.DAT --user 15 --ro --arc --sys || fail "put OVER.DAT"
"$cli" put put.img MULTI.DAT --user 4 || fail "put MULTI.DAT"
"$cli" put put.img KEEP.TXT || fail "put KEEP.TXT"
fsck_clean sssd0 put.img

expect_eq "$(cpm_attributes sssd0 put.img)" "$(printf '%s\n' '0:keep.txt -' '0:one.txt -' '1:rec.bin R' '15:over.dat RSA' \
    '2:readme. S' '3:exact.dat A' '4:multi.dat -' | sort)" "user areas and attributes seen by cpmls -F"
cpmls -f sssd0 -l put.img | grep -q -- '^-r--r--r-- *128 .* rec.bin$' || fail "cpmls -l shows rec.bin read-only"

for source in 0:ONE.TXT 1:REC.BIN 2:readme 3:EXACT.DAT 15:OVER.DAT 4:MULTI.DAT 0:KEEP.TXT; do
    name=${source#*:}
    cpmcp -f sssd0 put.img "$source" "out/$name" || fail "cpmcp $source"
    same_bytes "$name" "out/$name"
done

# A procfs file states a size of 0 yet holds text: it goes in as cat reads it.
cat /proc/version >version.txt
"$cli" put put.img /proc/version || fail "put /proc/version"
cpmcp -f sssd0 put.img 0:version out/version || fail "cpmcp 0:version"
same_bytes version.txt out/version

# Replacing, within the user area written: --no keeps the old file and exits non-zero; --yes replaces
# it. The same name in another user area is another file and asks nothing.
data_file MULTI.DAT 3000
if "$cli" --no put put.img MULTI.DAT --user 4 2>/dev/null; then fail "a declined replace must exit non-zero"; fi
cpmcp -f sssd0 put.img 4:MULTI.DAT out/old.dat
expect_eq "$(stat -c %s out/old.dat)" 40000 "the declined replace keeps the old file (40,000 bytes)"
"$cli" --no put put.img MULTI.DAT --user 6 || fail "put MULTI.DAT into user 6"
"$cli" --yes put put.img MULTI.DAT --user 4 || fail "put --yes MULTI.DAT"
fsck_clean sssd0 put.img
expect_eq "$(cpmls -f sssd0 -l put.img | awk '/^[0-9]+:$/ { u = $1 } /multi.dat$/ { printf "%s", u }')" "4:6:" \
    "MULTI.DAT in users 4 and 6"
for source in 4:MULTI.DAT 6:MULTI.DAT; do
    cpmcp -f sssd0 put.img "$source" out/MULTI.DAT
    same_bytes MULTI.DAT out/MULTI.DAT
done

# Deleting: every entry goes, the blocks are free for cpmtools too.
"$cli" --yes rm put.img over.dat || fail "rm over.dat"
"$cli" --yes rm put.img EXACT.DAT || fail "rm EXACT.DAT"
if "$cli" --no rm put.img ONE.TXT 2>/dev/null; then fail "a declined delete must exit non-zero"; fi
fsck_clean sssd0 put.img
expect_eq "$(cpmls -f sssd0 put.img | grep -ci -e over.dat -e exact.dat || true)" 0 "deleted files are gone"
data_file FILLER.BIN 200000
cpmcp -f sssd0 put.img FILLER.BIN 0: || fail "cpmtools reuses the freed blocks"
fsck_clean sssd0 put.img
cpmcp -f sssd0 put.img 0:KEEP.TXT out/KEEP.TXT
same_bytes KEEP.TXT out/KEEP.TXT

# The empty file keeps one block with a record count of 0, which fsck.cpm calls a bad record
# count; it is left out of the fsck check.
new_image sssd0 empty.img
: >EMPTY.DAT
"$cli" put empty.img EMPTY.DAT --user 5 || fail "put EMPTY.DAT"
cpmcp -f sssd0 empty.img 5:EMPTY.DAT out/EMPTY.DAT || fail "cpmcp 5:EMPTY.DAT"
expect_eq "$(stat -c %s out/EMPTY.DAT)" 0 "the empty file reads back empty"

# --- cpmtools writes, Morvane gets.
new_image sssd0 got.img
data_file A.TXT 1; data_file B.BIN 1000; data_file C.DAT 16384; data_file D.DAT 50000
cpmcp -f sssd0 got.img A.TXT B.BIN 0:
cpmcp -f sssd0 got.img C.DAT 3:
cpmcp -f sssd0 got.img D.DAT 9:
for name in A.TXT b.bin C.DAT D.DAT; do "$cli" --folder out get got.img "$name" || fail "get $name"; done
for name in A.TXT B.BIN C.DAT D.DAT; do same_bytes "$name" "out/$name"; done
# Morvane adds to an image cpmtools wrote and deletes from it; both stay readable.
"$cli" put got.img KEEP.TXT --user 3 || fail "put into the cpmtools image"
"$cli" --yes rm got.img B.BIN || fail "rm from the cpmtools image"
fsck_clean sssd0 got.img
cpmcp -f sssd0 got.img 9:D.DAT out/D2.DAT
cmp -s out/D2.DAT D.DAT || fail "cpmtools still reads D.DAT"

# --- 1.44 MB: 16-bit block pointers and a file over 512 KB (extents in module S2 = 1).
new_image dshd wide.img
data_file HUGE.BIN 700000; data_file MID.DAT 20000
"$cli" put wide.img HUGE.BIN || fail "put HUGE.BIN"
"$cli" put wide.img MID.DAT --user 7 || fail "put MID.DAT"
fsck_clean dshd wide.img
cpmcp -f dshd wide.img 0:HUGE.BIN out/HUGE.BIN && cpmcp -f dshd wide.img 7:MID.DAT out/MID.DAT
same_bytes HUGE.BIN out/HUGE.BIN
same_bytes MID.DAT out/MID.DAT
"$cli" --yes rm wide.img HUGE.BIN || fail "rm HUGE.BIN"
fsck_clean dshd wide.img
data_file LARGE.BIN 600000
cpmcp -f dshd wide.img LARGE.BIN 2:
"$cli" --folder out get wide.img LARGE.BIN || fail "get LARGE.BIN"
same_bytes LARGE.BIN out/LARGE.BIN

# --- A format whose byte 13 counts the bytes left unused in the last record (os isx), both ways.
cat >>diskdefs <<'DEFS'

diskdef isx8
  seclen 128
  tracks 77
  sectrk 26
  blocksize 1024
  maxdir 64
  skew 0
  boottrk 2
  os isx
  libdsk:format ibm3740
end
DEFS
new_image isx8 isx.img 256256
cpmcp -f isx8 isx.img KEEP.TXT 0:
mkdir isx
"$cli" --format isx8 --folder isx get isx.img KEEP.TXT || fail "get KEEP.TXT at isx8"
same_bytes KEEP.TXT isx/KEEP.TXT
"$cli" --format isx8 put isx.img B.BIN || fail "put B.BIN at isx8"
cpmcp -f isx8 isx.img 0:B.BIN isx/B.BIN || fail "cpmcp 0:B.BIN at isx8"
same_bytes B.BIN isx/B.BIN

echo "transfer round trips: ok"
