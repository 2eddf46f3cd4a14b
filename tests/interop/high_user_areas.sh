#!/usr/bin/env bash
# A file in user area 20, as `cpmcp ... 20:` writes it, on a format of each os that reads user areas
# 16-31: os 2.2 (ibm-3740) and p2dos (4mb-hd) list it as a file, CP/M 3 (cpcdata) takes the entry for a
# password entry. Either way morvane-cli's check says what fsck.cpm -n says, and a put never takes the
# entry's blocks: cpmcp reads the user-20 file back whole afterwards.
set -euo pipefail
cli="$(realpath "$1")"
CPMTOOLS_SYSTEM_FORMATS=1
source "$(dirname "$(realpath "$0")")/cpmtools_env.bash"
export XDG_CONFIG_HOME="$CPM_TMP/config"

data_file F20.TXT 5000
data_file NEW.TXT 9000

# fsck_says FORMAT IMAGE: "clean", or "faulty" when fsck.cpm -n reports an error.
fsck_says() {
    local out
    if out=$(fsck.cpm -n -f "$1" "$2" 2>&1) && ! grep -qi error <<<"$out"; then echo clean; else echo faulty; fi
}
# check_says FORMAT IMAGE: the same of morvane-cli check.
check_says() { if "$cli" --format "$1" check "$2" >/dev/null 2>&1; then echo clean; else echo faulty; fi; }

# user_20_intact FORMAT IMAGE WHEN: cpmcp reads 20:F20.TXT back as it was written.
user_20_intact() {
    rm -f back.txt
    cpmcp -f "$1" "$2" 20:F20.TXT back.txt || fail "$1 ($3): cpmcp cannot read 20:F20.TXT"
    cmp -s <(head -c 5000 back.txt) F20.TXT || fail "$1 ($3): 20:F20.TXT is overwritten"
}

# FORMAT BYTES LISTED: LISTED is the row ls shows for the file, or "" where the entry is no file.
while read -r format bytes listed; do
    blank_image "$format.img" "$bytes"
    cpmcp -f "$format" "$format.img" F20.TXT 20: || fail "$format: cpmcp into user 20"
    cpmls -f "$format" "$format.img" | grep -qx '20:' || fail "$format: cpmls does not see user 20"

    run --format "$format" ls "$format.img"
    expect_eq "$rc" 0 "$format: ls exit code"
    if [ -n "$listed" ]; then
        expect_eq "$(listed_files <<<"$out")" "20:F20.TXT 40" "$format: ls lists the user-20 file"
    else
        expect_eq "$(head -1 <<<"$out")" "<No Files>" "$format: a password entry is no file"
    fi
    # The entry's blocks are in use: 5,000 bytes take 5 blocks of 1 KB or 3 of 2 KB.
    free_before=$(sed -n 's/.*Free Space = *//p' <<<"$out" | tr -d ,)

    expect_eq "$(check_says "$format" "$format.img")" "$(fsck_says "$format" "$format.img")" \
        "$format: check agrees with fsck.cpm -n"

    # A put into user 0, with the format named and without: the data lands in other blocks.
    "$cli" --format "$format" put "$format.img" NEW.TXT || fail "$format: put NEW.TXT"
    user_20_intact "$format" "$format.img" "put with --format"
    cpmcp -f "$format" "$format.img" 0:NEW.TXT new.txt && cmp -s <(head -c 9000 new.txt) NEW.TXT ||
        fail "$format: 0:NEW.TXT reads back"
    run --format "$format" ls "$format.img"
    [ "$(sed -n 's/.*Free Space = *//p' <<<"$out" | tr -d ,)" -lt "$free_before" ] || fail "$format: free space: $out"
    cp NEW.TXT AGAIN.TXT
    run --yes put "$format.img" AGAIN.TXT
    user_20_intact "$format" "$format.img" "put without --format (rc $rc: $err)"
done <<'FORMATS'
ibm-3740 256256 listed
4mb-hd 4194304 listed
cpcdata 184320
FORMATS

# On ibm-3740 fsck.cpm and check both report the user area; on 4mb-hd neither does.
expect_eq "$(check_says ibm-3740 ibm-3740.img)" faulty "ibm-3740: check reports user area 20"
run --format ibm-3740 check ibm-3740.img
grep -qF "20:F20.TXT: user area 20 is beyond the 0-15 that CP/M 2.2 reads" <<<"$out" || fail "check's line: $out"
expect_eq "$(check_says 4mb-hd 4mb-hd.img)" clean "4mb-hd: a user-20 file is sound on p2dos"

# --user and --to-user reach 31 where the format does, and no further.
"$cli" --format 4mb-hd put 4mb-hd.img NEW.TXT --user 31 || fail "put --user 31 on p2dos"
cpmcp -f 4mb-hd 4mb-hd.img 31:NEW.TXT u31.txt && cmp -s <(head -c 9000 u31.txt) NEW.TXT || fail "31:NEW.TXT reads back"
"$cli" --format 4mb-hd chattr 4mb-hd.img F20.TXT --user 20 --to-user 21 || fail "chattr --to-user 21"
cpmcp -f 4mb-hd 4mb-hd.img 21:F20.TXT u21.txt && cmp -s <(head -c 5000 u21.txt) F20.TXT || fail "21:F20.TXT reads back"
fsck_clean 4mb-hd 4mb-hd.img "after --user 31 and --to-user 21"
cp cpcdata.img before.img
run --format cpcdata put cpcdata.img NEW.TXT --user 20
expect_eq "$rc" 2 "put --user 20 on CP/M 3"
expect_eq "$err" "morvane-cli: This disk's user areas are 0-15: there is no user area 20" "the refusal"
cmp -s before.img cpcdata.img || fail "the refused put changed cpcdata.img"
run --format 4mb-hd put 4mb-hd.img NEW.TXT --user 32
expect_eq "$rc" 2 "put --user 32"

echo "high user areas: ok"
