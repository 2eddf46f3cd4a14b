#!/usr/bin/env bash
# What users do with a file inside the image, against cpmtools: ren, chattr (cpmchattr writes the same
# bytes), cat, text mode (cpmcp -t writes and reads the same files), and patterns for get, rm and put.
set -euo pipefail
cli="$(realpath "$1")"
source "$(dirname "$(realpath "$0")")/cpmtools_env.bash"

# names FORMAT IMAGE: cpmls's "user:name" of every file, one line, sorted.
names() { cpmls -f "$1" "$2" | awk '/^[0-9]+:$/ { u = $1; next } NF { print u $1 }' | sort | tr '\n' ' '; }

new_image sssd0 disk.img
mkdir u0 u1 got
data_file u0/STAT.COM 3000; data_file u0/PIP.COM 1500; data_file u0/NOTES.TXT 700; data_file u1/NOTES.TXT 900
for f in STAT.COM PIP.COM NOTES.TXT; do cpmcp -f sssd0 disk.img "u0/$f" 0:; done
cpmcp -f sssd0 disk.img u1/NOTES.TXT 1:
expect_eq "$(names sssd0 disk.img)" "0:notes.txt 0:pip.com 0:stat.com 1:notes.txt " "the files put by cpmcp"

# ren: every extent renamed (STAT.COM has several), contents whole; refusals write nothing.
"$cli" ren disk.img stat.com sys.com || fail "ren stat.com sys.com"
expect_eq "$(names sssd0 disk.img)" "0:notes.txt 0:pip.com 0:sys.com 1:notes.txt " "renamed"
cpmcp -f sssd0 disk.img 0:sys.com got/sys && cmp -s got/sys u0/STAT.COM || fail "the renamed file's contents"
fsck_clean sssd0 disk.img "after ren"
cp disk.img before.img
run ren disk.img sys.com pip.com
refused_cleanly "ren onto a name in the user area" "PIP.COM" "already exists in user area 0"
run ren disk.img sys.com LONGNAME1.COM
expect_eq "$rc" 1 "ren to a name longer than 8"
grep -qF "Filename must be 8.3 format" <<<"$err" || fail "ren to a long name: $err"
run ren disk.img notes.txt other.txt
expect_eq "$rc" 1 "ren of a name in two user areas needs --user"
cmp -s disk.img before.img || fail "a refused ren writes nothing"
"$cli" ren disk.img notes.txt notes.doc --user 1 || fail "ren --user 1"
expect_eq "$(names sssd0 disk.img)" "0:notes.txt 0:pip.com 0:sys.com 1:notes.doc " "ren in user 1 only"

# chattr: the same bytes as cpmchattr; --to-user moves the file, refused where the name stands.
cp disk.img theirs.img
"$cli" chattr disk.img pip.com +r +s || fail "chattr +r +s"
cpmchattr -f sssd0 theirs.img rs 0:pip.com
cmp disk.img theirs.img || fail "chattr +r +s writes what cpmchattr rs writes"
"$cli" chattr disk.img pip.com -r -s +a || fail "chattr -r -s +a"
cpmchattr -f sssd0 theirs.img N 0:pip.com && cpmchattr -f sssd0 theirs.img a 0:pip.com
cmp disk.img theirs.img || fail "chattr -r -s +a writes what cpmchattr N then a writes"
"$cli" chattr disk.img notes.txt --to-user 1 || fail "chattr --to-user 1"
expect_eq "$(names sssd0 disk.img)" "0:pip.com 0:sys.com 1:notes.doc 1:notes.txt " "moved to user 1"
cpmcp -f sssd0 disk.img 1:notes.txt got/n1 && cmp -s got/n1 u0/NOTES.TXT || fail "the moved file's contents"
cp disk.img before.img
run chattr disk.img notes.txt --user 1 --to-user 1
expect_eq "$rc" 0 "a move to its own user area changes nothing"
"$cli" put disk.img u0/PIP.COM --user 1 || fail "put PIP.COM into user 1"
cp disk.img before.img
run chattr disk.img pip.com --user 0 --to-user 1
refused_cleanly "chattr --to-user where the name stands" "PIP.COM" "already exists in user area 1"
cmp -s disk.img before.img || fail "a refused chattr writes nothing"
fsck_clean sssd0 disk.img "after chattr"

# cat: the file's exact bytes on standard output, as cpmcp copies them out.
"$cli" cat disk.img sys.com >got/cat.out || fail "cat"
cmp got/cat.out u0/STAT.COM || fail "cat gives the file's bytes"
run cat disk.img gone.com
expect_eq "$rc" 1 "cat of a missing file"

# Text mode: put --text writes what cpmcp -t writes (LF to CR LF, a ^Z counted by byte 13), including a
# file ending without a newline and an empty file; get --text reads back what cpmcp -t reads.
printf 'one\ntwo\n' >lines.txt; printf 'a\nno end' >noend.txt; : >empty.txt; printf 'cr\r\nlf\n' >crlf.txt
new_image sssd0 ours.img; new_image sssd0 cpmt.img
for f in lines.txt noend.txt empty.txt crlf.txt; do
    "$cli" put --text ours.img "$f" || fail "put --text $f"
    cpmcp -f sssd0 -t cpmt.img "$f" "0:$f"
    cpmcp -f sssd0 ours.img "0:$f" got/ours.bin && cpmcp -f sssd0 cpmt.img "0:$f" got/cpmt.bin
    cmp got/ours.bin got/cpmt.bin || fail "put --text $f: the bytes cpmcp -t writes"
    "$cli" --folder got --yes get --text cpmt.img "$f" || fail "get --text $f"
    cpmcp -f sssd0 -t cpmt.img "0:$f" got/cpmt.txt
    cmp "got/${f^^}" got/cpmt.txt || fail "get --text $f: what cpmcp -t reads"
done
expect_eq "$(cpmls -f sssd0 -l ours.img | awk '{ print $NF, $2 }' | sort | tr '\n' ' ')" \
    "$(cpmls -f sssd0 -l cpmt.img | awk '{ print $NF, $2 }' | sort | tr '\n' ' ')" "exact sizes as cpmcp -t"

# Patterns: matched in every user area without --user (as cpmcp and cpmrm do), one line per file.
mkdir pat
run --folder pat get disk.img '*.COM' 'S*.*' --user 0
expect_eq "$rc" 0 "get of patterns in user 0"
expect_eq "$out" $'copied 0:SYS.COM\ncopied 0:PIP.COM' "each file on its own line, once"
cmp pat/SYS.COM u0/STAT.COM && cmp pat/PIP.COM u0/PIP.COM || fail "the files got by pattern"
run --yes --folder pat get disk.img '*.BAK' 'P?P.COM' --user 1
expect_eq "$rc" 1 "a pattern that finds nothing fails the verb"
expect_eq "$out" "copied 1:PIP.COM" "the other file still goes"
grep -qF "no file matches '*.BAK'" <<<"$err" || fail "the pattern that found nothing is named: $err"
cp disk.img theirs.img
run --yes rm disk.img 'P*.COM'
expect_eq "$out" $'deleted 0:PIP.COM\ndeleted 1:PIP.COM' "rm by pattern in every user area"
cpmrm -f sssd0 theirs.img 'p*.com'
expect_eq "$(names sssd0 disk.img)" "$(names sssd0 theirs.img)" "rm deletes what cpmrm deletes"
run --no rm disk.img '*.*' --user 1
expect_eq "$rc" 1 "rm answered No"
grep -q '^not deleted 1:NOTES.DOC$' <<<"$out" || fail "a declined file is reported: $out"
run put disk.img u0/PIP.COM missing.txt u1/NOTES.TXT --user 2
expect_eq "$rc" 1 "put of a missing host file fails the verb"
expect_eq "$out" $'copied u0/PIP.COM\nnot copied missing.txt\ncopied u1/NOTES.TXT' "put reports each file"
expect_eq "$(names sssd0 disk.img | tr ' ' '\n' | grep '^2:' | tr '\n' ' ')" "2:notes.txt 2:pip.com " "put into user 2"
fsck_clean sssd0 disk.img "after the patterns"
echo "file operations: ok"
