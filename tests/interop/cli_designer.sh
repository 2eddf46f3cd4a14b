#!/usr/bin/env bash
# morvane-cli design, create and savetype: the derivation as the designer window shows it, blank
# images that cpmtools accept as empty disks of the designed geometry, and saved catalogue lines
# equal to the catalogue's own.
set -euo pipefail
cli="$(realpath "$1")"
source "$(dirname "$(realpath "$0")")/cpmtools_env.bash"

# Options of the catalogue's 3.5" DSHD type.
dshd=(--spt 72 --block 2048 --blocks 711 --dirblocks 4 --cks 64 --off 2)

expect_eq "$("$cli" design)" 'Bytes for Data Tracks = 243 X 1024 = 248,832
Tracks Needed 74.769230769
Rounded up 75
Reserverd Tracks 2
Total Tracks Needed 77
True Disk Size =  77 X 26 X 128 = 256,256
Tobrin8080 Logicial Sectors 2002
File Size 256,256
00E90300 1A00 03 07 00 F200 3F00 C000 1000 0200' "design defaults"
expect_eq "$("$cli" design "${dshd[@]}" | tail -n 3)" 'Tobrin8080 Logicial Sectors 11520
File Size 1,474,560
00801600 4800 04 0F 00 C602 FF00 F000 4000 0200' "design of the DSHD type"
expect_eq "$("$cli" design --block 16384 --blocks 512 --spt 16 --off 1 | sed -n '7,8p')" \
    'Tobrin8080 Logicial Sectors 65552
TOO BIG' "too big"

# Blank images of both geometries: empty to cpmtools, and files put by cpmcp list in Morvane.
"$cli" create SSSD.IMG >/dev/null
"$cli" create DSHD.IMG "${dshd[@]}" >/dev/null
expect_eq "$(stat -c %s SSSD.IMG)" 256256 "SSSD image length"
expect_eq "$(tr -d '\345' <DSHD.IMG | wc -c)" 0 "every byte 0xE5"
data_file HELLO.TXT 3000
for pair in sssd0:SSSD.IMG dshd:DSHD.IMG; do
    format=${pair%%:*} image=${pair#*:}
    out=$(fsck.cpm -n -f "$format" "$image" 2>&1) || fail "fsck.cpm -f $format $image: $out"
    ! grep -qi error <<<"$out" || fail "fsck.cpm -f $format $image: $out"
    expect_eq "$(cpmls -f "$format" "$image")" "" "cpmls of the blank $image"
    cpmcp -f "$format" "$image" HELLO.TXT 0:HELLO.TXT
    "$cli" ls "$image" | grep -q '^HELLO.TXT ' || fail "Morvane does not list HELLO.TXT in $image"
done

# Over an existing file only with --yes; a failure leaves nothing behind.
set +e
"$cli" --no create SSSD.IMG --size 1000 >/dev/null 2>&1; rc=$?
set -e
expect_eq "$rc" 1 "declined overwrite"
expect_eq "$(stat -c %s SSSD.IMG)" 256256 "declined overwrite keeps the file"
mkdir taken.img
set +e
"$cli" create taken.img 2>err; rc=$?
set -e
expect_eq "$rc" 1 "a folder under the name"
grep -q "Cannot create '$PWD/taken.img'" err || fail "the failure names the file: $(cat err)"
expect_eq "$(ls -A | grep -c morvane-part || true)" 0 "temporary files left behind"

# The saved line of the DSHD type equals the catalogue's; a known size and "XX" are refused.
mkdir types
printf '; mine\r\n' >types/CPMDisks.txt
expect_eq "$("$cli" --folder types savetype '3.5" DSHD' "${dshd[@]}")" "Saved in $PWD/types/CPMDisks.txt" "savetype"
expect_eq "$(tail -n 1 types/CPMDisks.txt)" $'00801600 4800040F00C602FF00F00040000200 = 3.5" DSHD\r' "saved line"
set +e
"$cli" --folder types savetype again "${dshd[@]}" 2>/dev/null; rc_known=$?
"$cli" --folder types savetype wide --blocks 257 2>err; rc_xx=$?
set -e
expect_eq "$rc_known" 1 "a size already catalogued"
expect_eq "$rc_xx" 1 "no extent mask"
grep -q "There is an illegal Extent Mask value of XX" err || fail "XX message: $(cat err)"
# A typed size that is no positive multiple of 128 is refused before anything is written.
for size in 1000:1,000 -256:-256 0:0; do
    set +e
    "$cli" --folder types savetype odd --size "${size%%:*}" 2>err; rc=$?
    set -e
    expect_eq "$rc" 1 "size ${size%%:*}"
    grep -q "^File Size: The file size must be a positive multiple of 128 bytes: ${size#*:} is not." err ||
        fail "size ${size%%:*} message: $(cat err)"
done
expect_eq "$(wc -l <types/CPMDisks.txt)" 2 "refusals write nothing"

# A catalogue in use that cannot be written: the line goes to the user's own catalogue, named.
mkdir -p ro config && printf '; installed\r\n' >ro/CPMDisks.txt && chmod a-w ro ro/CPMDisks.txt
if ! touch ro/probe 2>/dev/null; then
    expect_eq "$(XDG_CONFIG_HOME=$PWD/config "$cli" --folder ro savetype mine 2>/dev/null)" \
        "Saved in $PWD/config/morvane/CPMDisks.txt" "saved in the user's own catalogue"
    expect_eq "$(cat config/morvane/CPMDisks.txt)" $'00E90300 1A00030700F2003F00C00010000200 = mine\r' "the user's line"
    expect_eq "$(ls -A ro)" "CPMDisks.txt" "nothing left beside the read-only catalogue"
fi
chmod u+w ro ro/CPMDisks.txt

# Designs the type code cannot hold: design, create and savetype each name the value and exit 1,
# and nothing is written.
while IFS='|' read -r options message; do
    read -ra opts <<<"$options"
    for verb in design "create BEYOND.IMG" "savetype beyond"; do
        set +e
        # shellcheck disable=SC2086
        "$cli" --folder types $verb "${opts[@]}" >/dev/null 2>err; rc=$?
        set -e
        expect_eq "$rc:$(cat err)" "1:ERROR: $message" "$verb ${opts[*]}"
    done
done <<'CASES'
--blocks 65537|Blocks on Disk must be a whole number from 1 to 65,536, not 65537.
--blocks 0|Blocks on Disk must be a whole number from 1 to 65,536, not 0.
--blocks 204.5 --block 2048|Blocks on Disk must be a whole number from 1 to 65,536, not 204.5.
--blocks 3 --dirblocks 4|Blocks For Directory must be from 1 to 3 (the Blocks on Disk), not 4.
--cks 65536|Check Size must be a whole number from 0 to 65,535, not 65536.
CASES
[ ! -e types/BEYOND.IMG ] || fail "a design beyond the type code was created"
expect_eq "$(wc -l <types/CPMDisks.txt)" 2 "designs beyond the type code write nothing"

"$cli" create --help | grep -q '^Usage: morvane-cli create .*NAME' || fail "create --help"
echo "ok"
