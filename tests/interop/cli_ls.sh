#!/usr/bin/env bash
# morvane-cli ls: rows and totals line, the catalogue it reads, refusals and wrong arguments.
set -euo pipefail
cli="$(realpath "$1")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

source "$(dirname "$(realpath "$0")")/script_helpers.bash"

mkdir "$tmp/images" "$tmp/other"
printf '%s\r\n' '00E90300 1A00030700F2003F00C00010000200 = 8" SSSD' >"$tmp/images/CPMDisks.txt"
# The same size with 2 KB blocks: a catalogue that must win only when its folder is given.
printf '%s\r\n' '00E90300 1A00040F0178003F00C00010000200 = 8" SSSD, 2K blocks' >"$tmp/other/CPMDisks.txt"
blank_image "$tmp/images/empty.dsk" 256256

# An empty directory, reached by a relative path; the catalogue beside the image is read.
cd "$tmp"
run ls images/empty.dsk
expect_eq "$rc" 0 "empty image opens"
expect_eq "$out" "<No Files>
Total Files =0  Free Space = 246,784" "empty image listing"
expect_eq "$err" "" "nothing on stderr"

# With --folder the host folder's catalogue is searched first.
run --folder "$tmp/other" ls images/empty.dsk
expect_eq "$out" "<No Files>
Total Files =0  Free Space = 243,712" "catalogue of the given folder"
# Also when the folder given is the current one.
(cd "$tmp/other" && run --folder . ls ../images/empty.dsk && expect_eq "$out" "<No Files>
Total Files =0  Free Space = 243,712" "catalogue of the given current folder")

# A file with two entries written out of order, an attribute and a name with bit 7 set over 0x01:
# the bit is the attribute f1', not shown; 0x01 shows through code page 437, as the window's font
# shows it.
cp "$tmp/images/empty.dsk" "$tmp/images/files.dsk"
entry() { printf "$1" | dd of="$tmp/images/files.dsk" bs=1 seek=$((6656 + $2 * 32)) conv=notrunc status=none; }
entry '\x00LONG    DAT\x01\x00\x00\x05\x12\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00' 0
entry '\x03STAT    \xc3OM\x00\x00\x00\x29\x02\x03\x04\x05\x06\x07\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00' 1
entry '\x00LONG    DAT\x00\x00\x00\x80\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10\x11\x12\x13\x14\x15\x16\x17' 2
entry '\x00\x81BC     TXT\x00\x00\x00\x01\x30\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00' 3
# Physical sectors 2 and 7 hold logical sectors 1 and 6 unskewed, but 13 and 1 at skew 6.
entry '\x00FIRST   TXT\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00' 4
entry '\x00SECOND  TXT\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00' 24
run ls images/files.dsk
expect_eq "$rc" 0 "image with files opens"
expect_eq "$out" "LONG.DAT       133   (   17,024)  #0  ---
STAT.COM       41    (    5,248)  #3  R--
☺BC.TXT        1     (      128)  #0  ---
FIRST.TXT      0     (        0)  #0  ---
SECOND.TXT     0     (        0)  #0  ---
Total Files =5  Free Space = 222,208" "rows in directory order"

# The viewing skew reads the same bytes through another table.
run ls images/files.dsk --skew 0
expect_eq "$rc" 0 "skew 0"
expect_eq "$(tail -n2 <<<"$out" | cut -c1-10)" "SECOND.TXT
Total File" "skew 0 is the plain order"
run ls images/files.dsk --skew 6
expect_eq "$(tail -n3 <<<"$out" | cut -c1-10)" "SECOND.TXT
FIRST.TXT 
Total File" "skew 6 reads the sectors in another order"

# Refusals: a missing file and a too-short type are rows; an unlisted size is a message on stderr.
run ls images/missing.dsk
expect_eq "$rc" 1 "missing image fails"
expect_eq "$out" "File '$tmp/images/missing.dsk' Not exist
No File Open" "missing image rows"
blank_image "$tmp/images/odd.dsk" 1000
run ls images/odd.dsk
expect_eq "$rc" 1 "unlisted size fails"
expect_eq "$err" "File Type Error: File '$tmp/images/odd.dsk' Not a listed disk image size in '$tmp/images/CPMDisks.txt'" \
    "unlisted size message"
printf '%s\r\n' '00E90300 1A00030700FA003F00C00010000200 = more blocks than fit' '00040000 000003070000000300800000000000 = no sectors' \
    >"$tmp/other/CPMDisks.txt"
run --folder "$tmp/other" ls images/empty.dsk
expect_eq "$rc" 1 "too short fails"
expect_eq "$out" "File '$tmp/images/empty.dsk' Not Big Enough
No File Open" "too short row"
blank_image "$tmp/images/nospt.dsk" 1024
run --folder "$tmp/other" ls images/nospt.dsk
expect_eq "$rc" 1 "a type without sectors fails"
expect_eq "$err" "File Type Error: File '$tmp/images/nospt.dsk' cannot be opened: disk type 2 in '$tmp/other/CPMDisks.txt' has SPT 0: sectors per track must be 1 to 256" \
    "a type without sectors is refused"

# Wrong arguments.
for args in "ls" "ls a b" "ls images/empty.dsk --skew" "ls images/empty.dsk --skew -1" \
    "ls images/empty.dsk --skew 256" "ls images/empty.dsk --skew 6x" "ls images/empty.dsk --frob"; do
    run $args
    expect_eq "$rc" 2 "usage error for '$args'"
    grep -q "Run with --help for more information" <<<"$err" || fail "usage text for '$args': $err"
done

echo "cli ls: all checks passed"
