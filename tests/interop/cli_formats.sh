#!/usr/bin/env bash
# morvane-cli types, after the catalogue: the formats of the diskdefs files with their sources (the
# host folder's, the user's, Morvane's own, the system's: an earlier file wins a name), then the
# lines that cannot be used, each with its file and line.
set -euo pipefail
cli="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

source "$(dirname "$(realpath "$0")")/script_helpers.bash"
system=/etc/cpmtools/diskdefs
[ -f "$system" ] || fail "$system is missing: run ./morvane.sh test, which installs cpmtools"
shipped="$(dirname "$(realpath "$cli")")/diskdefs"

# The format lines of a name (under the heading), and the problem lines.
formats() { sed -n '/^Formats:$/,/^Format problems:$/p' <<<"$1" | grep -E "^$2: " || true; }
problems() { sed -n '/^Format problems:$/,$p' <<<"$1" | tail -n +2; }

# With no diskdefs of the user's or the folder's: Morvane's own, then the system's.
mkdir "$tmp/plain" "$tmp/config"
out=$(XDG_CONFIG_HOME="$tmp/config" "$cli" --folder "$tmp/plain" types)
grep -qx 'Formats:' <<<"$out" || fail "no Formats heading: $out"
[ "$(sed -n '/^Formats:$/{n;p;q}' <<<"$out")" == \
    "ibm-3740: 77x26x128 BlockSize=1024 DirEntries=64 ImageSize=256256 Source=$shipped:$(grep -n '^diskdef ibm-3740$' "$shipped" | cut -d: -f1)" ] ||
    fail "Morvane's own 8\" format comes first: $out"
expect_eq "$(formats "$out" osborne4)" \
    "osborne4: 80x5x1024 BlockSize=2048 DirEntries=128 ImageSize=409600 Source=$system:$(grep -n '^diskdef osborne4$' "$system" | cut -d: -f1)" \
    "a system format"
# The system's own file has lines Morvane cannot use (comments after names): reported, never fatal.
grep -q "^$system:[0-9]*: " <<<"$(problems "$out")" || fail "the system file's problems: $out"

# The folder's diskdefs names a system format (osborne4) and Morvane's own (ibm-3740) again, and
# holds a definition with a number that is not one; the user's names osborne4 too.
mkdir "$tmp/host" "$tmp/config/morvane"
cat >"$tmp/host/diskdefs" <<'DEFS'
# an osborne4 of my own
diskdef osborne4
  seclen 128
  tracks 77
  sectrk 26
  blocksize 1024
  maxdir 64
  boottrk 2
end

diskdef ibm-3740
  seclen 512
  tracks 77
  sectrk 8
  blocksize 2048
  maxdir 128
  boottrk 2
end

diskdef broken
  seclen 128
  tracks 77
  sectrk 26
  blocksize 1024
  maxdir 64x
  boottrk 2
end
DEFS
printf '%s\n' 'diskdef osborne4' '  seclen 1024' '  tracks 80' '  sectrk 5' '  blocksize 2048' '  maxdir 64' \
    '  boottrk 2' 'end' 'diskdef mine' '  seclen 256' '  tracks 40' '  sectrk 16' '  blocksize 1024' '  maxdir 64' \
    '  boottrk 1' 'end' >"$tmp/config/morvane/diskdefs"
out=$(XDG_CONFIG_HOME="$tmp/config" "$cli" --folder "$tmp/host" types)
expect_eq "$(formats "$out" osborne4)" \
    "osborne4: 77x26x128 BlockSize=1024 DirEntries=64 ImageSize=256256 Source=$tmp/host/diskdefs:2" \
    "the folder's osborne4 over the user's and the system's"
expect_eq "$(formats "$out" ibm-3740)" \
    "ibm-3740: 77x8x512 BlockSize=2048 DirEntries=128 ImageSize=315392 Source=$tmp/host/diskdefs:11" \
    "the folder's ibm-3740 over Morvane's own"
expect_eq "$(formats "$out" mine)" \
    "mine: 40x16x256 BlockSize=1024 DirEntries=64 ImageSize=163840 Source=$tmp/config/morvane/diskdefs:9" \
    "the user's own format"
expect_eq "$(formats "$out" broken)" "" "a definition that cannot be used is not listed"
expect_eq "$(problems "$out" | grep -v "^$system:" | cut -d' ' -f1)" "$tmp/host/diskdefs:25:" \
    "the folder's broken line, with its file and line, first"
# The catalogue's part stays as it was.
expect_eq "$(sed -n 1p <<<"$out")" "Catalogue: $(dirname "$shipped")/CPMDisks.txt" "the catalogue line"

# detect names the formats of an image's length after the catalogue's types. An osborne4 image
# (409,600 bytes, the length of the catalogue's Kaypro 4) holding a file: osborne4 reads it best.
mkdir "$tmp/os4"
blank_image "$tmp/os4/OS4.IMG" 409600
mkfs.cpm -f osborne4 "$tmp/os4/OS4.IMG"
printf 'hello' >"$tmp/os4/A.TXT"
cpmcp -f osborne4 "$tmp/os4/OS4.IMG" "$tmp/os4/A.TXT" 0:
detected=$("$cli" --folder "$tmp/os4" detect "$tmp/os4/OS4.IMG")
grep -q '^type ' <<<"$detected" || fail "detect lists the catalogue's type of that length"
expect_eq "$(grep '^format ' <<<"$detected" | head -n1 | cut -d' ' -f1-2)" "format osborne4" "the best format first"
expect_eq "$("$cli" --folder "$tmp/os4" ls "$tmp/os4/OS4.IMG" | head -n1 | cut -d' ' -f1)" "A.TXT" \
    "the image opens as osborne4, which reads it clearly better than the catalogue's type"
echo "ok"
