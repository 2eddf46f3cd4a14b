#!/usr/bin/env bash
# CPC DSK and Extended DSK files with more tracks than their format defines, one side or two, as
# libdsk's dsktrans writes them from disks cpmtools filled: morvane-cli opens them as the format with
# the container's tracks, lists what cpmtools lists and copies out byte-identical files, named or
# not. A container whose geometry no known format has is refused saying so.
set -euo pipefail
cli=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/script_helpers.bash"
skip_without_tools mkfs.cpm cpmls cpmcp dsktrans
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"
export HOME="$tmp" XDG_CACHE_HOME="$tmp/cache" XDG_CONFIG_HOME="$tmp/config"

# 42 cylinders of CPC data tracks (sectors from 0xC1), one side and two; 42 tracks of 7 x 256.
{
    printf '[cpc42]\nsides=alt\ncylinders=42\nheads=1\nsectors=9\nsecbase=193\nsecsize=512\n'
    printf '[cpc42ds]\nsides=alt\ncylinders=42\nheads=2\nsectors=9\nsecbase=193\nsecsize=512\n'
    printf '[odd42]\nsides=alt\ncylinders=42\nheads=1\nsectors=7\nsecbase=1\nsecsize=256\n'
} >.libdskrc
# The CPC data disk as defined (40 tracks), and a two-sided one of 80 tracks taken in turn.
{
    sed -n '/^diskdef cpcdata$/,/^end$/p' /etc/cpmtools/diskdefs
    printf 'diskdef cpcds\n  seclen 512\n  tracks 80\n  sectrk 9\n  blocksize 2048\n  maxdir 128\n'
    printf '  skew 0\n  boottrk 0\n  os 2.2\nend\n'
} >diskdefs
: >CPMDisks.txt

seq 1 2000 >B.TXT
for i in $(seq 0 255); do printf "\\$(printf %o "$i")"; done >bytes
for i in $(seq 1 40); do cat bytes; done >A.BIN

make_disk() {  # format bytes geometry name kinds...
    local format=$1 bytes=$2 geometry=$3 name=$4 kind
    shift 4
    blank_image "$name.raw" "$bytes"
    mkfs.cpm -f "$format" "$name.raw" >/dev/null
    cpmcp -f "$format" "$name.raw" A.BIN B.TXT 0:
    for kind; do
        dsktrans -itype raw -format "$geometry" -otype "$kind" "$name.raw" "$name.$kind" >/dev/null 2>&1
        [ -s "$name.$kind" ] || fail "dsktrans made no $name.$kind"
    done
}
make_disk cpcdata $((42 * 9 * 512)) cpc42 cpc42 edsk dsk
make_disk cpcds $((84 * 9 * 512)) cpc42ds cpcds42 edsk

listed() { "$cli" "$@" | sed '$d' | awk '{ print tolower($1) }' | sort | tr '\n' ' '; }
cpm_listed() { cpmls "$@" | grep -v '^[0-9]*:$' | sort | tr '\n' ' '; }

check_file() {  # format file options...
    local format=$1 file=$2 name
    shift 2
    expect_eq "$(listed "$@" ls "$file")" "$(cpm_listed -f "$format" "${file%.*}.raw")" "$file $* lists as cpmls"
    mkdir -p "out/$file"
    for name in A.BIN B.TXT; do
        "$cli" --folder "out/$file" "$@" get "$file" "$name" >/dev/null || fail "$file $*: get $name"
        cmp -s "out/$file/$name" "$name" || fail "$file $*: $name differs from the file put in"
        rm "out/$file/$name"
    done
}
for file in cpc42.edsk cpc42.dsk; do
    check_file cpcdata "$file"
    check_file cpcdata "$file" --format cpcdata
    expect_eq "$(cpm_listed -T "${file##*.}" -f cpcdata "$file")" "$(cpm_listed -f cpcdata cpc42.raw)" \
        "cpmls reads $file"
done
check_file cpcds cpcds42.edsk --format cpcds

# No known format has 7 sectors of 256 bytes: the refusal names the container and what is missing.
blank_image odd.raw $((42 * 7 * 256))
dsktrans -itype raw -format odd42 -otype edsk odd.raw odd.edsk >/dev/null 2>&1
run ls odd.edsk
[ "$rc" -ne 0 ] || fail "odd.edsk opened"
grep -qF "Extended CPC DSK, 42x7x256: no disk format of this geometry is known; add one to a diskdefs file" \
    <<<"$err" || fail "the refusal of odd.edsk: $err"
echo "container tracks: ok"
