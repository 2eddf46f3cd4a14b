#!/usr/bin/env bash
# Names whose characters carry attribute bits (bit 7 of f1-f4, as cpmchattr sets them): morvane-cli
# lists and names them without the bits, and ren, put and chattr --to-user act on the file itself, so
# fsck.cpm never finds a second entry of the name afterwards. A renamed entry keeps its bits.
set -euo pipefail
cli="$(realpath "$1")"
source "$(dirname "$(realpath "$0")")/cpmtools_env.bash"

readonly kDirectory=6656  # two boot tracks of 26 x 128 bytes
# name_bytes IMAGE ENTRY: the entry's bytes 1-11 in hex.
name_bytes() { od -A n -t x1 -j $((kDirectory + 32 * $2 + 1)) -N 11 "$1" | tr -d ' \n'; }
# flagged IMAGE: FOO.TXT in users 0 and 1, OTHER.TXT in user 1; user 1's FOO.TXT has f1-f4 set.
flagged() {
    new_image sssd0 "$1"
    cpmcp -f sssd0 "$1" FOO.TXT 0: && cpmcp -f sssd0 "$1" FOO.TXT OTHER.TXT 1:
    cpmchattr -f sssd0 "$1" 1234 1:foo.txt || fail "cpmchattr"
    expect_eq "$(name_bytes "$1" 1)" c6cfcfa020202020545854 "f1-f4 set in entry 1"
}
# one_entry_each IMAGE WHEN: fsck.cpm finds no name twice.
one_entry_each() {
    local out
    out=$(fsck.cpm -n -f sssd0 "$1" 2>&1) || true
    ! grep -qi duplicate <<<"$out" || fail "$2: $out"
    fsck_clean sssd0 "$1" "$2"
}

data_file FOO.TXT 300; data_file OTHER.TXT 200
flagged a.img

run ls a.img
expect_eq "$(listed_files <<<"$out")" "$(printf '%s\n' '0:FOO.TXT 3' '1:FOO.TXT 3' '1:OTHER.TXT 2')" "listed without the bits"
mkdir out
"$cli" --folder out get a.img foo.txt --user 1 || fail "get names the flagged file"
cmp -s <(head -c 300 out/FOO.TXT) FOO.TXT || fail "the flagged file's contents"

# ren onto the flagged name is refused; ren of the flagged file keeps its bits.
run ren a.img OTHER.TXT FOO.TXT --user 1
expect_eq "$rc" 1 "ren onto the flagged name"
one_entry_each a.img "after the refused ren"
"$cli" ren a.img FOO.TXT BAR.TXT --user 1 || fail "ren of the flagged file"
expect_eq "$(name_bytes a.img 1)" c2c1d2a020202020545854 "BAR with the bits of f1-f4"
one_entry_each a.img "after ren"

# chattr --to-user into the area that holds the flagged name is refused.
"$cli" ren a.img BAR.TXT FOO.TXT --user 1 || fail "ren back"
run chattr a.img FOO.TXT --user 0 --to-user 1
expect_eq "$rc" 1 "chattr --to-user onto the flagged name"
one_entry_each a.img "after the refused chattr"
"$cli" chattr a.img FOO.TXT --user 1 +r || fail "chattr of the flagged file"
expect_eq "$(name_bytes a.img 1)" c6cfcfa020202020d45854 "read-only added, f1-f4 kept"

# put over the flagged name replaces that file.
data_file FOO.TXT 900
"$cli" --yes put a.img FOO.TXT --user 1 || fail "put over the flagged file"
one_entry_each a.img "after put"
cpmcp -f sssd0 a.img 1:FOO.TXT back.txt && cmp -s <(head -c 900 back.txt) FOO.TXT || fail "1:FOO.TXT is the new one"
expect_eq "$(cpmls -f sssd0 a.img | grep -c '^foo.txt$')" 2 "FOO.TXT once in each of users 0 and 1"

echo "attribute bits in names: ok"
