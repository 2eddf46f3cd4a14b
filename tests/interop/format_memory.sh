#!/usr/bin/env bash
# The format chosen for an image file is remembered in the user's configuration folder, keyed by the
# file's path and identity: the layout `create` wrote a blank image at opens it afterwards as the
# disk's own, so files put into it never raise a doubt about its format; --format wins for one run and
# is never remembered; a remembered format that no longer opens the file is not used, and detect says
# why. An image whose format is in doubt is refused as before.
set -euo pipefail
cli=$(realpath "$1")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

source "$(dirname "$(realpath "$0")")/script_helpers.bash"
require_tools cpmtools mkfs.cpm cpmcp

export XDG_CONFIG_HOME="$tmp/config"
memory="$XDG_CONFIG_HOME/morvane/formats-chosen"
# Morvane works in disks/, whose diskdefs cpmtools, run from the folder above, does not read.
mkdir "$tmp/disks"
cd "$tmp/disks"
m() { "$cli" --folder "$tmp/disks" "$@"; }
printf 'first file\r\n' >A.TXT
printf 'second file\r\n' >B.TXT
printf 'third file\r\n' >C.TXT
printf 'fourth file\r\n' >D.TXT

# Twins, in disks/ only, of the system's osborne4 and of the catalogue's 8" type with blocks twice as large: a file of
# one block reads alike in either, but its data lies elsewhere, so such a disk's format is in doubt.
cat >diskdefs <<'DEFS'
diskdef osborne4-4k
  seclen 1024
  tracks 80
  sectrk 5
  blocksize 4096
  maxdir 128
  skew 2
  boottrk 2
  os 2.2
end

diskdef sssd-2k
  seclen 128
  tracks 77
  sectrk 26
  blocksize 2048
  maxdir 64
  boottrk 2
  os 2.2
end
DEFS

# An osborne4 image holding two small files: put is refused without --format, naming the formats,
# and changes nothing.
blank_image OS4.IMG 409600
(cd .. && mkfs.cpm -f osborne4 disks/OS4.IMG)
(cd .. && cpmcp -f osborne4 disks/OS4.IMG disks/A.TXT disks/B.TXT 0:)
cp OS4.IMG os4-before.img
m put OS4.IMG C.TXT 2>err && fail "put into a disk of doubtful format was accepted"
grep -q '^Format Check: .*osborne4' err || fail "the refusal names the candidates: $(cat err)"
grep -q -- '--format NAME' err || fail "the refusal names --format: $(cat err)"
cmp -s OS4.IMG os4-before.img || fail "a refused put changed the image"
# --format wins for the run, and is not remembered: the next put without it is refused again.
m --format osborne4 put OS4.IMG C.TXT
(cd .. && cpmcp -f osborne4 disks/OS4.IMG 0:C.TXT disks/c-back.txt)
cmp -s C.TXT c-back.txt || fail "put --format osborne4 wrote the file where cpmtools reads it"
[ ! -e "$memory" ] || ! grep -q 'OS4.IMG' "$memory" || fail "--format was remembered: $(cat "$memory")"
m detect OS4.IMG | grep -q 'remembered' && fail "detect marks a format named once"
cp OS4.IMG os4-before.img
m put OS4.IMG D.TXT 2>/dev/null && fail "a format named once was remembered"
cmp -s OS4.IMG os4-before.img || fail "a refused put changed the image"

# A blank 8" image written by create, as the catalogue's type: its layout is remembered, so puts go
# through once a file would leave the catalogue's type and sssd-2k tied, and detect marks it.
m create NEW.IMG >/dev/null
for file in A.TXT B.TXT C.TXT; do m put NEW.IMG "$file"; done
expect_eq "$(m ls NEW.IMG | cut -d' ' -f1 | head -n3 | tr '\n' ' ')" "A.TXT B.TXT C.TXT " "the files put"
detected=$(m detect NEW.IMG)
grep -q '^type 1 .*  remembered$' <<<"$detected" || fail "detect marks the layout create wrote: $detected"
expect_eq "$(grep -c 'remembered' <<<"$detected")" 1 "one candidate marked"
# A copy is another file: its format is in doubt, as for any disk Morvane did not write.
cp NEW.IMG COPY.IMG
m put COPY.IMG D.TXT 2>err && fail "a copy of the image took the remembered format"
grep -q '^Format Check: .*sssd-2k' err || fail "the copy's refusal names the twin format: $(cat err)"
# --format reads the image as another format for one run; the memory stays as it was.
cp "$memory" memory-before
m --format sssd-2k ls NEW.IMG >/dev/null
cmp -s "$memory" memory-before || fail "--format changed the memory"
grep -q '^type 1 .*  remembered$' <<<"$(m detect NEW.IMG)" || fail "the memory after --format"

# A remembered format that is no longer defined is not used: detect says so on one line, and the
# image is in doubt again.
awk -F'\t' 'BEGIN { OFS = "\t" } /NEW\.IMG/ { $5 = "format"; $6 = "gone"; $7 = "old:1" } { print }' \
    memory-before >"$memory"
detected=$(m detect NEW.IMG)
expect_eq "$(grep -c '^remembered ' <<<"$detected")" 1 "one line about the memory"
grep -qx "remembered gone (old:1) not used: disk format 'gone' is no longer defined in any diskdefs file read" \
    <<<"$detected" || fail "detect says why the memory is not used: $detected"
grep -q '  remembered$' <<<"$detected" && fail "a memory not used is marked: $detected"
m put NEW.IMG D.TXT 2>/dev/null && fail "a memory not used still trusted the format"

# A damaged memory is ignored: nothing breaks, and create writes it anew beside what it cannot read.
printf '\377\376 not a memory\n\\\n' >"$memory"
m ls NEW.IMG >/dev/null || fail "a damaged memory broke ls"
m create NEW2.IMG >/dev/null
grep -q 'not a memory' "$memory" || fail "the damaged lines were lost"
m put NEW2.IMG A.TXT && m put NEW2.IMG B.TXT ||
    fail "the image created after the damage was not remembered"

# A memory holds only for the disk it was chosen for. cpmtools works on the 8" images through the
# catalogue's own layout (sssd0) from cpm/, and its own diskdefs there.
mkdir "$tmp/cpm"
cpmtools_home "$tmp/cpm"
c8() { (cd "$tmp/cpm" && HOME="$tmp/cpm" "$@"); }
fields() { grep -F "$PWD/$1" "$memory" | awk -F'\t' '{ print NF }'; }
printf 'fifth file\r\n' >E.TXT
printf 'sixth file\r\n' >F.TXT
# The catalogue's 8" type as a format of the host folder's diskdefs.
cat >>diskdefs <<'DEFS'

diskdef sssd-own
  seclen 128
  tracks 77
  sectrk 26
  blocksize 1024
  maxdir 64
  skew 0
  boottrk 2
  os 2.2
end
DEFS
line=$(grep -n 'diskdef sssd-own' diskdefs | cut -d: -f1)

# CP/M changes files between two runs (one added, one removed): the memory holds, for other entries
# it saw stand unchanged, and the put goes where cpmtools reads it. What Morvane wrote itself is seen
# too: CP/M may then remove every file the memory saw before.
m create CPM.IMG >/dev/null
for file in A.TXT B.TXT C.TXT; do m put CPM.IMG "$file"; done
m ls CPM.IMG >/dev/null
expect_eq "$(fields CPM.IMG)" 9 "the memory keeps the layout and the entries it saw"
c8 cpmcp -f sssd0 "$tmp/disks/CPM.IMG" "$tmp/disks/D.TXT" 0:
c8 cpmrm -f sssd0 "$tmp/disks/CPM.IMG" 0:A.TXT
m put CPM.IMG E.TXT || fail "the memory did not hold after CP/M changed some files"
c8 cpmcp -f sssd0 "$tmp/disks/CPM.IMG" 0:E.TXT "$tmp/disks/e-back.txt"
cmp -s E.TXT e-back.txt || fail "E.TXT is where cpmtools reads it"
c8 cpmrm -f sssd0 "$tmp/disks/CPM.IMG" 0:B.TXT 0:C.TXT 0:D.TXT
m put CPM.IMG F.TXT || fail "the memory renewed after Morvane's own put did not hold"
fsck_clean() { out=$(c8 fsck.cpm -n -f sssd0 "$tmp/disks/$1" 2>&1) && ! grep -qi error <<<"$out" || fail "fsck.cpm $1: $out"; }
fsck_clean CPM.IMG

# Another disk copied over the file (same path, length and inode): the memory is only a hint, the
# put is refused naming the format and writes nothing; naming the layout still decides; the line stays.
blank_image other.img 256256
c8 mkfs.cpm -f sssd0 "$tmp/disks/other.img" >/dev/null
c8 cpmcp -f sssd0 "$tmp/disks/other.img" "$tmp/disks/C.TXT" "$tmp/disks/D.TXT" 0:
inode=$(stat -c %i CPM.IMG)
cp other.img CPM.IMG
expect_eq "$(stat -c %i CPM.IMG)" "$inode" "cp keeps the inode"
m put CPM.IMG E.TXT 2>err && fail "a put into another disk under the remembered format was accepted"
grep -q "^Format Check: .*the format remembered for it, 8\" SSSD.*was chosen for another disk" err ||
    fail "the refusal names the remembered format: $(cat err)"
grep -q -- '--format NAME' err || fail "the refusal names --format: $(cat err)"
cmp -s CPM.IMG other.img || fail "a refused put changed the other disk"
m --format sssd-own put CPM.IMG E.TXT || fail "a named format still decides"
expect_eq "$(c8 cpmls -f sssd0 "$tmp/disks/CPM.IMG" | tr -s ' \n' ' ')" "0: c.txt d.txt e.txt " "the other disk's files"
fsck_clean CPM.IMG
expect_eq "$(fields CPM.IMG)" 9 "the line of a memory that does not hold stays"

# A line of an earlier version (seven fields) is a memory without a record: it decides between layouts
# that read alike, and gains its record at its next opening. Its format redefined since (the host
# folder's diskdefs) is only a hint: nothing is written.
cp other.img OLD.IMG
printf '%s\t256256\t%s\t%s\tformat\tsssd-own\t%s\n' "$PWD/OLD.IMG" "$(stat -c %d OLD.IMG)" "$(stat -c %i OLD.IMG)" \
    "$PWD/diskdefs:$line" >>"$memory"
m put OLD.IMG E.TXT || fail "an old line's format did not decide"
expect_eq "$(fields OLD.IMG)" 9 "the old line gained its record"
c8 cpmcp -f sssd0 "$tmp/disks/OLD.IMG" 0:E.TXT "$tmp/disks/e-back.txt"
cmp -s E.TXT e-back.txt || fail "E.TXT is where cpmtools reads it"
sed -i "$((line + 6))s/skew 0/skew 3/" diskdefs
cp OLD.IMG old-before.img
m put OLD.IMG F.TXT 2>err && fail "a put under a redefined format was accepted"
grep -q "^Format Check: .*sssd-own .*is defined otherwise now" err || fail "the refusal names the format: $(cat err)"
cmp -s OLD.IMG old-before.img || fail "a refused put changed the image"
fsck_clean OLD.IMG

echo "ok"
