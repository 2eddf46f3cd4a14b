#!/usr/bin/env bash
# Container files made by libdsk's dsktrans from disks filled with cpmtools, in every kind dsktrans
# writes but APRIDISK (its writer fails): morvane-cli lists what cpmls lists on the plain image,
# copies out byte-identical files. The kinds Morvane writes take a put that cpmtools reads through
# libdsk (listed, its bytes, the older files intact, fsck.cpm with no new finding); the others refuse
# to write and are left as they were. Convert: a container's disk as a raw image, and a raw image as
# a container, and back, byte-identical. A container whose sectors of one track are recorded with a
# data error: the file that needs them is marked, named by the check and copied with the bytes held,
# the copy failing with its doubtful records named; the others copy out. A sector outside the disk's
# geometry refuses a convert, or is dropped and counted with --force.
set -euo pipefail
cli="$1"
source "$(dirname "$(realpath "$0")")/script_helpers.bash"
skip_without_tools mkfs.cpm cpmls cpmcp fsck.cpm dsktrans
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
bash "$(dirname "$0")/../support/make_containers.sh" "$tmp/c"
cd "$tmp/c"
export HOME="$tmp/c"  # libdsk's 8" geometry, for cpmtools

# The names morvane-cli lists, in cpmls's form (lower case, sorted).
listed() { "$cli" "$@" | sed '$d' | awk '{ print tolower($1) }' | sort; }
# The names cpmls lists on the plain image.
cpm_listed() { cpmls -f "$1" "$2" | grep -v '^[0-9]*:$' | sort; }

# cpmtools reads a container through libdsk, which must be told the 8" disk's recording (FM): a
# ./diskdefs in folder fm names its libdsk geometry. Runs a cpmtools command for FORMAT there.
mkdir fm
sed -n '/^diskdef ibm-3740$/,/^end$/p' /etc/cpmtools/diskdefs | sed 's/^end$/  libdsk:format ibm3740\nend/' >fm/diskdefs
cpmtool() {  # format command args... (file paths relative to this folder)
    local format=$1 tool=$2
    shift 2
    if [ "$format" == ibm-3740 ]; then (cd fm && HOME=.. "$tool" -f ibm-3740 "$@"); else "$tool" -f "$format" "$@"; fi
}
seq 1 3000 >D.TXT  # the file put

check_kind() {  # format file
    local format=$1 file=$2 raw=${2%.*}.raw
    expect_eq "$(listed --format "$format" ls "$file")" "$(cpm_listed "$format" "$raw")" "$file lists as cpmls"
    mkdir -p "out/$file" "cpm/$file"
    for name in A.BIN B.TXT C.COM; do
        "$cli" --folder "out/$file" --format "$format" get "$file" "$name" >/dev/null ||
            fail "$file: get $name"
        cpmcp -f "$format" "$raw" "0:$name" "cpm/$file/$name"
        cmp -s "out/$file/$name" "cpm/$file/$name" || fail "$file: $name differs from cpmcp's copy"
    done
    local before kind=${file##*.}
    before=$(md5sum <"$file")
    case $kind in
    dsk | edsk | imd | ldbs | ydsk)
        # A put, on a copy: cpmtools lists it and reads its bytes, the older files are intact, and
        # fsck.cpm finds nothing it did not find before.
        cp "$file" "put.$file"
        local at=put.$file findings
        [ "$format" == ibm-3740 ] && at=../put.$file
        findings=$(cpmtool "$format" fsck.cpm -T "$kind" -n "$at" 2>&1 | sed '$d')
        "$cli" --yes --format "$format" put "put.$file" D.TXT >/dev/null || fail "$file: put D.TXT"
        expect_eq "$(cpmtool "$format" cpmls -T "$kind" "$at" | grep -v '^[0-9]*:$' | sort | tr '\n' ' ')" \
            "a.bin b.txt c.com d.txt " "$file after a put, as cpmls lists it"
        expect_eq "$(cpmtool "$format" fsck.cpm -T "$kind" -n "$at" 2>&1 | sed '$d')" "$findings" \
            "$file after a put, as fsck.cpm finds it"
        for name in a.bin b.txt c.com; do
            cpmtool "$format" cpmcp -T "$kind" "$at" "0:$name" "$(pwd)/got"
            cmp -s got "cpm/$file/${name^^}" || fail "$file: $name changed by the put"
        done
        cpmtool "$format" cpmcp -T "$kind" "$at" 0:d.txt "$(pwd)/got"
        cmp -s got D.TXT || fail "$file: D.TXT as cpmtools reads it after the put"
        ;;
    *)
        # Writing is refused, and the file is left as it was.
        if out=$("$cli" --yes put "$file" A.BIN 2>&1); then fail "$file: put was accepted"; fi
        grep -q "is read-only: Morvane does not write .* files; convert the disk first" <<<"$out" ||
            fail "$file: the refusal of put: $out"
        ;;
    esac
    expect_eq "$(md5sum <"$file")" "$before" "$file after a put on a copy or a refused put"
}

for kind in dsk edsk imd tele copyqm cfi ldbs ydsk; do check_kind ibm-3740 "ibm3740.$kind"; done
for kind in edsk imd ldbs; do check_kind cpcdata "cpcdata.$kind"; done

# Convert: a raw image to a container and back, byte-identical, the container as cpmtools reads it
# (cpcdata through libdsk's own format: sectors numbered from 0xC1); a container to a raw image.
for to in edsk imd; do
    for format in ibm-3740 cpcdata; do
        raw=${format//-/}.raw
        "$cli" --format "$format" convert "$raw" "conv.$format.$to" --to "$to" >/dev/null || fail "convert $raw --to $to"
        at=conv.$format.$to
        [ "$format" == ibm-3740 ] && at=../$at
        expect_eq "$(cpmtool "$format" cpmls -T "$to" "$at" | grep -v '^[0-9]*:$' | sort | tr '\n' ' ')" \
            "a.bin b.txt c.com " "the $to file converted from $raw, as cpmls lists it"
        "$cli" --format "$format" convert "conv.$format.$to" "back.$to.$raw" >/dev/null || fail "convert conv.$format.$to"
        cmp -s "back.$to.$raw" "$raw" || fail "$raw converted to $to and back differs"
    done
done
"$cli" convert ibm3740.tele tele.raw >/dev/null || fail "convert ibm3740.tele"
cmp -s tele.raw ibm3740.raw || fail "ibm3740.tele converted to a raw image differs"

# Opened without a format, the 8" container opens as the plain image does, captioned read-only.
expect_eq "$(listed ls ibm3740.imd)" "$(listed ls ibm3740.raw)" "ibm3740.imd opened by its length"

# Cylinder 4 of the 8" disk (records 104 to 129: only B.TXT's data) recorded with a data error in
# every sector: ST1 0x20 in each of its 26 sector entries.
cp ibm3740.edsk bad.edsk
for s in $(seq 0 25); do
    printf '\x20' | dd of=bad.edsk bs=1 seek=$((256 + 4 * 3584 + 0x18 + 8 * s + 4)) conv=notrunc status=none
done
mkdir bad
for name in A.BIN C.COM; do
    "$cli" --folder bad --format ibm-3740 get bad.edsk "$name" >/dev/null || fail "bad.edsk: get $name"
    cmp -s "bad/$name" "cpm/ibm3740.edsk/$name" || fail "bad.edsk: $name differs"
done
# B.TXT is copied with the bytes the container holds, and the copy fails naming its doubtful records;
# the listing marks it and the check names it.
if out=$("$cli" --folder bad --format ibm-3740 get bad.edsk B.TXT 2>&1); then fail "bad.edsk: B.TXT copied as sound: $out"; fi
expect_eq "$out" "morvane-cli: File 'B.TXT' was copied, but not whole:
records 12-37 were read with a data error (doubtful)" "bad.edsk: the message for B.TXT"
cmp -s bad/B.TXT "cpm/ibm3740.edsk/B.TXT" || fail "bad.edsk: B.TXT's bytes as the container holds them"
expect_eq "$("$cli" --format ibm-3740 ls bad.edsk | grep '^B.TXT' | sed 's/  */ /g')" "B.TXT 70 ( 8,960) #0 --- !" \
    "bad.edsk: B.TXT's row"
if out=$("$cli" --format ibm-3740 check bad.edsk 2>&1); then fail "bad.edsk: the check found nothing: $out"; fi
expect_eq "$out" "0:B.TXT: 26 records were read with a data error (doubtful)" "bad.edsk: the check"
# Converted, it would read as a whole disk with filler in place of the bad sectors: refused.
if out=$("$cli" --format ibm-3740 convert bad.edsk bad.raw 2>&1); then fail "bad.edsk converted: $out"; fi
grep -q "the container lacks 26 sectors of its disk or holds them bad" <<<"$out" || fail "convert bad.edsk: $out"
[ ! -e bad.raw ] || fail "bad.edsk: a raw image was left"

# A 27th sector on cylinder 5 of the Extended DSK lies outside the disk's geometry: convert refuses,
# naming it; with --force it drops it and says how many.
t=$((256 + 5 * 3584))
{ head -c $((t + 3584)) ibm3740.edsk; head -c 256 /dev/zero; tail -c +$((t + 3584 + 1)) ibm3740.edsk; } >extra.edsk
printf '\x0f' | dd of=extra.edsk bs=1 seek=$((0x34 + 5)) conv=notrunc status=none
printf '\x1b' | dd of=extra.edsk bs=1 seek=$((t + 0x15)) conv=notrunc status=none
printf '\x05\x00\x1b\x00\x00\x00\x80\x00' | dd of=extra.edsk bs=1 seek=$((t + 0x18 + 8 * 26)) conv=notrunc status=none
if out=$("$cli" --format ibm-3740 convert extra.edsk extra.raw 2>&1); then fail "extra.edsk converted: $out"; fi
grep -q "sector 27 of cylinder 5, head 0 lies outside the disk's geometry and would be dropped" <<<"$out" ||
    fail "convert extra.edsk: $out"
[ ! -e extra.raw ] || fail "extra.edsk: a raw image was left"
out=$("$cli" --format ibm-3740 convert --force extra.edsk extra.raw 2>&1) || fail "convert --force extra.edsk: $out"
expect_eq "$out" "Convert: 1 sector outside the disk's geometry dropped" "convert --force extra.edsk"
cmp -s extra.raw ibm3740.raw || fail "extra.edsk converted with --force differs from the plain image"

# A container that fails its check is not opened: the message says why.
head -c 5000 ibm3740.imd >cut.imd
if out=$("$cli" ls cut.imd 2>&1); then fail "a cut ImageDisk file opened: $out"; fi
grep -q "not a sound ImageDisk file" <<<"$out" || fail "the message for a cut ImageDisk file: $out"
echo "containers: ok"
