#!/usr/bin/env bash
# morvane-cli map, dpb and skew: the information text, the DPB rows, and skewed copies that cpmtools
# reads at their new skew.
set -euo pipefail
cli="$(realpath "$1")"
source "$(dirname "$(realpath "$0")")/cpmtools_env.bash"

dots() { printf '%*s' "$1" '' | tr ' ' '.'; }

# map: the default type with no files, line by line; the version is the build's.
new_image sssd0 empty.img
run map empty.img
expect_eq "$rc" 0 "map of an empty image"
[[ $(head -n1 <<<"$out") =~ ^Version:\ [0-9]+\.[0-9]+\ \(Build:\ [0-9]+\)$ ]] || fail "version line: $(head -n1 <<<"$out")"
expect_eq "$(tail -n +2 <<<"$out")" "CPMDisks File: $CPM_TMP/CPMDisks.txt
Selected Path: $CPM_TMP/
User: ${USER:-${LOGNAME:-}}

DD$(dots 62)
$(dots 64)
$(dots 64)
$(dots 51)

Total Files = 0

 Dir  Blocks =    2    Dir  Bytes =     2,048
 File Blocks =    0    File Bytes =         0
 Free Blocks =  241    Free Bytes =   246,784
Total Blocks =  243   Total Bytes =   248,832" "map text of an empty 8\" image"
USER=ada LOGNAME=x run map empty.img
expect_eq "$(sed -n 4p <<<"$out")" "User: ada" "the user name"

# dpb: the ten rows, decimal unless named.
run dpb empty.img --hex DSM,AL
expect_eq "$out" "Sectors Per Track  26
Block Shift        3
Block Mask         7
Extent Mask        0
Max Blocks         F2
# Dir              63
Dir Bit Map        C000
Dir Check          16
Resv Tracks        2
Skew               0" "dpb rows"
run dpb empty.img
expect_eq "$(sed -n 5p <<<"$out")" "Max Blocks         242" "decimal without --hex"

# skew: files written by cpmtools without skew, copied to skew 6, read by cpmtools at skew 6.
new_image sssd0 plain.img
data_file ONE.TXT 1; data_file README 1000; data_file MULTI.DAT 40000
cpmcp -f sssd0 plain.img ONE.TXT README 0:
cpmcp -f sssd0 plain.img MULTI.DAT 3:
# The copy goes into the host folder: the current one, or --folder.
mkdir elsewhere
run --folder elsewhere skew plain.img 6
expect_eq "$rc:$(ls elsewhere)" "0:plain.img.6" "the copy in the folder given"
run skew plain.img 6
expect_eq "$rc:$out:$err" "0::" "skew 6 writes quietly"
expect_eq "$(stat -c %s plain.img.6)" 256256 "the copy keeps the image's length"
expect_eq "$(cpmls -f sssd6 plain.img.6)" "$(cpmls -f sssd0 plain.img)" "cpmtools reads the copy at skew 6"
mkdir out
for f in 0:ONE.TXT 0:README 3:MULTI.DAT; do
    cpmcp -f sssd6 plain.img.6 "$f" "out/${f#*:}"
    cmp -s "out/${f#*:}" "${f#*:}" || fail "$f read back from the skew-6 copy"
done
expect_eq "$("$cli" ls plain.img.6 --skew 6)" "$("$cli" ls plain.img)" "Morvane lists the copy at viewing skew 6"

# Read at viewing skew 6 and written with none: the original, byte for byte.
run skew plain.img.6 0 --view 6
expect_eq "$rc" 0 "skew back to 0"
cmp plain.img.6.0 plain.img || fail "skewing back restores the image"

# An existing copy is replaced only after Yes.
echo "keep me" >plain.img.3
run --no skew plain.img 3
expect_eq "$rc:$(cat plain.img.3)" "1:keep me" "answered No, the file stays"
expect_eq "$err" "File Exists: File 'plain.img.3' Exists"$'\r\n'"Overwrite ? (Yes/No) No" "the existing-file question"
run --yes skew plain.img 3
expect_eq "$rc:$(stat -c %s plain.img.3)" "0:256256" "answered Yes, the copy replaces it"

# Answers that write nothing.
run skew plain.img 27
expect_eq "$rc:$err" "1:Save Skewed file: Skew 27 is outside the allowed range 0 to 26 (the sectors per track of this disk)" \
    "a skew beyond SPT"
run skew plain.img "6/x"
expect_eq "$rc:$err" "1:Save Skewed file: The answer '6/x' cannot end a file name: it holds a path separator or a control character" \
    "an answer that names another folder"
run skew plain.img -3
expect_eq "$rc:$err" "1:Save Skewed file: Skew -3 is outside the allowed range 0 to 26 (the sectors per track of this disk)" \
    "a negative skew"
for answer in abc -0 .4 ""; do
    run skew plain.img "$answer"
    expect_eq "$rc:$err" "1:morvane-cli: no copy: '$answer' is empty or does not start with a number" "answer [$answer]"
done
expect_eq "$(ls plain.img.* | sort | tr '\n' ' ')" "plain.img.3 plain.img.6 plain.img.6.0 " "nothing else was written"

# A folder that cannot take the copy: the reason, and no file left behind.
mkdir -p ro && chmod a-w ro
if ! touch ro/probe 2>/dev/null; then
    run --folder ro skew plain.img 6
    expect_eq "$rc" 1 "read-only folder"
    grep -q "^morvane-cli: Cannot write '$CPM_TMP/ro/plain.img.6': Permission denied$" <<<"$err" || fail "message: $err"
    expect_eq "$(ls -A ro)" "" "nothing left in the read-only folder"
fi
chmod u+w ro

# Help and wrong arguments.
for verb in map dpb skew; do
    run "$verb" --help
    expect_eq "$rc" 0 "$verb --help"
    grep -q "^Usage: morvane-cli $verb " <<<"$out" || fail "$verb --help: $out"
done
grep -q -- "--view K" <<<"$out" || fail "skew --help names --view"
for args in "map" "map a b" "dpb" "dpb empty.img --hex" "dpb empty.img --hex OFF" "dpb empty.img --hex FOO" \
    "skew" "skew plain.img" "skew plain.img 6 7" "skew plain.img 6 --view" "skew plain.img 6 --view 256" \
    "skew plain.img 6 --frob"; do
    run $args
    expect_eq "$rc" 2 "usage error for '$args'"
done

echo "cli tools: all checks passed"
