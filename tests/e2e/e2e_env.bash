# Sourced by the end-to-end scripts (arguments MORVANE MORVANE_CLI): a private X server, a fresh
# work folder with a host folder (holding the catalogue's 8" SSSD type) and a staging folder, the
# window started with its log, the helpers that read that log, and a drag with the pointer; besides,
# the helpers every test script shares. A script may define e2e_fail_details to print more when it fails.

app=$(realpath "$1")
cli=$(realpath "$2")

# A private X server for this run; the window manager is absent on purpose.
if [[ -z ${MORVANE_E2E_XVFB:-} ]]; then
    export MORVANE_E2E_XVFB=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$app" "$cli"
fi
export QT_QPA_PLATFORM=xcb
source "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../interop/script_helpers.bash"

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
printf '00E90300 1A00030700F2003F00C00010000200 = 8" SSSD 77x26x128, 243K\r\n' >"$folder/CPMDisks.txt"

# Not the shared fail: it shows what the screen, the window's log and the program said as well.
fail() {
    echo "FAIL: $*" >&2
    local shot
    shot=${TMPDIR:-/tmp}/morvane-e2e-$(basename "$0" .sh)-$$.png
    import -window root "$shot" 2>/dev/null && echo "screenshot: $shot" >&2
    echo "--- e2e log" >&2
    cat "$log" >&2 2>/dev/null || true
    echo "--- program output" >&2
    cat "$work/app.out" >&2 2>/dev/null || true
    if declare -F e2e_fail_details >/dev/null; then e2e_fail_details >&2 || true; fi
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

# Starts Morvane in the host folder, writing its log, and waits until its window is ready.
start_window() {
    (cd "$folder" && exec env MORVANE_E2E_LOG="$log" "$app" >"$work/app.out" 2>&1) &
    app_pid=$!
    wait_for "the window to be ready" logged '^ready$'
}

# From the window's own log: a widget's "x y w h" or centre, a row's centre, the names the image
# list shows; the index of a host row as `host` lists it.
geometry_of() { awk -v n="$1" '$1 == n { print $2, $3, $4, $5; found = 1 } END { exit !found }' "$log"; }
centre_of() {
    awk -v n="$1" '$1 == n { printf "%d %d\n", $2 + $4 / 2, $3 + $5 / 2; found = 1 } END { exit !found }' "$log"
}
# The text a control shows, as the log gives it.
text_of() { awk -v n="$1.text" '$1 == n { sub(/^[^ ]* /, ""); print; found = 1 } END { exit !found }' "$log"; }
row_of() { awk -v n="$1.row$2" '$1 == n { print $2, $3; found = 1 } END { exit !found }' "$log"; }
shown_names() { awk '$1 ~ /^imageList\.text/ { print $2 }' "$log" 2>/dev/null | tr '\n' ' '; }
host_row() { "$cli" --folder "$folder" host | awk -v n="$1" '$1 == n { print NR - 1; exit }'; }
logged() { grep -q "$1" "$log" 2>/dev/null; }
# Clicks the middle of a control the log places.
click_on() {
    local x y w h
    read -r x y w h < <(geometry_of "$1") || fail "the log does not place $1"
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) sleep 0.2 click 1
}
# The X window with this title, once it is mapped.
window_titled() {
    local id
    id=$(timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1) || true
    [[ -n $id ]] || fail "no window '$1'"
    echo "$id"
}
names_are() { [[ $(shown_names) == "$1" ]]; }

# Press at one point, leave the 100-twip square in small steps, go to the other and let go: one
# xdotool call, so that nothing comes between the motions.
drag() {
    local sx=$1 sy=$2 tx=$3 ty=$4
    xdotool mousemove "$sx" "$sy" sleep 0.2 mousedown 1 sleep 0.2 \
        mousemove $((sx + 3)) "$sy" sleep 0.1 mousemove $((sx + 6)) "$sy" sleep 0.1 \
        mousemove $((sx + 12)) "$sy" sleep 0.1 mousemove $((sx + 24)) "$sy" sleep 0.2 \
        mousemove $((tx - 10)) "$ty" sleep 0.2 mousemove "$tx" "$ty" sleep 0.3 mouseup 1
}
