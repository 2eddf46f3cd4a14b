#!/usr/bin/env bash
# The real main window under Xvfb: a file renamed by F2 and typing, the viewer opened with Space, and
# Properties changed by the pointer; morvane-cli ls and cpmtools check the image after each.
# Usage: file_gestures.sh MORVANE MORVANE_CLI
set -euo pipefail

source "$(dirname "$(realpath "$0")")/e2e_env.bash"
e2e_fail_details() {
    echo "--- image"
    "$cli" ls "$folder/WORK.DSK" || true
}

# cpmtools reads the image as the catalogue's 8" SSSD type, stored without skew (sssd0).
export HOME=$work
cpmtools_home "$work"
cpmtools() { (cd "$work" && "$@"); }

image_row() { "$cli" ls "$folder/WORK.DSK" | awk -v n="$1" '$1 == n { print NR - 1; exit }'; }
listed() { "$cli" ls "$folder/WORK.DSK" | grep -q "^$1 "; }
row_reads() { "$cli" ls "$folder/WORK.DSK" | grep -q "^$1 .*$2\$"; }
# Selects the image row of a file with a click.
select_row() {
    local x y
    read -r x y < <(row_of imageList "$(image_row "$1")") || fail "no image row for $1"
    xdotool mousemove "$x" "$y" sleep 0.2 click 1 sleep 0.2
}

blank_image "$folder/WORK.DSK" 256256
printf 'First line of the readme\r\nSecond line\r\n\x1a' >"$stage/README.TXT"
head -c 700 /dev/urandom >"$stage/DATA.BIN"
for f in README.TXT DATA.BIN; do "$cli" --no put "$folder/WORK.DSK" "$stage/$f" || fail "could not prepare $f"; done

start_window
read -r x y < <(row_of hostList "$(host_row WORK.DSK)") || fail "no host row for WORK.DSK"
xdotool mousemove "$x" "$y" sleep 0.2 click --repeat 2 --delay 80 1
wait_for "the image list" logged '^imageList\.row1 '

# (a) F2 on README.TXT asks for the new name; typing it and Enter renames the file.
select_row README.TXT
xdotool key F2
dialog=$(window_titled Rename)
xdotool windowfocus --sync "$dialog" type --delay 40 'notes.txt'
xdotool key Return
wait_for "NOTES.TXT listed" listed NOTES.TXT
listed README.TXT && fail "README.TXT is still listed"
cpmtools cpmls -f sssd0 "$folder/WORK.DSK" | grep -qx 'notes.txt' || fail "cpmls does not list notes.txt"
cpmtools cpmcp -f sssd0 "$folder/WORK.DSK" 0:notes.txt "$stage/notes.out"
cmp -s "$stage/notes.out" "$stage/README.TXT" || fail "the renamed file's contents"

# (b) Space on NOTES.TXT opens the viewer with its text a line per CP/M line; Esc closes it.
select_row NOTES.TXT
xdotool key space
wait_for "the viewer" logged '^fileViewer\.viewerText\.line0 First line of the readme$'
logged '^fileViewer\.viewerText\.line1 Second line$' || fail "the viewer's second line"
logged '^fileViewer\.viewerToggle\.text Hex$' || fail "the viewer offers Hex"
xdotool windowfocus --sync "$(window_titled NOTES.TXT)" key Escape
wait_for "the viewer to close" eval '! logged "^fileViewer "'

# (c) Properties of DATA.BIN from the context menu: Read Only and System ticked by the pointer, OK.
select_row DATA.BIN
read -r x y < <(row_of imageList "$(image_row DATA.BIN)")
xdotool mousemove "$x" "$y" sleep 0.2 click 3 sleep 0.5 key Up sleep 0.1 key Return
wait_for "the Properties dialog" logged '^filePropertiesDialog\.propertyReadOnly '
for tick in propertyReadOnly propertySystem; do
    read -r tx ty tw th < <(geometry_of "filePropertiesDialog.$tick")
    logged "^filePropertiesDialog\.$tick\.checked 0$" || fail "$tick is ticked already"
    xdotool mousemove $((tx + 8)) $((ty + th / 2)) sleep 0.2 click 1 sleep 0.2
done
click_on filePropertiesDialog.propertyOk
wait_for "DATA.BIN read-only and system" row_reads DATA.BIN '#0  R-S'
cpmtools cpmls -f sssd0 -F "$folder/WORK.DSK" | grep -q '^DATA *BIN .* RS ' || fail "cpmls -F does not show RS"

echo "file gestures: all passed"
