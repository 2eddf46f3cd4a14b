#!/usr/bin/env bash
# The real main window under Xvfb, driven with real pointer events: open an 8" image stored at skew 6,
# see the hint "Directory reads better at skew 6", press "Use skew 6" and see the right file names.
# Usage: directory_hint.sh MORVANE MORVANE_CLI
set -euo pipefail

app=$(realpath "$1")
cli=$(realpath "$2")

# A private X server for this run; the window manager is absent on purpose.
if [[ -z ${MORVANE_E2E_XVFB:-} ]]; then
    export MORVANE_E2E_XVFB=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$app" "$cli"
fi
export QT_QPA_PLATFORM=xcb

work=$(mktemp -d)
folder=$work/host
stage=$work/stage
log=$work/e2e.log
mkdir "$folder" "$stage"
app_pid=
cleanup() {
    if [[ -n $app_pid ]]; then
        kill "$app_pid" 2>/dev/null || true
        wait "$app_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    local shot=${TMPDIR:-/tmp}/morvane-e2e-directory_hint-$$.png
    import -window root "$shot" 2>/dev/null && echo "screenshot: $shot" >&2
    echo "--- e2e log" >&2
    cat "$log" >&2 2>/dev/null || true
    echo "--- program output" >&2
    cat "$work/app.out" >&2 2>/dev/null || true
    exit 1
}

# wait_for WHAT COMMAND...: polls the command until it succeeds, for at most 20 s.
wait_for() {
    local what=$1
    shift
    local deadline=$((SECONDS + 20))
    until "$@"; do
        ((SECONDS < deadline)) || fail "timed out waiting for $what"
        if [[ -n $app_pid ]] && ! kill -0 "$app_pid" 2>/dev/null; then fail "Morvane ended while waiting for $what"; fi
        sleep 0.1
    done
}

geometry_of() { awk -v n="$1" '$1 == n { print $2, $3, $4, $5; found = 1 } END { exit !found }' "$log"; }
row_of() { awk -v n="$1.row$2" '$1 == n { print $2, $3; found = 1 } END { exit !found }' "$log"; }
shown_names() { awk '$1 ~ /^imageList\.text/ { print $2 }' "$log" 2>/dev/null | tr '\n' ' '; }
host_row() { "$cli" --folder "$folder" host | awk -v n="$1" '$1 == n { print NR - 1; exit }'; }
logged() { grep -q "$1" "$log" 2>/dev/null; }
names_are() { [[ $(shown_names) == "$1" ]]; }

# Fourteen files with text in them: read at skew 0, data sectors stand where directory sectors should.
printf '00E90300 1A00030700F2003F00C00010000200 = 8" SSSD 77x26x128, 243K\r\n' >"$folder/CPMDisks.txt"
head -c 256256 /dev/zero | tr '\0' '\345' >"$stage/PLAIN.DSK"
expected=
for i in $(seq -w 1 14); do
    # yes ends on the closed pipe; that is expected.
    yes "file $i, a line of text" | head -c $((10#$i * 700)) >"$stage/FILE$i.TXT" || true
    "$cli" --no put "$stage/PLAIN.DSK" "$stage/FILE$i.TXT" || fail "could not prepare FILE$i.TXT"
    expected+="FILE$i.TXT "
done
"$cli" --folder "$stage" skew "$stage/PLAIN.DSK" 6 || fail "could not store the image at skew 6"
mv "$stage/PLAIN.DSK.6" "$folder/SKEWED.DSK"
[[ $("$cli" detect "$folder/SKEWED.DSK" | awk 'NR == 1 { print $1, $2, $3, $4 }') == "type 1 skew 6" ]] ||
    fail "detect does not put skew 6 first"

(cd "$folder" && exec env MORVANE_E2E_LOG="$log" "$app" >"$work/app.out" 2>&1) &
app_pid=$!
wait_for "the window to be ready" logged '^ready$'

# (a) Opened, the image is read in the plain order: the hint stands, the names are not all there.
read -r x y < <(row_of hostList "$(host_row SKEWED.DSK)") || fail "no host row for SKEWED.DSK"
xdotool mousemove "$x" "$y" sleep 0.2 click --repeat 2 --delay 80 1
wait_for "the image list" logged '^imageList\.text0 '
wait_for "the hint" logged '^directoryHint\.text Directory reads better at skew 6$'
names_are "$expected" && fail "the image lists its names without its skew"

# (b) "Use skew 6": the names are right and the hint is gone.
read -r x y w h < <(geometry_of directoryHintButton) || fail "no Use skew button"
xdotool mousemove $((x + w / 2)) $((y + h / 2)) sleep 0.2 click 1
wait_for "the names read at skew 6" names_are "$expected"
wait_for "the hint to go" bash -c "! grep -q '^directoryHint' '$log'"

echo "directory hint: all passed"
