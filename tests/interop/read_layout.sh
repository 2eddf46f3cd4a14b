#!/usr/bin/env bash
# The layout a disk is read at, with no option given: an 8" disk cpmtools wrote at its format's skew
# opens at that skew (ls lists what cpmls lists, get gives cpmcp's bytes, put writes where cpmtools
# reads it back and fsck.cpm -n finds nothing).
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
done <<'FORMATS'
ibm-3740 256256
zen9 256256
zena 512512
FORMATS

echo "read_layout: all passed"
