#!/usr/bin/env bash
# The container kinds with no signature (MYZ80, SIMH, JV3), made by libdsk's dsktrans from disks
# filled with cpmtools: morvane-cli opens them only when named with --container, lists what cpmls
# lists through the same libdsk driver, copies out byte-identical files, refuses to write and leaves
# them as they were; a file that is not of the kind named is refused saying why. cpmtools is the
# oracle for MYZ80 only with a definition of its own geometry: the system's myz80 names libdsk's
# pcw720, whose 512-byte sectors are not the drive's 1,024-byte ones. Last, a cpm86-144feat disk
# (side 1 comes back in) as an ImageDisk file lists and copies out as cpmtools reads it.
set -euo pipefail
cli=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/script_helpers.bash"
skip_without_tools mkfs.cpm cpmls cpmcp dsktrans
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"
export HOME="$tmp" XDG_CACHE_HOME="$tmp/cache" XDG_CONFIG_HOME="$tmp/config"

# libdsk's geometries for dsktrans: the 8" disk (FM) and SIMH's 254 tracks of 32 sectors from 0.
# JV3's driver reads FM sectors only at the lower rates (a TRS-80's), not the 8" disk's 500 kbps.
sed 's/^datarate=HD$/datarate=SD/' "$here/ibm3740.libdskrc" >.libdskrc
printf '[simhraw]\nsides=alt\ncylinders=127\nheads=2\nsectors=32\nsecbase=0\nsecsize=128\n' >>.libdskrc
# MYZ80's drive as a definition of its own (a ./diskdefs replaces the system's, so those used follow).
{
    printf 'diskdef myz80drive\n  seclen 1024\n  tracks 64\n  sectrk 128\n  blocksize 4096\n'
    printf '  maxdir 1024\n  skew 1\n  boottrk 0\n  os 3\nend\n'
    sed -n -e '/^diskdef ibm-3740$/,/^end$/p' -e '/^diskdef simh$/,/^end$/p' -e '/^diskdef cpm86-144feat$/,/^end$/p' \
        /etc/cpmtools/diskdefs | sed 's/^\(diskdef ibm-3740\)$/\1\n  libdsk:format ibm3740/'
} >diskdefs

seq 1 2000 >B.TXT
for i in $(seq 0 255); do printf "\\$(printf %o "$i")"; done >bytes
for i in $(seq 1 40); do cat bytes; done >A.BIN  # 10,240 bytes, every value in turn

make_disk() {  # format libdsk-geometry bytes kind
    blank_image "$1.raw" "$3"
    mkfs.cpm -f "$1" "$1.raw" >/dev/null
    cpmcp -f "$1" "$1.raw" A.BIN B.TXT 0:
    dsktrans -itype raw -format "$2" -otype "$4" "$1.raw" "$1.$4" >/dev/null 2>&1
    [ -s "$1.$4" ] || fail "dsktrans made no $4 file"
}
make_disk myz80drive myz80 $((64 * 128 * 1024)) myz80
make_disk simh simhraw $((254 * 32 * 128)) simh
make_disk ibm-3740 ibm3740 256256 jv3
make_disk cpm86-144feat ibm1440 1474560 imd

# The names morvane-cli lists, in cpmls's form (lower case, sorted), and those cpmls lists.
listed() { "$cli" "$@" | sed '$d' | awk '{ print tolower($1) }' | sort | tr '\n' ' '; }
cpm_listed() { cpmls "$@" | grep -v '^[0-9]*:$' | sort | tr '\n' ' '; }

check_kind() {  # format file kind
    local format=$1 file=$2 kind=$3 before
    expect_eq "$(listed --container "$kind" --format "$format" ls "$file")" "$(cpm_listed -T "$kind" -f "$format" "$file")" \
        "$file lists as cpmls -T $kind"
    mkdir -p "out/$file"
    for name in A.BIN B.TXT; do
        "$cli" --folder "out/$file" --container "$kind" --format "$format" get "$file" "$name" >/dev/null ||
            fail "$file: get $name"
        cmp -s "out/$file/$name" "$name" || fail "$file: $name differs from the file put in"
    done
    before=$(md5sum <"$file")
    if out=$("$cli" --yes --container "$kind" --format "$format" put "$file" B.TXT 2>&1); then
        fail "$file: put was accepted"
    fi
    grep -qF "Morvane does not write ${kind^^} files; convert the disk first" <<<"$out" ||
        fail "$file: the refusal of put: $out"
    expect_eq "$(md5sum <"$file")" "$before" "$file after a refused put"
    # Not named, the file is never taken for the kind: no container is probed for.
    if out=$("$cli" ls "$file" 2>&1); then :; fi
    grep -q "${kind^^}" <<<"$out" && fail "$file opened as $kind unnamed: $out"
    # A file of another kind named as this one is refused, saying why.
    if out=$("$cli" --container "$kind" ls A.BIN 2>&1); then fail "A.BIN opened as $kind: $out"; fi
    grep -q "cannot be opened: not a sound ${kind^^} file" <<<"$out" || fail "A.BIN as $kind: $out"
}
check_kind myz80drive myz80drive.myz80 myz80
check_kind simh simh.simh simh
check_kind ibm-3740 ibm-3740.jv3 jv3

# The same disk converted to a raw image is the one dsktrans started from.
"$cli" --container simh --format simh convert simh.simh simh.back >/dev/null || fail "convert simh.simh"
cmp -s simh.back simh.raw || fail "simh.simh converted to a raw image differs"

# cpm86-144feat: in a raw image and an ImageDisk file, as cpmtools lists and copies it.
for file in cpm86-144feat.raw cpm86-144feat.imd; do
    kind=${file##*.}
    expect_eq "$(listed --format cpm86-144feat ls "$file")" "$(cpm_listed -T "$kind" -f cpm86-144feat "$file")" \
        "$file lists as cpmls"
    mkdir -p "out/$file"
    "$cli" --folder "out/$file" --format cpm86-144feat get "$file" A.BIN >/dev/null || fail "$file: get A.BIN"
    cmp -s "out/$file/A.BIN" A.BIN || fail "$file: A.BIN differs"
done
echo "raw-like containers: ok"
