#!/usr/bin/env bash
# Makes container files of filled CP/M disks in folder $1, with cpmtools and libdsk's dsktrans:
#   ibm3740.raw (8" SSSD, 77 x 26 x 128) and ibm3740.KIND for every KIND below;
#   cpcdata.raw (40 x 9 x 512, sectors numbered from 0xC1) and cpcdata.KIND for the kinds that keep
#   sector numbers. Each disk holds A.BIN (3,000 bytes, every byte value in turn), B.TXT (a count
#   to 2,000) and C.COM (one byte).
# The files' bytes are the same on every run. HOME becomes $1: libdsk reads the 8" geometry from
# $HOME/.libdskrc. The mark $1/made is written last; without cpmtools or dsktrans the script fails
# and writes no mark.
set -euo pipefail
out=$1
command -v dsktrans >/dev/null && command -v mkfs.cpm >/dev/null || { echo "make_containers: cpmtools or dsktrans missing" >&2; exit 1; }
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
cd "$out"
export HOME="$out"
cp "$here/../interop/ibm3740.libdskrc" .libdskrc
printf "$(printf '\\%03o' $(seq 0 255))" >bytes
for i in $(seq 1 12); do cat bytes; done | head -c 3000 >A.BIN
seq 1 2000 >B.TXT
printf 'C' >C.COM

make_disk() {  # format libdsk-format bytes kinds...
    local format=$1 geometry=$2 bytes=$3
    shift 3
    head -c "$bytes" /dev/zero | tr '\0' '\345' >"$format.raw"
    mkfs.cpm -f "$format" "$format.raw" >/dev/null
    cpmcp -f "$format" "$format.raw" A.BIN B.TXT C.COM 0:
    for kind in "$@"; do
        dsktrans -itype raw -format "$geometry" -otype "$kind" "$format.raw" "$format.$kind" >/dev/null 2>&1
    done
}
make_disk ibm-3740 ibm3740 256256 dsk edsk imd tele copyqm cfi ldbs ydsk
mv ibm-3740.raw ibm3740.raw
for kind in dsk edsk imd tele copyqm cfi ldbs ydsk; do mv "ibm-3740.$kind" "ibm3740.$kind"; done
make_disk cpcdata cpcdata 184320 edsk imd ldbs
: >made
