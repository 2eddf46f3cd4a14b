#!/usr/bin/env bash
# The real main window under Xvfb: a disk whose length two formats share, read alike but placed
# differently (made as scp624, read as attwp). Space on a file asks which format the disk is: the
# question stands wholly on the 1280x1024 screen with its buttons and names the image, and Enter
# cancels it, writing and remembering nothing.
# Usage: format_question.sh MORVANE MORVANE_CLI
set -euo pipefail

source "$(dirname "$(realpath "$0")")/e2e_env.bash"
export XDG_CONFIG_HOME=$work/config
require_tools "cpmtools" mkfs.cpm cpmcp

blank_image "$stage/DISK.IMG" 655360
mkfs.cpm -f scp624 "$stage/DISK.IMG" >/dev/null
seq 1 500 >"$stage/FOUR.TXT"
cpmcp -f scp624 "$stage/DISK.IMG" "$stage/FOUR.TXT" 0: || fail "could not prepare DISK.IMG"
mv "$stage/DISK.IMG" "$folder/DISK.IMG"
before=$(md5sum <"$folder/DISK.IMG")

start_window
read -r x y < <(row_of hostList "$(host_row DISK.IMG)") || fail "no host row for DISK.IMG"
xdotool mousemove "$x" "$y" sleep 0.2 click --repeat 2 --delay 80 1
wait_for "the image list" logged '^imageList\.text0 FOUR\.TXT'
read -r x y < <(row_of imageList 0) || fail "no image row"
xdotool mousemove "$x" "$y" sleep 0.2 click 1 sleep 0.3 key space
wait_for "the format question" logged '^pickDialog '

read -r dx dy dw dh < <(geometry_of pickDialog)
echo "question at $dx $dy, $dw x $dh"
((dx >= 0 && dy >= 0 && dx + dw <= 1280 && dy + dh <= 1024)) || fail "the question lies off the screen: $dx $dy $dw $dh"
read -r bx by bw bh < <(geometry_of pickDialog.pickButtons) || fail "the question shows no buttons"
((bx >= dx && by >= dy && bx + bw <= dx + dw && by + bh <= dy + dh)) || fail "the buttons lie outside the question"
grep -q "^pickDialog\.pickText\.text .*DISK\.IMG" "$log" || fail "the question does not name the image"

# Enter takes the default, Cancel: nothing written, nothing remembered.
xdotool key Return
closed() { ! logged '^pickDialog '; }
wait_for "the question to close" closed
[[ $(md5sum <"$folder/DISK.IMG") == "$before" ]] || fail "the image changed"
[[ ! -s $XDG_CONFIG_HOME/morvane/formats-chosen ]] || fail "a format was remembered: $(cat "$XDG_CONFIG_HOME/morvane/formats-chosen")"

echo "format question: all passed"
