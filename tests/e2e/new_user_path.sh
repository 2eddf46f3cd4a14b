#!/usr/bin/env bash
# A new user's whole path through the real window under Xvfb, with real pointer and key events: open
# an image made by cpmtools, import a host file, export a CP/M file, delete one on the waste bin,
# create a blank image in "New Disk", look at "Info / Map" and "DPB", close the image, open one
# cpmtools stored at skew 6 and see it read at that skew, close that with Ctrl+W. cpmtools reads the images as the oracle; the
# window's own log tells what each window shows.
# Usage: new_user_path.sh MORVANE MORVANE_CLI
set -euo pipefail

source "$(dirname "$(realpath "$0")")/e2e_env.bash"
e2e_fail_details() {
    echo "--- cpmls WORK.DSK"
    cpm cpmls -f sssd0 -l "$folder/WORK.DSK" || true
    echo "--- windows"
    xdotool search --onlyvisible --name '.' getwindowname %@ || true
}

require_tools cpmtools cpmls cpmcp fsck.cpm
# cpmtools in a home of its own, for the catalogue's 8" SSSD type stored plainly (sssd0) and at skew 6
# (sssd6).
mkdir "$work/cpm"
cpmtools_home "$work/cpm"
cpm() { (cd "$work/cpm" && HOME="$work/cpm" "$@"); }

# The names cpmtools finds in an image, sorted; the names the window lists, sorted.
cpm_names() { cpm cpmls -f "$1" "$2" | grep -v ':$' | tr '[:lower:]' '[:upper:]' | sort | tr '\n' ' '; }
window_names() { shown_names | tr ' ' '\n' | grep . | sort | tr '\n' ' '; }
window_lists() { [[ $(window_names) == "$(cpm_names "$1" "$2")" ]]; }
cpm_lists() { cpm_names sssd0 "$folder/WORK.DSK" | grep -qwF "$1"; }
cpm_lacks() { ! cpm_lists "$1"; }
# The lines of a window's text box.
lines_of() { awk -v n="^$1[.]line[0-9]+$" '$1 ~ n { sub(/^[^ ]* ?/, ""); print }' "$log"; }

# The host folder: the catalogue, an image with two files put there by cpmtools, a host file to copy
# in, and an image whose sectors cpmtools stored at skew 6.
blank_image "$folder/WORK.DSK" 256256
head -c 1000 /dev/urandom >"$stage/DATA.BIN"
printf 'Read me first.\r\n' >"$stage/README.TXT"
cpm cpmcp -f sssd0 "$folder/WORK.DSK" "$stage/DATA.BIN" "$stage/README.TXT" 0: || fail "cpmcp into WORK.DSK"
printf 'Hello from the host side.\r\n' >"$folder/HELLO.TXT"
blank_image "$folder/SKEWED.DSK" 256256
for i in $(seq -w 1 14); do
    # yes ends on the closed pipe; that is expected.
    yes "file $i, a line of text" | head -c $((10#$i * 700)) >"$stage/FILE$i.TXT" || true
    cpm cpmcp -f sssd6 "$folder/SKEWED.DSK" "$stage/FILE$i.TXT" 0: || fail "cpmcp FILE$i.TXT into SKEWED.DSK"
done
[[ $("$cli" detect "$folder/SKEWED.DSK" | awk 'NR == 1 { print $1, $2, $3, $4 }') == "type 1 skew 6" ]] ||
    fail "detect does not put skew 6 first for SKEWED.DSK"
skewed_sum=$(md5sum <"$folder/SKEWED.DSK")

start_window
main=$(xdotool search --onlyvisible --pid "$app_pid" --name '^Morvane$' | head -n 1)
[[ -n $main ]] || fail "no main window"
[[ $(text_of captionLine) == "No File Open" ]] || fail "the caption before an image is open: $(text_of captionLine)"

# (a) A double-click on WORK.DSK's host row opens it: the window lists what cpmtools lists.
read -r x y < <(row_of hostList "$(host_row WORK.DSK)") || fail "no host row for WORK.DSK"
xdotool mousemove "$x" "$y" sleep 0.2 click --repeat 2 --delay 80 1
wait_for "WORK.DSK listed" window_lists sssd0 "$folder/WORK.DSK"
[[ $(text_of captionLine) == "$folder/WORK.DSK "* ]] || fail "the caption names $(text_of captionLine)"

# (b) HELLO.TXT dragged from the host list onto the image list: cpmtools reads it back at its length.
read -r sx sy < <(row_of hostList "$(host_row HELLO.TXT)") || fail "no host row for HELLO.TXT"
read -r tx ty < <(centre_of imageList)
drag "$sx" "$sy" "$tx" "$ty"
wait_for "HELLO.TXT in the image" cpm_lists HELLO.TXT
wait_for "HELLO.TXT listed in the window" window_lists sssd0 "$folder/WORK.DSK"
cpm cpmcp -f sssd0 "$folder/WORK.DSK" 0:HELLO.TXT "$stage/hello.cpm" || fail "cpmcp HELLO.TXT out"
cmp -s "$stage/hello.cpm" "$folder/HELLO.TXT" || fail "HELLO.TXT arrived changed"

# (c) DATA.BIN dragged from the image list onto the host list: at the exact length cpmtools kept,
# 1000 bytes, its bytes as cpmtools copies them out.
image_row() { awk -v n="$1" '$1 ~ /^imageList\.text/ && $2 == n { sub(/^imageList\.text/, "", $1); print $1 }' "$log"; }
read -r sx sy < <(row_of imageList "$(image_row DATA.BIN)") || fail "no image row for DATA.BIN"
read -r tx ty < <(centre_of hostList)
drag "$sx" "$sy" "$tx" "$ty"
wait_for "DATA.BIN exported" test -f "$folder/DATA.BIN"
cpm cpmcp -f sssd0 "$folder/WORK.DSK" 0:DATA.BIN "$stage/data.cpm" || fail "cpmcp DATA.BIN out"
cmp -s "$stage/data.cpm" "$stage/DATA.BIN" || fail "cpmtools copies out another DATA.BIN"
[[ $(stat -c %s "$folder/DATA.BIN") == 1000 ]] || fail "DATA.BIN exported as $(stat -c %s "$folder/DATA.BIN") bytes"
cmp -s -n 1000 "$folder/DATA.BIN" "$stage/data.cpm" || fail "the export differs from what cpmtools copies out"

# (d) HELLO.TXT dragged onto the waste bin, the question "DELETE?" answered Yes.
read -r sx sy < <(row_of imageList "$(image_row HELLO.TXT)") || fail "no image row for HELLO.TXT"
read -r tx ty < <(centre_of wasteBin)
drag "$sx" "$sy" "$tx" "$ty"
question=$(window_titled 'DELETE\?')
xdotool windowfocus --sync "$question" key y
wait_for "HELLO.TXT deleted" cpm_lacks HELLO.TXT
wait_for "the window to list the rest" window_lists sssd0 "$folder/WORK.DSK"
[[ $(cpm_names sssd0 "$folder/WORK.DSK") == "DATA.BIN README.TXT " ]] || fail "the image holds $(cpm_names sssd0 "$folder/WORK.DSK")"
cpm fsck.cpm -n -f sssd0 "$folder/WORK.DSK" >"$work/fsck.out" 2>&1 || fail "fsck.cpm: $(cat "$work/fsck.out")"

# (e) "New Disk": the designer shows the catalogue's type; a name typed and "Create" write a blank image
# of its size, which cpmtools reads as an empty disk and the host list shows; "Exit" closes it.
click_on newDiskButton
designer=$(window_titled 'New Disk File')
wait_for "the designer in the log" logged '^designerWindow\.createButton '
[[ $(text_of designerWindow.fileSizeBox) == " 256,256" ]] || fail "the designer's size: $(text_of designerWindow.fileSizeBox)"
xdotool windowfocus --sync "$designer"
click_on designerWindow.fileNameBox
xdotool key ctrl+a type --delay 50 BLANK.DSK
click_on designerWindow.createButton
wait_for "BLANK.DSK" test -f "$folder/BLANK.DSK"
wait_for "the designer to say Created" eval '[[ $(text_of designerWindow.fileNameStatus) == Created ]]'
[[ $(stat -c %s "$folder/BLANK.DSK") == 256256 ]] || fail "BLANK.DSK is $(stat -c %s "$folder/BLANK.DSK") bytes"
[[ $(tr -d '\345' <"$folder/BLANK.DSK" | wc -c) == 0 ]] || fail "BLANK.DSK holds bytes other than 0xE5"
[[ -z $(cpm_names sssd0 "$folder/BLANK.DSK") ]] || fail "cpmtools finds files in BLANK.DSK"
wait_for "BLANK.DSK in the host list" logged "^hostList\.row$(host_row BLANK.DSK) "
click_on designerWindow.exitButton
wait_for "the designer to close" eval '! logged "^designerWindow "'

# (f) "Info / Map" shows the open image's information and block map, as morvane-cli map prints them.
click_on mapButton
wait_for "the map in the log" logged '^diskMapWindow\.mapText\.line0 '
expected_map=$(cd "$folder" && "$cli" map "$folder/WORK.DSK" | tr -d '\r')
diff <(lines_of diskMapWindow.mapText) <(printf '%s\n' "$expected_map") >"$work/map.diff" ||
    fail "the map window differs from morvane-cli map: $(cat "$work/map.diff")"
# No window manager brings the main window forward on a click: raise it over the map.
xdotool windowraise "$main"

# (g) "DPB" shows the open image's parameters, as morvane-cli dpb prints them; Escape closes it.
click_on dpbButton
dpb=$(window_titled 'Disk Parameter Block')
wait_for "the Disk Parameter Block window in the log" logged '^diskParameterBlockWindow\.rowValue0\.text '
shown_dpb=$(i=0; while name=$(text_of "diskParameterBlockWindow.rowName$i"); do
    echo "$name $(text_of "diskParameterBlockWindow.rowValue$i")"
    i=$((i + 1))
done)
[[ $(tr -s ' ' <<<"$shown_dpb") == "$("$cli" dpb "$folder/WORK.DSK" | tr -d '\r' | tr -s ' ')" ]] ||
    fail "the Disk Parameter Block window shows: $shown_dpb"
xdotool windowfocus --sync "$dpb" key Escape
wait_for "the Disk Parameter Block window to close" eval '! logged "^diskParameterBlockWindow "'

# (h) "X" (Close Disk) closes WORK.DSK: a double-click opens another image only when none is open.
click_on closeButton
wait_for "the image list to empty" eval '! logged "^imageList\.row"'
[[ -z $(text_of captionLine) ]] || fail "the caption after closing: $(text_of captionLine)"

# (i) SKEWED.DSK opened: the 8" format at skew 6 (ibm-3740) reads it clearly better than the type in the
# plain order, so it opens at skew 6: the window lists what cpmtools lists, with no hint.
read -r x y < <(row_of hostList "$(host_row SKEWED.DSK)") || fail "no host row for SKEWED.DSK"
xdotool mousemove "$x" "$y" sleep 0.2 click --repeat 2 --delay 80 1
wait_for "the names read at skew 6" window_lists sssd6 "$folder/SKEWED.DSK"
[[ $(text_of captionLine) == "$folder/SKEWED.DSK "* ]] || fail "the caption names $(text_of captionLine)"
! logged '^directoryHint' || fail "a hint over a disk read at its own skew: $(text_of directoryHint)"

# (j) Ctrl+W closes the image; nothing on the way wrote to SKEWED.DSK.
xdotool windowfocus --sync "$main" key ctrl+w
wait_for "the image list to empty" eval '! logged "^imageList\.row"'
[[ -z $(text_of captionLine) ]] || fail "the caption after closing: $(text_of captionLine)"
[[ $(md5sum <"$folder/SKEWED.DSK") == "$skewed_sum" ]] || fail "SKEWED.DSK changed"
[[ $(cpm_names sssd0 "$folder/WORK.DSK") == "DATA.BIN README.TXT " ]] || fail "WORK.DSK changed after the delete"

echo "new user path: all passed"
