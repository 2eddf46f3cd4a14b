#!/usr/bin/env bash
# Makes the README's screenshots under Xvfb, so they show the program as it is: the main window with
# an image open, the "New Disk" designer, the "Info / Map" window, the Disk Parameter Block window and
# the main window with the directory hint over an image stored at skew 6 and with an ImageDisk
# container open, each at scale 1 and at scale 2 (QT_SCALE_FACTOR). Needs xvfb, xdotool and imagemagick.
# Usage: docs/screenshots.sh [BUILD_DIR]   (default: build; writes docs/screenshots/*.png)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$repo/build}")
app=$build/morvane
cli=$build/morvane-cli
out=$repo/docs/screenshots

if [[ -z ${MORVANE_SCREENSHOT_XVFB:-} ]]; then
    export MORVANE_SCREENSHOT_XVFB=1
    exec xvfb-run -a -s "-screen 0 2400x1800x24" bash "$0" "$build"
fi
export QT_QPA_PLATFORM=xcb
# The same look wherever the script runs: Qt's own style and a private, empty configuration.
export QT_STYLE_OVERRIDE=Fusion

work=$(mktemp -d)
export USER=retro  # the "Info / Map" window shows it
app_pid=
cleanup() {
    if [[ -n $app_pid ]]; then
        kill "$app_pid" 2>/dev/null || true
        wait "$app_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
    [[ -z ${made_folder:-} ]] || rm -rf /tmp/retro
}
trap cleanup EXIT
fail() {
    echo "screenshots: $*" >&2
    exit 1
}

wait_for() {
    local what=$1
    shift
    local deadline=$((SECONDS + 20))
    until "$@"; do
        ((SECONDS < deadline)) || fail "timed out waiting for $what"
        sleep 0.1
    done
}

# A host folder as a user might have one: an 8" image with a few programs, two more images, a note.
# A fixed path, since the window shows it.
folder=/tmp/retro/cpm
[[ -e /tmp/retro ]] && fail "/tmp/retro is in the way; move it aside"
made_folder=1
stage=$work/stage
mkdir -p "$folder" "$folder/../archive" "$stage" "$out"
# The catalogue as the user's own copy, so the "Info / Map" window names a user's path, not the build's.
export XDG_CONFIG_HOME=/tmp/retro/.config
mkdir -p "$XDG_CONFIG_HOME/morvane"
cp "$repo/resources/CPMDisks.txt" "$XDG_CONFIG_HOME/morvane/"
filled() { head -c "$2" /dev/zero | tr '\0' "$3" >"$1"; }
filled "$folder/GAMES.DSK" 256256 '\345'
for file in STAT.COM:5248 PIP.COM:7424 ED.COM:7168 ASM.COM:8192 LOAD.COM:1792 ZORK1.COM:8704 \
    ZORK1.DAT:102400 README.TXT:1920; do
    filled "$stage/${file%%:*}" "${file##*:}" 'x'
    (cd "$stage" && "$cli" put "$folder/GAMES.DSK" "${file%%:*}" >/dev/null)
done
filled "$folder/KAYPRO2.IMG" 204800 '\345'
# A system disk from an archive, its sectors stored at skew 6: read in the plain order, data stands
# where directory entries should, and the window offers "Use skew 6".
filled "$stage/SYSTEM.DSK" 256256 '\345'
size=700
for file in ASM.COM DDT.COM DUMP.COM ED.COM LOAD.COM PIP.COM STAT.COM SUBMIT.COM XSUB.COM SYSGEN.COM \
    MOVCPM.COM DUMP.ASM DEBLOCK.ASM CBIOS.ASM; do
    # Bytes of every value, as programs have; yes ends on the closed pipe, which is expected.
    yes "$file: load at 0100h, jump to the start of the transient program area" | tr 'a-z' '\000-\031' |
        head -c "$size" >"$stage/$file" || true
    (cd "$stage" && "$cli" --no put "$stage/SYSTEM.DSK" "$file" >/dev/null)
    size=$((size + 700))
done
"$cli" --folder "$stage" skew "$stage/SYSTEM.DSK" 6 >/dev/null
mv "$stage/SYSTEM.DSK.6" "$folder/SYSTEM.DSK"
[[ $("$cli" detect "$folder/SYSTEM.DSK" | awk 'NR == 1 { print $3, $4 }') == "skew 6" ]] ||
    fail "SYSTEM.DSK does not read best at skew 6"
filled "$folder/WORDSTAR.IMG" 737280 '\345'
printf 'Disks to sort out.\n' >"$folder/notes.txt"

shoot() {
    local scale=$1
    local log=$work/e2e-$scale.log
    rm -f "$log"
    (cd "$folder" && QT_SCALE_FACTOR=$scale MORVANE_E2E_LOG=$log exec "$app" >"$work/app.out" 2>&1) &
    app_pid=$!
    wait_for "the main window" grep -qs '^ready' "$log"
    sleep 0.5

    # The log gives logical pixels; the screen has scale times as many.
    at() { awk -v n="$1" -v s="$scale" '$1 == n { printf "%d %d\n", ($2 + $4 / 2) * s, ($3 + $5 / 2) * s; f = 1 }
                                          END { exit !f }' "$log"; }
    row() { awk -v n="hostList.row$1" -v s="$scale" '$1 == n { printf "%d %d\n", $2 * s, $3 * s; f = 1 }
                                                     END { exit !f }' "$log"; }
    local main
    main=$(xdotool search --all --onlyvisible --pid "$app_pid" --name '^Morvane$' | head -n1)
    # open_row NAME: a double-click on the host row of that file.
    open_row() {
        local n
        n=$("$cli" --folder "$folder" host | awk -v name="$1" '$1 == name { print NR - 1; exit }')
        read -r x y < <(row "$n")
        xdotool mousemove "$x" "$y" click --repeat 2 --delay 80 1
    }
    open_row GAMES.DSK
    wait_for "the image" grep -qs '^imageList.text0 STAT.COM' "$log"
    # The pointer away from the rows, so no hover shows.
    xdotool mousemove 1 1
    sleep 0.5
    import -window "$main" "$out/main-${scale}x.png"

    window_named() {
        local found=""
        local deadline=$((SECONDS + 20))
        until found=$(xdotool search --all --onlyvisible --pid "$app_pid" --name "^$1\$" | head -n1) && [[ -n $found ]]; do
            ((SECONDS < deadline)) || fail "timed out waiting for the window '$1'"
            sleep 0.1
        done
        echo "$found"
    }
    for tool in "newDiskButton:New Disk File:designer" "mapButton:Map:map"; do
        IFS=: read -r button title name <<<"$tool"
        read -r x y < <(at "$button")
        xdotool mousemove "$x" "$y" click 1 mousemove 1 1
        local window
        window=$(window_named "$title")
        # No window manager: put it where the whole of it is on the screen.
        xdotool windowmove "$window" 0 0 windowraise "$window"
        sleep 0.7
        import -window "$window" "$out/$name-${scale}x.png"
        xdotool windowunmap "$window"
    done

    read -r x y < <(at dpbButton)
    xdotool mousemove "$x" "$y" click 1 mousemove 1 1
    local dpb
    dpb=$(window_named "Disk Parameter Block")
    xdotool windowmove "$dpb" 0 0 windowraise "$dpb"
    sleep 0.7
    import -window "$dpb" "$out/dpb-${scale}x.png"
    xdotool windowfocus --sync "$dpb" key Escape
    wait_for "the Disk Parameter Block window to close" bash -c "! grep -qs '^diskParameterBlockWindow ' '$log'"

    # The image closed, the one stored at skew 6 opened: the hint bar over the foot of the list.
    read -r x y < <(at closeButton)
    xdotool mousemove "$x" "$y" click 1
    wait_for "the image to close" bash -c "! grep -qs '^imageList.row' '$log'"
    open_row SYSTEM.DSK
    wait_for "the hint" grep -qs '^directoryHint.text Directory reads better at skew 6$' "$log"
    xdotool mousemove 1 1
    sleep 0.5
    import -window "$main" "$out/hint-${scale}x.png"

    # The games disk as an archive keeps it, an ImageDisk container, comes into the folder (and goes
    # again after the shot, so the other shots stay as they were), and is opened: its host row tells
    # its kind, geometry and format, and "Save as raw image" shows.
    "$cli" --folder "$folder" convert "$folder/GAMES.DSK" ARCHIVE.IMD --to imd >/dev/null
    local rows
    rows=$("$cli" --folder "$folder" host | wc -l)
    wait_for "the container's row" grep -qs "^hostList.row$((rows - 1)) " "$log"
    read -r x y < <(at closeButton)
    xdotool mousemove "$x" "$y" click 1
    wait_for "the image to close" bash -c "! grep -qs '^imageList.row' '$log'"
    open_row ARCHIVE.IMD
    wait_for "the container" grep -qs '^captionLine.text .*ARCHIVE.IMD' "$log"
    wait_for "its files" grep -qs '^imageList.text0 STAT.COM' "$log"
    xdotool mousemove 1 1
    sleep 0.5
    import -window "$main" "$out/container-${scale}x.png"
    rm "$folder/ARCHIVE.IMD"

    kill "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    app_pid=
}

shoot 1
shoot 2
ls "$out"
