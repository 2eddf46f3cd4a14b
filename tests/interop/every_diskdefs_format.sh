#!/usr/bin/env bash
# Every format of the system's diskdefs that cpmtools can make and fill, given to morvane-cli with no
# help: ls lists what cpmls lists; then either get and put work with no option, or, where Morvane
# cannot tell the format from another, they are refused naming the candidates and --format, change
# nothing, and work with --format NAME. Above all: no put that exits 0 may damage the disk (every
# older file reads back unchanged through cpmcp, fsck.cpm -n finds nothing it did not find before).
#
# Prints a table of every format's outcome at the end and exits 1 when any format fails.
# MORVANE_FORMATS_REPORT=FILE also writes the table to FILE; MORVANE_FORMATS="NAME ..." measures
# only those formats; MORVANE_FORMATS_JOBS=N measures N formats at a time (default 2);
# MORVANE_FORMATS_PART=K/N measures the K-th of N parts (every N-th format from the K-th), so the test
# command can run the parts side by side.
set -uo pipefail
export LC_ALL=C
cli="$(realpath "$1")"
report=${MORVANE_FORMATS_REPORT:+$(realpath -m "$MORVANE_FORMATS_REPORT")}
CPMTOOLS_SYSTEM_FORMATS=1
source "$(dirname "$(realpath "$0")")/cpmtools_env.bash"
# Remembered format choices and the user's own formats stay inside this run.
export XDG_CONFIG_HOME="$CPM_TMP/config"

diskdefs=/etc/cpmtools/diskdefs
[ -r "$diskdefs" ] || { echo "no $diskdefs: nothing to measure"; exit 77; }

# cpmtools reaches every image through libdsk, and a format naming `libdsk:format` gets that libdsk
# geometry; so does Morvane (cpm86-144feat's ibm1440 comes back in on side 1). For pcw, cf2dd, cpcsys,
# cpcdata, ibmpc-514ss, ibmpc-514ds, ampro400d and ampdsdd80 it lays out every byte as a plain file of
# the tracks would. myz80's does not describe its own definition, so it is no oracle there.
declare -A known_exception=(
    [myz80]="its libdsk geometry (pcw720) has 512-byte sectors where the format has 1,024: cpmtools cannot read back what it wrote"
    [td143ssdd8]="1 KB blocks with more than 256 blocks: no extent mask fits, so Morvane does not use the definition (cpmtools itself aborts once such a disk holds a 20 KB file)"
)

# The files cpmcp writes, "user:NAME:bytes", and the one morvane-cli puts. Lines numbered throughout
# the file make every 128-byte record unlike every other, so a record read from the wrong place shows.
older_files=(0:A.TXT:300 0:B.BIN:1000 3:C.DAT:5000 5:D.COM:128)
new_file=NEW.BIN
new_bytes=700
# seq's own status is left out: head may close the pipe before seq has written its last line (SIGPIPE).
numbered_file() { { seq -f "$1 line %05g of the diskdefs interoperability data" 1 "$(($2 / 40 + 1))" || true; } | head -c "$2" >"$1"; }
mkdir src
for held in "${older_files[@]}"; do
    IFS=: read -r user name bytes <<<"$held"
    (cd src && numbered_file "$name" "$bytes")
done
numbered_file "$new_file" "$new_bytes"

# Every definition as "NAME SECLEN TRACKS SECTRK OFFSET COMMENTED", the first of a name only. OFFSET
# is in bytes (a number, or with K, M, T tracks or S sectors); COMMENTED is 1 when text follows the
# name, which makes cpmtools reject the entry.
definitions() {
    awk '
        function flush() { if (name != "" && !(name in seen)) print name, seclen, tracks, sectrk, offset, commented; seen[name] }
        /^diskdef[ \t]/ { flush(); name = $2; commented = (NF > 2); seclen = tracks = sectrk = offset = 0; next }
        { sub(/[#;].*/, "") }
        $1 == "seclen" { seclen = $2 + 0 }
        $1 == "tracks" { tracks = $2 + 0 }
        $1 == "sectrk" { sectrk = $2 + 0 }
        $1 == "offset" {
            n = $2 + 0; unit = toupper(substr($2, length(n "") + 1, 1))
            offset = n * (unit == "K" ? 1024 : unit == "M" ? 1048576 : unit == "T" ? sectrk * seclen : unit == "S" ? seclen : 1)
        }
        $1 == "end" { flush(); name = "" }
        END { flush() }' "$diskdefs"
}

# findings FORMAT IMAGE: what fsck.cpm -n reports, without its phase headings and totals, sorted.
findings() { fsck.cpm -n -f "$1" "$2" 2>&1 | grep -v -e '^Phase [0-9]' -e ': [0-9]*/[0-9]* files (' | sort -u; }

# same_or_whole_records ORIGINAL COPY: the copy is the original, or, where the format keeps no byte
# count of the last record, the original padded to whole records.
same_or_whole_records() {
    local want got
    want=$(stat -c %s "$1") && got=$(stat -c %s "$2" 2>/dev/null) || return 1
    if [ "$got" -eq "$want" ]; then cmp -s "$1" "$2"; else
        [ "$got" -eq $(((want + 127) / 128 * 128)) ] && cmp -s "$1" "$2" -n "$want"
    fi
}

# run_watched ARGS...: morvane-cli with no terminal; sets rc, out, err (err's first line in err1). Not
# the shared run: a sanitizer report counts as a crash, whatever the exit code; so does a hang.
run_watched() {
    out=$(timeout 120 "$cli" "$@" </dev/null 2>err.txt)
    rc=$?
    err=$(<err.txt)
    # Quoted paths shortened to their names, so that alike messages read alike in the table.
    err1=$(head -n1 <<<"$err" | sed -E "s|'[^' ]*/([^/' ]+)'|'\\1'|g")
    if [ "$rc" -ge 124 ] || grep -q -e 'Sanitizer' -e 'runtime error:' <<<"$err"; then
        rc=crash
        err1="crashed or hung: $(grep -m1 -e 'ERROR' -e 'runtime error' <<<"$err")"
    fi
}

# A refusal that asks for the format: exit 1, naming --format and (among the candidates) the format.
asks_for_format() { [ "$rc" = 1 ] && grep -qF -- '--format' <<<"$err" && grep -qwF -- "$fmt" <<<"$err"; }
# why_failed: what is wrong with a command that did not ask for the format as it should.
why_failed() {
    if [ "$rc" = 1 ] && grep -qF -- '--format' <<<"$err"; then
        echo "asks for --format without naming $fmt among the candidates: $err1"
    else
        echo "exits $rc: $err1"
    fi
}

# Each check below adds its faults to `faults` as WHAT and what went wrong; the put checks add
# damage to `damage` too. joined prints them on one line, the WHATs of one message together.
fault() { faults+=("$1"$'\x1f'"${2:-}"); }
joined() {
    printf '%s\n' "$@" | awk -F '\x1f' '
        !($2 in whats) { order[++n] = $2; whats[$2] = $1; last[$2] = $1; next }
        { split(last[$2], a, " "); split($1, b, " ")
          whats[$2] = whats[$2] ", " (a[1] == b[1] ? substr($1, length(b[1]) + 2) : $1); last[$2] = $1 }
        END { for (i = 1; i <= n; i++) printf "%s%s%s", (i > 1 ? "; " : ""), whats[order[i]], (order[i] == "" ? "" : ": " order[i]) }'
}

# check_listing OPTION...: ls lists what cpmls lists.
check_listing() {
    local rows
    run_watched "$@" ls disk.img
    if [ "$rc" != 0 ]; then fault ls "exits $rc: $err1"; return; fi
    rows=$(listed_files <<<"$out")
    [ "$rows" == "$expected" ] && return
    if [ -z "$rows" ]; then fault "ls lists no files"; return; fi
    echo "  ls${*:+ $*}: $(tr '\n' ';' <<<"$rows")" >>log
    fault "ls lists $(comm -12 <(echo "$rows") <(echo "$expected") | wc -l) of cpmls' ${#older_files[@]} files and $(comm -23 <(echo "$rows") <(echo "$expected") | wc -l) other rows"
}

# check_gets OPTION...: sets gets to done (every file equals cpmcp's copy), refused (every get asks
# for the format and writes nothing) or mixed, and refused_gets to how many asked; the image never
# changes.
check_gets() {
    local held user name done=0 refused=0 sum
    refused_gets=0
    sum=$(md5sum <disk.img)
    rm -rf got && mkdir got
    for held in "${older_files[@]}"; do
        IFS=: read -r user name _ <<<"$held"
        run_watched "$@" --folder got get disk.img "$name" --user "$user"
        if [ "$rc" = 0 ]; then
            if cmp -s "got/$name" "ref/$name"; then
                done=$((done + 1))
            else
                fault "get $name" "differs from cpmcp's copy"
            fi
        elif asks_for_format; then
            refused=$((refused + 1))
            [ ! -e "got/$name" ] || fault "get $name" "refused, but writes a host file"
        else
            fault "get $name" "$(why_failed | sed -e "s/$name/NAME/g" -e "s/user area $user/user area N/g")"
        fi
    done
    [ "$(md5sum <disk.img)" == "$sum" ] || fault get "changes the image"
    refused_gets=$refused
    if [ "$done" -eq "${#older_files[@]}" ]; then gets=done
    elif [ "$refused" -eq "${#older_files[@]}" ]; then gets=refused
    else gets=mixed; fi
}

# check_put OPTION...: sets put to accepted, refused (asks for the format, image unchanged) or failed.
# An accepted put damages the disk unless every older file reads as cpmcp read it before, fsck.cpm
# finds nothing new, and cpmcp reads the new file back: a file cpmtools cannot find or read was
# written where the format keeps something else (its boot area, other files' blocks).
check_put() {
    local held user name sum lost=() new wrong=()
    sum=$(md5sum <disk.img)
    run_watched "$@" put disk.img "$new_file"
    if [ "$rc" != 0 ]; then
        if asks_for_format; then put=refused; else put=failed; fault put "$(why_failed)"; fi
        [ "$(md5sum <disk.img)" == "$sum" ] || fault put "refused, but changes the image"
        return
    fi
    put=accepted
    rm -rf after && mkdir after
    for held in "${older_files[@]}"; do
        IFS=: read -r user name _ <<<"$held"
        cpmcp -f "$fmt" disk.img "$user:$name" "after/$name" 2>/dev/null && cmp -s "after/$name" "ref/$name" ||
            lost+=("$user:$name")
    done
    new=$(comm -13 <(echo "$before") <(findings "$fmt" disk.img) | head -n1)
    [ ${#lost[@]} -eq 0 ] || wrong+=("${lost[*]} changed or lost")
    [ -z "$new" ] || wrong+=("new fsck finding: $new")
    if ! grep -qx "0:$new_file [0-9]*" <(cpmls_files "$fmt" disk.img); then
        wrong+=("cpmls does not list $new_file")
    elif ! { cpmcp -f "$fmt" disk.img "0:$new_file" after/new 2>/dev/null && same_or_whole_records "$new_file" after/new; }; then
        wrong+=("cpmcp reads $new_file back wrong")
    fi
    if [ ${#wrong[@]} -gt 0 ]; then
        wrong=("$(printf '%s, ' "${wrong[@]}" | sed 's/, $//')")
        damage+=("put ${*:-with no option}: $wrong")
        fault put "exits 0 and DAMAGES the disk ($wrong)"
    fi
}

# measure FORMAT BYTES, in an empty folder of its own: writes "FORMAT<TAB>OUTCOME" to row, what
# helps to read a failure to log, and every accepted write that damaged the disk to damaged.
measure() {
    fmt=$1
    local bytes=$2 held user u name msg faults=() damage=() gets refused_gets put expected before
    : >log
    if ! msg=$(blank_image disk.img "$bytes" && mkfs.cpm -f "$fmt" disk.img 2>&1); then
        printf '%s\tskipped: mkfs.cpm cannot make it (%s)\n' "$fmt" "$(grep -m1 . <<<"$msg")" >row
        return
    fi
    for user in 0 3 5; do
        local hosts=()
        for held in "${older_files[@]}"; do
            IFS=: read -r u name _ <<<"$held"
            [ "$u" != "$user" ] || hosts+=("$CPM_TMP/src/$name")
        done
        if ! msg=$(cpmcp -f "$fmt" disk.img "${hosts[@]}" "$user:" 2>&1); then
            printf '%s\tskipped: cpmcp cannot fill it (%s)\n' "$fmt" "$(grep -m1 . <<<"$msg")" >row
            return
        fi
    done
    cp "$CPM_TMP/$new_file" .
    # cpmcp's own copies are the reference; a format it cannot read back is no oracle.
    mkdir ref
    for held in "${older_files[@]}"; do
        IFS=: read -r user name _ <<<"$held"
        cpmcp -f "$fmt" disk.img "$user:$name" "ref/$name" 2>/dev/null && same_or_whole_records "$CPM_TMP/src/$name" "ref/$name" ||
            fault "cpmcp $name" "cpmtools cannot read back what it wrote: list the format as an exception"
    done
    if [ ${#faults[@]} -gt 0 ]; then
        printf '%s\tFAILS: %s\n' "$fmt" "$(joined "${faults[@]}")" >row
        return
    fi
    expected=$(cpmls_files "$fmt" disk.img)
    before=$(findings "$fmt" disk.img)
    [ -z "$before" ] || echo "  fsck.cpm -n before: $(tr '\n' ';' <<<"$before")" >>log
    cp disk.img pristine.img

    check_listing
    check_gets
    check_put
    echo "  no option: gets $gets, put $put" >>log
    if [ ${#faults[@]} -eq 0 ] && [ "$gets" == done ] && [ "$put" == accepted ]; then
        printf '%s\tworks without option\n' "$fmt" >row
    elif [ ${#faults[@]} -eq 0 ] && [ "$gets" == refused ] && [ "$put" == refused ]; then
        check_format_named
        if [ ${#faults[@]} -eq 0 ]; then
            printf '%s\trefused without option, works with --format\n' "$fmt" >row
        else
            printf '%s\tFAILS: refused without option; with --format %s: %s\n' "$fmt" "$fmt" "$(joined "${faults[@]}")" >row
        fi
    else
        cp pristine.img disk.img
        local without
        without=$(joined "${faults[@]}")
        [ -n "$without" ] || without="gets $gets, put $put"
        faults=()
        check_format_named
        printf '%s\tFAILS: %s; with --format %s: %s\n' "$fmt" "$without" "$fmt" \
            "$([ ${#faults[@]} -eq 0 ] && echo works || joined "${faults[@]}")" >row
    fi
    [ ${#damage[@]} -eq 0 ] || printf '%s\n' "${damage[@]}" >damaged
}

# check_format_named: ls, every get and the put work with the program-wide --format NAME.
check_format_named() {
    run_watched --format "$fmt" ls disk.img
    if [ "$rc" == 2 ]; then fault ls "exits 2: $err1"; return; fi
    check_listing --format "$fmt"
    check_gets --format "$fmt"
    [ "$refused_gets" -eq 0 ] || fault get "asks for the format though it is named"
    check_put --format "$fmt"
    [ "$put" == accepted ] || [ "$put" == failed ] || fault put "asks for the format though it is named"
}

# One folder per format, numbered (an image path holding the format's name would let any message
# seem to name it); N formats at a time.
mkdir work
n=0 running=0
at_once=${MORVANE_FORMATS_JOBS:-2}
part=${MORVANE_FORMATS_PART:-1/1}
part_k=${part%/*} part_n=${part#*/}
while read -r fmt seclen tracks sectrk offset commented; do
    [ -z "${MORVANE_FORMATS:-}" ] || [[ " $MORVANE_FORMATS " == *" $fmt "* ]] || continue
    n=$((n + 1))
    [ $(((n - 1) % part_n + 1)) -eq "$part_k" ] || continue
    dir=work/$(printf %03d "$n")
    mkdir "$dir"
    echo "$fmt" >"$dir/format"
    if [ "$commented" == 1 ]; then
        printf '%s\tskipped: cpmtools rejects an entry with a comment after "diskdef NAME"\n' "$fmt" >"$dir/row"
    elif [ -n "${known_exception[$fmt]:-}" ]; then
        printf '%s\texception: %s\n' "$fmt" "${known_exception[$fmt]}" >"$dir/row"
    else
        if [ "$running" -ge "$at_once" ]; then wait -n; running=$((running - 1)); fi
        (cd "$dir" && measure "$fmt" $((offset + seclen * tracks * sectrk)); rm -f disk.img pristine.img) &
        running=$((running + 1))
    fi
done < <(definitions)
wait
for dir in work/*; do
    [ -s "$dir/row" ] || printf '%s\tFAILS: the measurement broke off\n' "$(cat "$dir/format")" >"$dir/row"
done

table=$(cat work/*/row)
for dir in work/*; do
    [ -s "$dir/log" ] && grep -q $'\tFAILS' "$dir/row" || continue
    echo "$(cut -f1 "$dir/row"):"
    cat "$dir/log"
done
damaged=$(for dir in work/*; do [ -s "$dir/damaged" ] && sed "s/^/$(cut -f1 "$dir/row"): /" "$dir/damaged"; done)
summary=$(printf '%s\n' "$table" | cut -f2 | sed -E 's/^(FAILS|skipped|exception).*/\1/' | sort | uniq -c)
{
    echo "format / outcome"
    awk -F'\t' '{ printf "%-24s %s\n", $1, $2 }' <<<"$table"
    echo
    echo "$summary"
    if [ -n "$damaged" ]; then
        echo "accepted writes that damaged the disk: $(wc -l <<<"$damaged")"
        echo "$damaged"
    else
        echo "accepted writes that damaged the disk: none"
    fi
} | tee ${report:+"$report"}

grep -q $'\tFAILS' <<<"$table" && exit 1
[ -z "$damaged" ] || exit 1
echo "every diskdefs format: ok"
