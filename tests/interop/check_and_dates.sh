#!/usr/bin/env bash
# morvane-cli check against fsck.cpm -n, and ls --dates against cpmls -D: the same 8" images, made
# by cpmtools or with faults written into their directories, given to both. Where check deliberately
# differs from fsck.cpm (names with a blank before a type, the import's empty files, a never-stamped
# label, a hole between extents) both sides are stated.
set -euo pipefail
cli="$(realpath "$1")"
source "$(dirname "$(realpath "$0")")/cpmtools_env.bash"
export TZ=UTC

# The 8" geometry again as a CP/M 3 disk: labels, date stamps, users 16-31.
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
  libdsk:format ibm3740
end
DEFS

readonly kDirectory=6656  # two boot tracks of 26 x 128 bytes

# bytes_at IMAGE OFFSET HEX...: writes the bytes given as hex pairs at OFFSET.
bytes_at() {
    local image=$1 offset=$2; shift 2
    local escaped
    escaped=$(tr -d ' \n' <<<"$*" | sed 's/../\\x&/g')
    # shellcheck disable=SC2059
    printf "$escaped" | dd of="$image" bs=1 seek="$offset" conv=notrunc status=none
}
# entry_hex USER NAME TYPE EX BC S2 RC [BLOCK...]: the 32 bytes of an entry with one-byte pointers.
entry_hex() {
    local user=$1 name=$2 type=$3 ex=$4 bc=$5 s2=$6 rc=$7; shift 7
    printf '%02x' "$user"
    printf '%-8s%-3s' "$name" "$type" | od -An -tx1 | tr -d ' \n'
    printf '%02x%02x%02x%02x' "$ex" "$bc" "$s2" "$rc"
    local k
    for ((k = 0; k < 16; ++k)); do printf '%02x' "${1:-0}"; shift || true; done
}
# put_entry IMAGE SLOT USER NAME TYPE EX BC S2 RC [BLOCK...]
put_entry() {
    local image=$1 slot=$2; shift 2
    bytes_at "$image" $((kDirectory + 32 * slot)) "$(entry_hex "$@")"
}

# --- check and fsck.cpm -n -------------------------------------------------------------------------

# faulty NAME FORMAT: a fresh image NAME.img of FORMAT for the case's entries.
faulty() { new_image sssd0 "$1.img"; }

# agree NAME FORMAT LINE: check and fsck.cpm both find fault with NAME.img, and check's output holds LINE.
agree() {
    local out rc=0 fsck
    out=$("$cli" --format "$2" check "$1.img") || rc=$?
    expect_eq "$rc" 1 "$1: check's exit code ($out)"
    grep -qxF "$3" <<<"$out" || fail "$1: check does not say [$3]: $out"
    if fsck=$(fsck.cpm -n -f "$2" "$1.img" 2>&1); then fail "$1: fsck.cpm finds nothing: $fsck"; fi
}
# both_clean NAME FORMAT: neither finds anything wrong.
both_clean() {
    local out
    out=$("$cli" --format "$2" check "$1.img") || fail "$1: check finds fault: $out"
    expect_eq "$out" "No problems found" "$1: check's report"
    fsck_clean "$2" "$1.img" "$1"
}

faulty clean
put_entry clean.img 0 0 PIP COM 0 0 0 128 $(seq 2 17)
put_entry clean.img 1 0 PIP COM 1 0 0 9 18 19
both_clean clean sssd0

faulty cross_linked_block
put_entry cross_linked_block.img 0 0 A COM 0 0 0 8 2
put_entry cross_linked_block.img 1 0 B COM 0 0 0 8 2
agree cross_linked_block sssd0 "Block 2 is held by 0:A.COM and 0:B.COM"

faulty pointer_beyond_dsm
put_entry pointer_beyond_dsm.img 0 0 A COM 0 0 0 8 243
agree pointer_beyond_dsm sssd0 "Entry 0, 0:A.COM: block 243 lies beyond the end of the disk"

faulty pointer_into_directory
put_entry pointer_into_directory.img 0 0 A COM 0 0 0 8 1
agree pointer_into_directory sssd0 "Entry 0, 0:A.COM: block 1 lies in the directory"

faulty record_count_above_128
put_entry record_count_above_128.img 0 0 A TXT 0 0 0 129 $(seq 2 17)
agree record_count_above_128 sssd0 "Entry 0, 0:A.TXT: record count 129 does not fit the entry's blocks"

faulty record_count_beyond_blocks
put_entry record_count_beyond_blocks.img 0 0 A TXT 0 0 0 9 2
agree record_count_beyond_blocks sssd0 "Entry 0, 0:A.TXT: record count 9 does not fit the entry's blocks"

faulty last_record_bytes
put_entry last_record_bytes.img 0 0 A TXT 0 144 0 8 2
agree last_record_bytes sssd0 "Entry 0, 0:A.TXT: 144 bytes used of the last record, more than 128"

faulty extent_number
put_entry extent_number.img 0 0 A TXT 32 0 0 8 2
agree extent_number sssd0 "Entry 0, 0:A.TXT: extent number 32 is out of range (EX above 31 or S2 above 63)"

faulty extent_twice
put_entry extent_twice.img 0 0 A TXT 0 0 0 8 2
put_entry extent_twice.img 1 0 A TXT 0 0 0 8 3
agree extent_twice sssd0 "0:A.TXT: extent 0 stands twice"

faulty control_character
put_entry control_character.img 0 0 AXB TXT 0 0 0 8 2
bytes_at control_character.img $((kDirectory + 2)) 01
agree control_character sssd0 "Entry 0, 0:A^AB.TXT: the name holds a character no file name may hold, at position 2"

faulty lower_case
put_entry lower_case.img 0 0 A txt 0 0 0 8 2
agree lower_case sssd0 "Entry 0, 0:A.txt: the name holds a character no file name may hold, at position 9"

faulty user_16_on_cpm22
put_entry user_16_on_cpm22.img 0 16 A TXT 0 0 0 8 2
agree user_16_on_cpm22 sssd0 \
    "Entry 0, 16:A.TXT: user area 16 is beyond the 0-15 that CP/M 2.2 reads; other systems read it"

faulty user_0x22_on_cpm3
put_entry user_0x22_on_cpm3.img 0 34 A TXT 0 0 0 8 2
agree user_0x22_on_cpm3 sssd3 \
    "Entry 0, 34:A.TXT: user byte 0x22 is neither a file's user number nor a label or stamp entry"

faulty users_16_to_31_on_cpm3
put_entry users_16_to_31_on_cpm3.img 0 16 A TXT 0 0 0 8 2
put_entry users_16_to_31_on_cpm3.img 1 31 B TXT 0 0 0 8 3
both_clean users_16_to_31_on_cpm3 sssd3

# A disk cpmtools made with a label and stamps, and files copied in, is clean to both.
blank_image made.img 256256
mkfs.cpm -f sssd3 -t -L MADE made.img >/dev/null
data_file ONE.TXT 6; data_file TWO.BIN 20000
cpmcp -f sssd3 made.img ONE.TXT TWO.BIN 0:
both_clean made sssd3

# Where check differs on purpose.
differs() {
    local out
    out=$("$cli" --format "$2" check "$1.img") || fail "$1: check finds fault: $out"
    fsck=$(fsck.cpm -n -f "$2" "$1.img" 2>&1) || true
    grep -qF "$3" <<<"$fsck" || fail "$1: fsck.cpm does not say [$3]: $fsck"
}
faulty blank_name_with_type  # the import writes ".ABC" so
put_entry blank_name_with_type.img 0 0 "" ABC 0 0 0 8 2
differs blank_name_with_type sssd0 "Bad name"
faulty empty_file_with_a_block  # the import gives an empty file one block
put_entry empty_file_with_a_block.img 0 0 EMPTY "" 0 0 0 0 2
differs empty_file_with_a_block sssd0 "Bad record count"
# mkfs.cpm -L without -t leaves the label's stamps 0xE5; fsck.cpm reports them yet exits 0.
blank_image label_never_stamped.img 256256
mkfs.cpm -f sssd3 -L NEVER label_never_stamped.img >/dev/null
differs label_never_stamped sssd3 "Bad access date hour"
faulty hole_between_extents  # fsck.cpm does not look for missing extents
put_entry hole_between_extents.img 0 0 A TXT 0 0 0 128 $(seq 2 17)
put_entry hole_between_extents.img 1 0 A TXT 2 0 0 8 30
out=$("$cli" --format sssd0 check hole_between_extents.img) && fail "a missing extent is a finding"
expect_eq "$out" "0:A.TXT: extent 1 is missing" "the missing extent"
fsck_clean sssd0 hole_between_extents.img "a missing extent"

# --- ls --dates and cpmls -D -----------------------------------------------------------------------

# same_dates IMAGE: morvane-cli ls --dates prints what cpmls -D prints.
same_dates() {
    local ours theirs
    ours=$("$cli" --format sssd3 ls --dates "$1") || fail "ls --dates $1"
    theirs=$(cpmls -f sssd3 -D "$1")
    expect_eq "$ours" "$theirs" "ls --dates $1"
}

data_file OLD.TXT 300
touch -d "2020-05-06 07:08" OLD.TXT
data_file SYS.COM 1000
cp made.img dated.img
cpmcp -f sssd3 -p dated.img OLD.TXT 0:  # -p: the host file's time as its update stamp
cpmcp -f sssd3 dated.img SYS.COM 3:
cpmchattr -f sssd3 dated.img rs 3:SYS.COM
same_dates dated.img

# No stamps kept: rows without dates. A label without creation stamps: the update stamp alone.
blank_image unstamped.img 256256
mkfs.cpm -f sssd3 unstamped.img >/dev/null
cpmcp -f sssd3 unstamped.img ONE.TXT TWO.BIN 0:
same_dates unstamped.img
blank_image updates.img 256256
mkfs.cpm -f sssd3 -t -L UPDATES updates.img >/dev/null
bytes_at updates.img $((kDirectory + 12)) 21  # the label's mode: update stamps only
cpmcp -f sssd3 updates.img ONE.TXT 0:
same_dates updates.img
blank_image empty.img 256256
mkfs.cpm -f sssd3 -t empty.img >/dev/null
same_dates empty.img
expect_eq "$("$cli" --format sssd3 ls --dates empty.img)" "No files found" "an empty directory"

# An import stamps the new file with the host file's time; the label stays as it was.
data_file NEW.TXT 2000
touch -d "2021-03-04 05:06" NEW.TXT
"$cli" --format sssd3 put made.img NEW.TXT >/dev/null || fail "put NEW.TXT"
grep -qxF "NEW     .TXT     2K     15      04-Mar-2021 05:06  04-Mar-2021 05:06" <<<"$(cpmls -f sssd3 -D made.img)" ||
    fail "the imported file's stamps: $(cpmls -f sssd3 -D made.img)"
same_dates made.img
both_clean made sssd3

# A delete does to the stamps what cpmrm does: the two images end byte for byte alike.
cp made.img ours.img
cp made.img theirs.img
"$cli" --yes --format sssd3 rm ours.img TWO.BIN >/dev/null || fail "rm TWO.BIN"
cpmrm -f sssd3 theirs.img 0:TWO.BIN
cmp ours.img theirs.img || fail "a delete leaves the image as cpmrm does"

echo "check and dates: ok"
