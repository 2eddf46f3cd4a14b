#!/usr/bin/env bash
# A blank directory takes files in the catalogue's type of its length, and the layout written at is
# remembered, so the next put goes in without a doubt. cpmtools reads what was written.
set -euo pipefail
cli=$(realpath "$1")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

source "$(dirname "$(realpath "$0")")/script_helpers.bash"
require_tools cpmtools cpmcp cpmls fsck.cpm

export XDG_CONFIG_HOME="$tmp/config"
memory="$XDG_CONFIG_HOME/morvane/formats-chosen"
mkdir "$tmp/disks"
cd "$tmp/disks"
printf 'first file\r\n' >A.TXT
printf 'second file\r\n' >B.TXT
fsck_clean() { out=$(fsck.cpm -n -f "$1" "$2" 2>&1) && ! grep -qi error <<<"$out" || fail "fsck.cpm -f $1 $2: $out"; }

# The catalogue's 3.5" DSDD type (cpm86-720 to cpmtools), a length cpmtools' cf2dd and others share:
# the first put goes in at the type, the second too.
blank_image D35.IMG 737280
run --folder . put D35.IMG A.TXT
expect_eq "$rc" 0 "the first put into the blank 3.5\" disk"
grep -q "D35.IMG	737280	.*	type	3.5\" DSDD 160x9x512, 710K	" "$memory" || fail "the type remembered: $(cat "$memory")"
# With its record, as any memory: the layout and the entry written.
expect_eq "$(grep -F D35.IMG "$memory" | awk -F'\t' '{ print NF }')" 9 "the memory's fields"
grep -F D35.IMG "$memory" | grep -q "$(printf 'A.TXT' | od -An -tx1 | tr -d ' \n' | tr a-f A-F)" ||
    fail "the entry written is in the record: $(cat "$memory")"
run --folder . put D35.IMG B.TXT
expect_eq "$rc/$err" "0/" "the second put goes in at the layout remembered"
expect_eq "$(cpmls -f cpm86-720 D35.IMG | tr -s ' \n' ' ')" "0: a.txt b.txt " "the files as cpmtools reads them"
cpmcp -f cpm86-720 D35.IMG 0:B.TXT b-back.txt
cmp -s B.TXT b-back.txt || fail "B.TXT is where cpmtools reads it"
fsck_clean cpm86-720 D35.IMG

# A blank image create wrote: its layout is remembered already, the first put says nothing.
"$cli" --folder . create NEW.IMG >/dev/null
run --folder . put NEW.IMG A.TXT
expect_eq "$rc/$err" "0/" "the first put into an image create wrote"

echo "ok"
