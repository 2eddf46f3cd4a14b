#!/usr/bin/env bash
# An import and a delete killed (SIGKILL) at many moments: every file that was there before reads
# back unchanged with cpmcp, and fsck.cpm finds no block claimed twice. The delays spread over the
# time one whole run takes on this machine.
set -euo pipefail
cli="$(realpath "$1")"
source "$(dirname "$(realpath "$0")")/cpmtools_env.bash"

# intact IMAGE WHEN: every earlier file reads back as it was put.
intact() {
    local name
    rm -rf back && mkdir back
    for name in "${earlier[@]}"; do
        cpmcp -f dshd "$1" "0:${name,,}" "back/$name" || fail "$name is missing ($2)"
        cmp -s <(head -c "$(stat -c %s "$name")" "back/$name") "$name" || fail "$name changed ($2)"
    done
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }

new_image dshd base.img
earlier=(FIRST.TXT SECOND.COM THIRD.DAT)
data_file FIRST.TXT 3000
data_file SECOND.COM 20000
data_file THIRD.DAT 70000
for name in "${earlier[@]}"; do "$cli" put base.img "$name"; done
data_file LARGE.DAT 900000

# killed_runs WHAT ARGS...: runs the CLI on a fresh copy of base.img, killed after delays spread
# over the time a whole run takes; checks the image after each.
killed_runs() {
    local what=$1 start took i delay pid rc killed=0
    shift
    cp base.img work.img
    start=$(now_ms)
    "$cli" "$@" >/dev/null 2>&1 || true
    took=$(($(now_ms) - start))
    for i in $(seq 1 16); do
        cp base.img work.img
        delay=$((took * i / 16))
        "$cli" "$@" >/dev/null 2>&1 &
        pid=$!
        sleep "$(awk "BEGIN { print $delay / 1000 }")"
        kill -KILL "$pid" 2>/dev/null || true
        rc=0
        wait "$pid" 2>/dev/null || rc=$?
        [ "$rc" -ne 137 ] || killed=$((killed + 1))
        fsck_clean dshd work.img "$what killed after ${delay} ms"
        intact work.img "$what killed after ${delay} ms"
    done
    echo "$what: 16 runs over ${took} ms, $killed of them killed before the end"
}

killed_runs "put LARGE.DAT" put work.img LARGE.DAT
"$cli" put base.img LARGE.DAT
killed_runs "rm LARGE.DAT" --yes rm work.img LARGE.DAT
echo "killed midway: all passed"
