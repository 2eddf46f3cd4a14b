#!/usr/bin/env bash
# Timing, not a test: how long `detect` takes on a filled 4 MB hard disk image, which scores the
# directory at every skew 0..127 (SPT 128, 1,024 entries). The figure includes starting the program and
# reading the catalogue, so it bounds the scoring from above.
# Usage: detect_hard_disk.sh MORVANE_CLI [RUNS]
set -euo pipefail

cli=$(realpath "$1")
runs=${2:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '00C03F00 8000040F00F707FF03FFFF00000000 = 4 MB hard disk 255x128x128\r\n' >"$work/CPMDisks.txt"
head -c 4177920 /dev/zero | tr '\0' '\345' >"$work/HD.DSK"
for i in $(seq -w 1 200); do
    head -c $((10#$i * 97)) /dev/urandom >"$work/F$i.BIN"
    "$cli" --no put "$work/HD.DSK" "$work/F$i.BIN" >/dev/null
done
"$cli" detect "$work/HD.DSK"

start=$(date +%s%N)
for _ in $(seq "$runs"); do "$cli" detect "$work/HD.DSK" >/dev/null; done
end=$(date +%s%N)
echo "detect on a 4 MB hard disk: $(((end - start) / runs / 1000)) us per run (mean of $runs)"
