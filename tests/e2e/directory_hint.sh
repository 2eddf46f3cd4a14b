#!/usr/bin/env bash
# The real main window under Xvfb, driven with real pointer events: open an 8" image stored at skew 7,
# see the hint "Directory reads better at skew 7", press "Use skew 7" and see the right file names.
# Usage: directory_hint.sh MORVANE MORVANE_CLI
set -euo pipefail

source "$(dirname "$(realpath "$0")")/e2e_env.bash"

# Fourteen files with text in them: read at skew 0, data sectors stand where directory sectors should.
# Stored at skew 7, which no format of the 8" length is written at (an image at ibm-3740's skew 6
# opens at that skew by itself).
blank_image "$stage/PLAIN.DSK" 256256
expected=
for i in $(seq -w 1 14); do
    # yes ends on the closed pipe; that is expected.
    yes "file $i, a line of text" | head -c $((10#$i * 700)) >"$stage/FILE$i.TXT" || true
    "$cli" --no put "$stage/PLAIN.DSK" "$stage/FILE$i.TXT" || fail "could not prepare FILE$i.TXT"
    expected+="FILE$i.TXT "
done
"$cli" --folder "$stage" skew "$stage/PLAIN.DSK" 7 || fail "could not store the image at skew 7"
mv "$stage/PLAIN.DSK.7" "$folder/SKEWED.DSK"
[[ $("$cli" detect "$folder/SKEWED.DSK" | awk 'NR == 1 { print $1, $2, $3, $4 }') == "type 1 skew 7" ]] ||
    fail "detect does not put skew 7 first"

start_window

# (a) Opened, the image is read in the plain order: the hint stands, the names are not all there.
read -r x y < <(row_of hostList "$(host_row SKEWED.DSK)") || fail "no host row for SKEWED.DSK"
xdotool mousemove "$x" "$y" sleep 0.2 click --repeat 2 --delay 80 1
wait_for "the image list" logged '^imageList\.text0 '
wait_for "the hint" logged '^directoryHint\.text Directory reads better at skew 7$'
names_are "$expected" && fail "the image lists its names without its skew"

# (b) "Use skew 7": the names are right and the hint is gone.
read -r x y w h < <(geometry_of directoryHintButton) || fail "no Use skew button"
xdotool mousemove $((x + w / 2)) $((y + h / 2)) sleep 0.2 click 1
wait_for "the names read at skew 7" names_are "$expected"
wait_for "the hint to go" bash -c "! grep -q '^directoryHint' '$log'"

echo "directory hint: all passed"
