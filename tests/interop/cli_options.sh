#!/usr/bin/env bash
# The command line: options before or after the verb, help and version, and where get writes.
set -euo pipefail
cli="$(realpath "$1")"
source "$(dirname "$(realpath "$0")")/cpmtools_env.bash"

new_image sssd0 disk.img
data_file ONE.TXT 300
data_file TWO.TXT 500
"$cli" put disk.img ONE.TXT || fail "put ONE.TXT"
"$cli" put disk.img TWO.TXT || fail "put TWO.TXT"

# The answer option stands before or after the verb.
"$cli" rm disk.img ONE.TXT --yes 2>/dev/null || fail "--yes after the verb"
"$cli" --yes rm disk.img TWO.TXT 2>/dev/null || fail "--yes before the verb"
expect_eq "$(cpmls -f sssd0 disk.img | grep -ci -e one.txt -e two.txt || true)" 0 "both deleted"

# Help and version.
"$cli" --help | grep -q "Exit codes: 0 done, 1 refused or failed, 2 wrong arguments" || fail "program help"
for verb in types host ls put get rm; do
    "$cli" "$verb" --help | grep -q "Usage: morvane-cli $verb" || fail "$verb --help"
done
"$cli" put --help | grep -q -- "--user N" || fail "put --help names --user"
"$cli" --version | grep -Eq '^morvane-cli [0-9]+\.[0-9]+\.[0-9]+$' || fail "--version: $("$cli" --version)"

# Wrong arguments: CLI11's message, exit 2.
set +e
err=$("$cli" put disk.img 2>&1); rc=$?
set -e
expect_eq "$rc" 2 "a missing argument"
grep -q "HOSTFILE is required" <<<"$err" || fail "missing argument message: $err"

# get writes into the current folder, or into --folder; never beside the image unless that is where it runs.
"$cli" put disk.img ONE.TXT >/dev/null
mkdir -p here there images
mv disk.img images/
(cd here && "$cli" get ../images/disk.img ONE.TXT) || fail "get into the current folder"
[ -f here/ONE.TXT ] || fail "get wrote into the current folder"
[ ! -e images/ONE.TXT ] || fail "get wrote beside the image"
(cd here && "$cli" get --folder ../there ../images/disk.img one.txt) || fail "get --folder"
[ -f there/ONE.TXT ] || fail "get --folder wrote into the folder"

# Exporting over the open image is refused wherever the two live.
cp CPMDisks.txt images/CPMDisks.txt
data_file DISK.IMG 200
"$cli" put images/disk.img DISK.IMG >/dev/null
rm DISK.IMG
before=$(md5sum <images/disk.img)
set +e
(cd images && "$cli" --yes get disk.img DISK.IMG 2>/dev/null); rc=$?
set -e
expect_eq "$rc" 1 "exporting over the open image is refused"
expect_eq "$(md5sum <images/disk.img)" "$before" "the image is unchanged"
ln -s disk.img images/ALIAS.IMG
data_file ALIAS.IMG 200
"$cli" put images/disk.img ALIAS.IMG >/dev/null
set +e
(cd images && "$cli" --yes get disk.img ALIAS.IMG 2>/dev/null); rc=$?
set -e
expect_eq "$rc" 1 "exporting over a link to the open image is refused"
[ -L images/ALIAS.IMG ] || fail "the link stays"
echo "cli options: all checks passed"
