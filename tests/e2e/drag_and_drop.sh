#!/usr/bin/env bash
# The real main window under Xvfb, driven with real pointer events: open an image, drag a host file
# into it, drag a CP/M file out to the host folder, drag one onto the waste bin and answer the
# question, close the image. morvane-cli checks what arrived.
# Usage: drag_and_drop.sh MORVANE MORVANE_CLI
set -euo pipefail

source "$(dirname "$(realpath "$0")")/e2e_env.bash"
e2e_fail_details() {
    echo "--- image"
    "$cli" ls "$folder/WORK.DSK" || true
}

# The index of the image row naming a file, as `ls` lists it.
image_row() { "$cli" ls "$folder/WORK.DSK" | awk -v n="$1" '$1 == n { print NR - 1; exit }'; }
listed() { "$cli" ls "$folder/WORK.DSK" | grep -q "^$1 "; }
not_listed() { ! listed "$1"; }

# An 8" single-density image holding DATA.BIN, and a host file to import.
blank_image "$folder/WORK.DSK" 256256
head -c 1000 /dev/urandom >"$stage/DATA.BIN"
"$cli" --no put "$folder/WORK.DSK" "$stage/DATA.BIN" || fail "could not prepare the image"
printf 'Hello from the host side.\r\n' >"$folder/HELLO.TXT"

start_window

# (a) A double-click on the image's host row opens it.
read -r x y < <(row_of hostList "$(host_row WORK.DSK)") || fail "no host row for WORK.DSK"
xdotool mousemove "$x" "$y" sleep 0.2 click --repeat 2 --delay 80 1
wait_for "the image list" logged '^imageList\.row0 '

# (b) The host file dragged onto the image list is imported.
read -r sx sy < <(row_of hostList "$(host_row HELLO.TXT)") || fail "no host row for HELLO.TXT"
read -r tx ty < <(centre_of imageList)
drag "$sx" "$sy" "$tx" "$ty"
wait_for "HELLO.TXT in the image" listed HELLO.TXT
wait_for "the new image row" logged '^imageList\.row1 '

# (c) A CP/M file dragged onto the host list is exported at its exact length.
cp "$stage/DATA.BIN" "$stage/expected"
read -r sx sy < <(row_of imageList "$(image_row DATA.BIN)") || fail "no image row for DATA.BIN"
read -r tx ty < <(centre_of hostList)
drag "$sx" "$sy" "$tx" "$ty"
wait_for "DATA.BIN exported" cmp -s "$folder/DATA.BIN" "$stage/expected"

# (d) A CP/M file dragged onto the waste bin: Enter answers the question with its default, No, and
# deletes nothing; a second drag answered with Y deletes it.
ask_delete() {
    read -r sx sy < <(row_of imageList "$(image_row HELLO.TXT)") || fail "no image row for HELLO.TXT"
    read -r tx ty < <(centre_of wasteBin)
    drag "$sx" "$sy" "$tx" "$ty"
    question=$(timeout 20 xdotool search --sync --onlyvisible --name '^DELETE\?$' | head -n 1) || true
    [[ -n $question ]] || fail "no DELETE? question"
    xdotool windowfocus --sync "$question" key "$1"
    wait_for "the question to close" eval '! xdotool search --onlyvisible --name "^DELETE\?\$" >/dev/null'
}
ask_delete Return
sleep 0.5
listed HELLO.TXT || fail "Enter deleted HELLO.TXT"
ask_delete y
wait_for "HELLO.TXT deleted" not_listed HELLO.TXT
listed DATA.BIN || fail "DATA.BIN went too"

# (e) "Close Disk" empties the image list.
read -r x y < <(centre_of closeButton)
xdotool mousemove "$x" "$y" sleep 0.1 click 1
wait_for "the image list to empty" eval '! logged "^imageList\.row"'

echo "drag and drop: all passed"
