#!/usr/bin/env bash
# A blank directory takes files in the catalogue's type of its length; the first put says so when other
# layouts of the length would place the file elsewhere, and the layout written at is remembered, so
# the next put goes in without a doubt. With no type reading it and several formats reading it alike,
# put is refused naming them unless --format names one. cpmtools reads what was written.
set -euo pipefail
cli=$(realpath "$1")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
trap 'echo "failed at line $LINENO: $BASH_COMMAND" >&2' ERR

source "$(dirname "$(realpath "$0")")/script_helpers.bash"
require_tools cpmtools mkfs.cpm cpmcp cpmls fsck.cpm

export XDG_CONFIG_HOME="$tmp/config"
memory="$XDG_CONFIG_HOME/morvane/formats-chosen"
mkdir "$tmp/disks"
cd "$tmp/disks"
printf 'first file\r\n' >A.TXT
printf 'second file\r\n' >B.TXT
fsck_clean() { out=$(fsck.cpm -n -f "$1" "$2" 2>&1) && ! grep -qi error <<<"$out" || fail "fsck.cpm -f $1 $2: $out"; }

# The catalogue's 3.5" DSDD type (cpm86-720 to cpmtools), a length cpmtools' cf2dd and others share:
# the first put goes in at the type and says so, the second goes in without a word.
blank_image D35.IMG 737280
run --folder . put D35.IMG A.TXT
expect_eq "$rc" 0 "the first put into the blank 3.5\" disk"
[[ "$err" =~ ^"Format: 'D35.IMG': written as 3.5\" DSDD 160x9x512, 710K, one of "([0-9]+)" layouts this blank disk fits; pick the disk's format first if it is another."$ ]] ||
    fail "the first put says where it wrote: $err"
((BASH_REMATCH[1] > 1)) || fail "the layouts counted: $err"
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

# An osborne4 system disk: its boot tracks hold the system, so the catalogue's type of the length
# (Kaypro 4) reads no directory there; a dozen formats read its blank directory alike. put is refused
# naming them and --format, and writes nothing.
blank_image OS4.IMG 409600
# Not through a pipe: head closing it early would fail seq (SIGPIPE) under pipefail.
seq 1 3000 >system.txt
head -c 10240 system.txt >system.bin
mkfs.cpm -f osborne4 -b system.bin OS4.IMG
cp OS4.IMG os4-before.img
run --folder . put OS4.IMG A.TXT
expect_eq "$rc" 1 "a put into a blank disk of several formats"
grep -q "^Format Check: The disk's format is in doubt: its directory is blank and other formats read it alike but would place files elsewhere: .*osborne4 (" <<<"$err" ||
    fail "the refusal names the formats: $err"
grep -q -- '--format NAME' <<<"$err" || fail "the refusal names --format: $err"
cmp -s OS4.IMG os4-before.img || fail "a refused put changed the image"
[ ! -e "$memory" ] || ! grep -q 'OS4.IMG' "$memory" || fail "a refused put remembered a format"
# --format names the disk's format: the put goes in at it, without a note, where cpmtools reads it.
run --folder . --format osborne4 put OS4.IMG A.TXT
expect_eq "$rc/$err" "0/" "put --format osborne4"
cpmcp -f osborne4 OS4.IMG 0:A.TXT a-back.txt
cmp -s A.TXT a-back.txt || fail "A.TXT is where cpmtools reads it"
cmp -s <(head -c 10240 OS4.IMG) system.bin || fail "the system tracks were written over"
fsck_clean osborne4 OS4.IMG

# A blank image create wrote: its layout is remembered already, the first put says nothing.
"$cli" --folder . create NEW.IMG >/dev/null
run --folder . put NEW.IMG A.TXT
expect_eq "$rc/$err" "0/" "the first put into an image create wrote"

echo "ok"
