#!/usr/bin/env bash
# Images written by cpmtools list the same files, records, user numbers and free space in Morvane.
set -euo pipefail
cli="$(realpath "$1")"
source "$(dirname "$(realpath "$0")")/cpmtools_env.bash"

# One line per file, "user:NAME records", sorted.
morvane_files() {
    local out
    out=$("$cli" ls "$@") || fail "morvane-cli ls $*"
    listed_files <<<"$out"
}
morvane_status() { "$cli" ls "$@" | tail -n1; }

# "Total Files =N  Free Space = B" from cpmls and fsck.cpm (whose used blocks include the directory).
grouped() { echo "$1" | sed -E ':a; s/^([0-9]+)([0-9]{3})/\1,\2/; ta'; }
cpm_status() {
    local files blocks used total
    files=$(cpmls -f "$1" -l "$2" | grep -c '^-' || true)
    blocks=$(fsck.cpm -n -f "$1" "$2" | grep -o '[0-9]*/[0-9]* blocks') || fail "fsck.cpm -f $1 $2"
    used=${blocks%%/*}
    total=${blocks#*/}
    total=${total% blocks}
    echo "Total Files =$files  Free Space = $(grouped $(((total - used) * $(cpm_block "$1"))))"
}

# A set of files over several user areas: empty, one byte, one record, a typeless name, a full
# extent, one byte over, several extents, and a file deleted afterwards that keeps its pointers.
fill_sssd() {
    local fmt=$1 img=$2
    data_file ONE.TXT 1; data_file REC.BIN 128; data_file README 1000; data_file EXACT.DAT 16384
    data_file OVER.DAT 16385; data_file MULTI.DAT 40000; data_file BIG.DAT 70000; data_file TEMP.TMP 5000
    : >EMPTY.DAT
    cpmcp -f "$fmt" "$img" EMPTY.DAT ONE.TXT REC.BIN README 0:
    cpmcp -f "$fmt" "$img" TEMP.TMP 0:
    cpmcp -f "$fmt" "$img" EXACT.DAT 1:
    cpmcp -f "$fmt" "$img" OVER.DAT 5:
    cpmcp -f "$fmt" "$img" MULTI.DAT 15:
    cpmcp -f "$fmt" "$img" BIG.DAT 0:
    cpmrm -f "$fmt" "$img" 0:TEMP.TMP
}

# 8" SSSD without skew.
new_image sssd0 plain.img
fill_sssd sssd0 plain.img
expected=$(cpmls_files sssd0 plain.img)
expect_eq "$(wc -l <<<"$expected")" 8 "cpmls sees every file"
expect_eq "$(morvane_files plain.img)" "$expected" "files of the unskewed 8\" image"
expect_eq "$(morvane_status plain.img)" "$(cpm_status sssd0 plain.img)" "totals of the unskewed 8\" image"
expect_eq "$(morvane_status plain.img)" "Total Files =8  Free Space = 98,304" "free space worked out by hand"

# The same files stored with skew 6 list only through a skew-6 table.
new_image sssd6 skewed.img
fill_sssd sssd6 skewed.img
expect_eq "$(cpmls_files sssd6 skewed.img)" "$expected" "cpmtools sees the same files at skew 6"
expect_eq "$(morvane_files skewed.img --skew 6)" "$expected" "files of the skew-6 image"
expect_eq "$(morvane_status skewed.img --skew 6)" "$(cpm_status sssd6 skewed.img)" "totals of the skew-6 image"
# The folder's sssd6 reads it clearly better than the type at skew 0: it opens at skew 6 by itself.
expect_eq "$(morvane_files skewed.img)" "$expected" "the skew-6 image opens at its skew"
[ "$("$cli" ls skewed.img)" != "$("$cli" ls skewed.img --skew 0)" ] || fail "the skew must change what is read"

# 1.44 MB: 16-bit block pointers, and files over 512 KB whose extents continue in module S2 = 1.
new_image dshd wide.img
data_file HUGE.BIN 700000; data_file LARGE.BIN 600000; data_file SMALL.TXT 2048; data_file MID.DAT 20000
cpmcp -f dshd wide.img HUGE.BIN 0:
cpmcp -f dshd wide.img SMALL.TXT 2:
cpmcp -f dshd wide.img LARGE.BIN MID.DAT 7:
expected=$(cpmls_files dshd wide.img)
expect_eq "$expected" "0:HUGE.BIN 5469
2:SMALL.TXT 16
7:LARGE.BIN 4688
7:MID.DAT 157" "cpmls of the 1.44 MB image"
expect_eq "$(morvane_files wide.img)" "$expected" "files of the 1.44 MB image"
expect_eq "$(morvane_status wide.img)" "$(cpm_status dshd wide.img)" "totals of the 1.44 MB image"

echo "cpmtools listing: all checks passed"
