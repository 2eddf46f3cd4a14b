#!/usr/bin/env bash
# The same name in several user areas is several files: cpmcp writes XREF.COM into users 0, 1 and 3
# with different contents, and morvane-cli lists, gets, deletes and replaces each on its own.
set -euo pipefail
cli="$(realpath "$1")"
source "$(dirname "$(realpath "$0")")/cpmtools_env.bash"

# users_of FORMAT IMAGE NAME: the user areas cpmls finds NAME in, one line.
users_of() { cpmls -f "$1" "$2" | awk -v n="$3" '/^[0-9]+:$/ { u = $1 } $0 == n { printf "%s", u }'; }

mkdir out
new_image dshd hd.img
mkdir u0 u1 u3
data_file u0/XREF.COM 3000; data_file u1/XREF.COM 9000; data_file u3/XREF.COM 500
data_file C.SUB 200
cp C.SUB old.sub
cpmcp -f dshd hd.img u0/XREF.COM 0: && cpmcp -f dshd hd.img u1/XREF.COM 1: && cpmcp -f dshd hd.img u3/XREF.COM 3:
cpmcp -f dshd hd.img C.SUB 1: && cpmcp -f dshd hd.img C.SUB 3:

run ls hd.img
expect_eq "$(grep -c '^XREF.COM ' <<<"$out")" 3 "one row per user area"
grep -q '^XREF.COM       71    (    9,088)  #1  ---$' <<<"$out" || fail "user 1's row: $out"
grep -q '^Total Files =5  ' <<<"$out" || fail "five files: $out"

# A name in several user areas needs --user; in one area it needs none.
run --folder out get hd.img XREF.COM
expect_eq "$rc" 1 "get of a name in three user areas is refused"
expect_eq "$err" "morvane-cli: 'XREF.COM' is in user areas 0, 1 and 3 of '$PWD/hd.img': choose one with --user N" \
    "the refusal names the areas"
[ ! -e out/XREF.COM ] || fail "nothing is written when the name is ambiguous"
for user in 0 1 3; do
    "$cli" --yes --folder out get hd.img XREF.COM --user "$user" || fail "get --user $user"
    cmp -s <(head -c "$(stat -c %s "u$user/XREF.COM")" out/XREF.COM) "u$user/XREF.COM" || fail "user $user's contents"
done
run get hd.img XREF.COM --user 2
expect_eq "$err" "morvane-cli: no file 'XREF.COM' in user area 2 of '$PWD/hd.img'" "no file in user area 2"

# A pattern whose files land on one host file: the lowest user area's is copied (cpmcp put user 5's
# first, so it comes first in the directory), the next is refused naming it, and --yes never lets it
# replace the file this run wrote. A host file there before the run is the overwrite question's.
new_image dshd foo.img
mkdir u5 same
data_file u0/FOO.TXT 1000; data_file u5/FOO.TXT 5000
cpmcp -f dshd foo.img u5/FOO.TXT 5: && cpmcp -f dshd foo.img u0/FOO.TXT 0:
run --yes --folder same get foo.img '*.TXT'
expect_eq "$rc" 1 "two files onto one host file"
expect_eq "$out" "copied 0:FOO.TXT
not copied 5:FOO.TXT: 0:FOO.TXT was copied to that host name; use --user" "the report of each file"
cmp -s <(head -c 1000 same/FOO.TXT) u0/FOO.TXT && [ "$(stat -c %s same/FOO.TXT)" -lt 5000 ] ||
    fail "user 0's FOO.TXT is the host file"
run --yes --folder same get foo.img '*.TXT' --user 5
expect_eq "$rc/$out" "0/copied 5:FOO.TXT" "--user 5 replaces the file of an earlier run"
cmp -s <(head -c 5000 same/FOO.TXT) u5/FOO.TXT || fail "user 5's FOO.TXT is the host file"

# rm takes one user area; the others stay whole for cpmtools.
run --yes rm hd.img xref.com
expect_eq "$rc" 1 "rm of a name in three user areas is refused"
"$cli" --yes rm hd.img XREF.COM --user 1 || fail "rm --user 1"
expect_eq "$(users_of dshd hd.img xref.com)" "0:3:" "users 0 and 3 keep XREF.COM"
cpmcp -f dshd hd.img 3:XREF.COM out/x3 && cmp -s out/x3 u3/XREF.COM || fail "user 3's XREF.COM is intact"

# Importing C.SUB into user 0, where it is not, asks nothing (--no would decline) and leaves users 1
# and 3 alone; importing into user 3 replaces that one only.
data_file C.SUB 700
"$cli" --no put hd.img C.SUB || fail "put C.SUB into user 0 asks nothing"
expect_eq "$(users_of dshd hd.img c.sub)" "0:1:3:" "C.SUB in users 0, 1 and 3"
if "$cli" --no put hd.img C.SUB --user 3 2>/dev/null; then fail "replacing in user 3 asks"; fi
"$cli" --yes put hd.img C.SUB --user 3 || fail "put --yes C.SUB --user 3"
cpmcp -f dshd hd.img 1:C.SUB out/c1 && cmp -s <(head -c 200 out/c1) old.sub || fail "user 1's C.SUB is the old one"
cpmcp -f dshd hd.img 3:C.SUB out/c3 && cmp -s <(head -c 700 out/c3) C.SUB || fail "user 3's C.SUB is the new one"
fsck.cpm -n -f dshd hd.img >/dev/null 2>&1 || fail "fsck.cpm after the changes"

echo "user areas: ok"
