#!/usr/bin/env bash
# Twins: FOO.TXT and foo.txt in one user area (programs that pass lower-case names write such files;
# here a name byte is patched, as no tool writes one). A name typed in any case that finds both:
# get and cat take the one whose bytes equal it; rm, ren, chattr and a put over the name refuse,
# naming both twins, unless --exact, which takes the one typed byte for byte and leaves the other
# entry exactly as it was.
set -euo pipefail
cli="$(realpath "$1")"
source "$(dirname "$(realpath "$0")")/cpmtools_env.bash"

readonly kDirectory=6656  # two boot tracks of 26 x 128 bytes
# entry_hex IMAGE ENTRY: the entry's 32 bytes in hex.
entry_hex() { od -A n -t x1 -j $((kDirectory + 32 * $2)) -N 32 "$1" | tr -d ' \n'; }
readonly kFree=e5

data_file UPPER 300; data_file LOWER 1500; data_file NEWDATA 2000
new_image sssd0 twins.img
cp UPPER FOO.TXT && cpmcp -f sssd0 twins.img FOO.TXT 0:
cp LOWER XYZ.TXT && cpmcp -f sssd0 twins.img XYZ.TXT 0:
# Entry 1 becomes foo.txt.
printf 'foo' | dd of=twins.img bs=1 seek=$((kDirectory + 33)) conv=notrunc status=none
printf 'txt' | dd of=twins.img bs=1 seek=$((kDirectory + 41)) conv=notrunc status=none
readonly upper_entry=$(entry_hex twins.img 0) lower_entry=$(entry_hex twins.img 1)

run ls twins.img
expect_eq "$(listed_files <<<"$out")" "$(printf '%s\n' '0:FOO.TXT 3' '0:foo.txt 12')" "two files listed"

# refused_naming_twins WHAT: exit 1, both twins named with their user area.
refused_naming_twins() {
    expect_eq "$rc" 1 "$1: exit code"
    grep -qF "0:FOO.TXT" <<<"$err" && grep -qF "0:foo.txt" <<<"$err" || fail "$1: the twins are not named: $err"
}

# get and cat take the twin typed byte for byte; a name that is neither is refused.
mkdir out
for name in FOO.TXT foo.txt; do
    want=UPPER; [ "$name" == foo.txt ] && want=LOWER
    rm -f out/*
    "$cli" --folder out get twins.img "$name" || fail "get $name"
    cmp -s <(head -c "$(stat -c %s "$want")" "out/$name") "$want" || fail "get $name: contents"
    run cat twins.img "$name"
    [[ "$out" == "$want morvane"* ]] || fail "cat $name: $out"
done
run --folder out get twins.img Foo.TXT
refused_naming_twins "get Foo.TXT"

# VERB ARGS... (after the image and the name), then what becomes of the upper twin's entry with
# --exact: the lower twin's entry is never touched.
while IFS='|' read -r verb args changed; do
    for name in FOO.TXT foo.txt; do
        cp twins.img t.img
        cp NEWDATA FOO.TXT
        if [ "$verb" == put ]; then run --yes put t.img FOO.TXT; else run --yes "$verb" t.img "$name" $args; fi
        refused_naming_twins "$verb $name"
        cmp -s t.img twins.img || fail "$verb $name: the refusal changed the image"
        [ "$verb" != put ] || break  # a put's name is always the upper-case one
    done
    for name in FOO.TXT foo.txt; do
        [ "$verb" == put ] && [ "$name" == foo.txt ] && continue
        cp twins.img t.img
        cp NEWDATA FOO.TXT
        if [ "$verb" == put ]; then run --yes put t.img FOO.TXT --exact; else run --yes "$verb" t.img "$name" $args --exact; fi
        expect_eq "$rc" 0 "$verb $name --exact: $err"
        taken=0 kept=1; [ "$name" == foo.txt ] && taken=1 kept=0
        expect_eq "$(entry_hex t.img $kept)" "$([ $kept == 0 ] && echo "$upper_entry" || echo "$lower_entry")" \
            "$verb $name --exact leaves its twin alone"
        case "$changed" in
            free) expect_eq "$(entry_hex t.img $taken | cut -c1-2)" "$kFree" "$verb $name --exact frees it" ;;
            user2) expect_eq "$(entry_hex t.img $taken | cut -c1-2)" 02 "$verb $name --exact moves it" ;;
            bar) expect_eq "$(entry_hex t.img $taken | cut -c3-24)" 4241522020202020545854 "$verb $name --exact renames it" ;;
            new)
                # cpmcp's 0:FOO.TXT would find both twins.
                rm -f out/*
                "$cli" --folder out get t.img FOO.TXT && cmp -s out/FOO.TXT NEWDATA ||
                    fail "put --exact: the upper twin is the new file"
                ;;
        esac
    done
done <<'VERBS'
rm||free
ren|BAR.TXT|bar
chattr|--to-user 2|user2
put||new
VERBS

# One file alone is found in any case: no twin, no --exact needed.
cp twins.img one.img
"$cli" --yes rm one.img FOO.TXT --exact || fail "rm FOO.TXT --exact"
"$cli" --yes rm one.img FOO.TXT || fail "rm FOO.TXT finds foo.txt alone"
expect_eq "$(entry_hex one.img 1 | cut -c1-2)" "$kFree" "foo.txt deleted"

echo "case twins: ok"
