#!/usr/bin/env bash
# The layout a disk is read at, with no option given: an 8" disk cpmtools wrote at its format's skew
# opens at that skew (ls lists what cpmls lists, get gives cpmcp's bytes, put writes where cpmtools
# reads it back and fsck.cpm -n finds nothing); check reads the disk as get reads it, and where the
# layout is in doubt it says so and checks nothing.
set -euo pipefail
cli="$(realpath "$1")"
CPMTOOLS_SYSTEM_FORMATS=1
source "$(dirname "$(realpath "$0")")/cpmtools_env.bash"
export XDG_CONFIG_HOME="$CPM_TMP/config"

head -c 600 < <(yes "A.COM binary-ish data") >A.COM
seq 1 3000 >B.TXT
data_file NEW.TXT 9000

# --- the skew a disk is written at ----------------------------------------------------------------

# FORMAT BYTES: a disk of that format holding A.COM and B.TXT, as mkfs.cpm and cpmcp write it.
while read -r format bytes; do
    blank_image "$format.img" "$bytes"
    mkfs.cpm -f "$format" "$format.img" >/dev/null
    cpmcp -f "$format" "$format.img" A.COM B.TXT 0:

    run ls "$format.img"
    expect_eq "$rc" 0 "$format: ls exit code ($err)"
    expect_eq "$(listed_files <<<"$out")" "$(cpmls_files "$format" "$format.img")" "$format: ls lists cpmls' files"

    rm -rf got && mkdir got
    for name in A.COM B.TXT; do
        run --folder got get "$format.img" "$name"
        expect_eq "$rc" 0 "$format: get $name ($err)"
        cpmcp -f "$format" "$format.img" "0:$name" "ref.$name"
        cmp -s "got/$name" "ref.$name" || fail "$format: get $name differs from cpmcp's copy"
    done

    run put "$format.img" NEW.TXT
    expect_eq "$rc" 0 "$format: put ($err)"
    fsck_clean "$format" "$format.img" "$format after put"
    rm -f back.txt
    cpmcp -f "$format" "$format.img" 0:NEW.TXT back.txt || fail "$format: cpmcp cannot read NEW.TXT back"
    cmp -s <(head -c 9000 back.txt) NEW.TXT || fail "$format: cpmcp reads NEW.TXT back otherwise"

    run check "$format.img"
    expect_eq "$rc:$out" "0:No problems found" "$format: check after put ($err)"
done <<'FORMATS'
ibm-3740 256256
zen9 256256
zena 512512
FORMATS

# --- check reads as get reads ---------------------------------------------------------------------

# expect_check IMAGE EXIT FIRST_LINE: check with no option exits EXIT and prints FIRST_LINE first.
expect_check() {
    run check "$1"
    expect_eq "$rc" "$2" "check $1: exit code ($out $err)"
    expect_eq "$(head -n1 <<<"$out")" "$3" "check $1: report"
}

# Sound skew-6 disks with several files: no findings, as fsck.cpm -n -f ibm-3740 finds none.
blank_image sound.img 256256
mkfs.cpm -f ibm-3740 sound.img >/dev/null
for k in 1 2 3 4 5 6; do data_file "F$k.TXT" $((k * 3000)); done
cpmcp -f ibm-3740 sound.img F1.TXT F2.TXT F3.TXT F4.TXT F5.TXT F6.TXT A.COM 0:
fsck_clean ibm-3740 sound.img
expect_check sound.img 0 "No problems found"

# A file past the directory's track, beside a deleted file of blank bytes on it: the directory reads
# alike at skews 0 and 6, the data area points to 6. get refuses; check names the doubt, checks nothing.
blank_image doubt.img 256256
mkfs.cpm -f ibm-3740 doubt.img >/dev/null
head -c 2048 /dev/zero | tr '\0' '\345' >BLANK.DAT
data_file SMALL.TXT 200
cpmcp -f ibm-3740 doubt.img BLANK.DAT SMALL.TXT 0:
cpmrm -f ibm-3740 doubt.img 0:BLANK.DAT
run --folder got get doubt.img SMALL.TXT
expect_eq "$rc" 1 "doubt.img: get refuses ($err)"
grep -qF "reads alike at skews 0 and 6" <<<"$err" || fail "doubt.img: get names the skews: $err"
expect_check doubt.img 1 \
    "The disk's format is in doubt: its directory reads alike at skews 0 and 6, which place files differently. Files read or written now may be damaged or wrong."
expect_eq "$(wc -l <<<"$out")" 2 "doubt.img: the doubt and nothing checked ($out)"
grep -qF -- "--format NAME" <<<"$err" || fail "doubt.img: check names what it needs: $err"
# Named, the format is the disk's: checked.
run --format ibm-3740 check doubt.img
expect_eq "$rc:$out" "0:No problems found" "doubt.img checked as ibm-3740"

# A CP/M 3 disk (cpmtools' own cpm3 format of this length) with a password entry: user byte 16 + the
# user area, the name of the file it guards. cpmtools cannot write one: its bytes are patched in.
readonly kDirectory=6656  # two boot tracks of 26 x 128 bytes
cat >>diskdefs <<'DEFS'
diskdef sssd3
  seclen 128
  tracks 77
  sectrk 26
  blocksize 1024
  maxdir 64
  skew 0
  boottrk 2
  os 3
end
DEFS
cp /etc/cpmtools/diskdefs system.diskdefs
cat system.diskdefs diskdefs >all.diskdefs && mv all.diskdefs diskdefs
blank_image password.img 256256
mkfs.cpm -f sssd3 -L GUARDED password.img >/dev/null
cpmcp -f sssd3 password.img A.COM 0:
# entry 3: the password entry of 0:A.COM (user byte 0x10), its password bytes where pointers would be
printf '\x10A       COM\x81\x00\x00\x00PASSWORD\x20\x20\x20\x20\x20\x20\x20\x20' |
    dd of=password.img bs=1 seek=$((kDirectory + 3 * 32)) conv=notrunc status=none
for named in --format=sssd3 ""; do
    run ${named:+"$named"} check password.img
    expect_eq "$rc:$out" "0:No problems found" "password.img ${named:-by its length}: the password entry is no file ($err)"
done
run --format sssd3 ls password.img
expect_eq "$(listed_files <<<"$out")" "0:A.COM 5" "password.img: ls lists A.COM once"

# A block held by two files: both named.
blank_image shared.img 256256
mkfs.cpm -f ibm-3740 shared.img >/dev/null
cpmcp -f ibm-3740 shared.img A.COM B.TXT 0:
# B.TXT's first pointer (entry 1, byte 16) made A.COM's block 2
printf '\x02' | dd of=shared.img bs=1 seek=$((kDirectory + 32 + 16)) conv=notrunc status=none
fsck.cpm -n -f ibm-3740 shared.img >/dev/null 2>&1 && fail "fsck.cpm finds the shared block"
run check shared.img
expect_eq "$rc" 1 "shared.img: check exit code ($err)"
grep -qxF "Block 2 is held by 0:A.COM and 0:B.TXT" <<<"$out" || fail "shared.img: both holders named: $out"

echo "read_layout: all passed"
