#!/usr/bin/env bash
# The real main window under Xvfb, driven with real pointer events: open an 8" image stored at skew 7,
# show the skew tools with the "Adj" box of the Disk Parameter Block window, step the viewing skew to
# 7 with the scroll bar's arrow and see the right file names; then save a copy with no skew. Closed
# with Ctrl+W and opened again, the box shows the skew the listing is read at, and a copy at 0 taken
# after "Use skew 7" is one cpmtools reads with no skew.
# Usage: viewing_skew.sh MORVANE MORVANE_CLI
set -euo pipefail

source "$(dirname "$(realpath "$0")")/e2e_env.bash"

require_tools cpmtools cpmls
# cpmtools in a home of its own, for the 8" SSSD type with no skew (sssd0).
mkdir "$work/cpm"
cpmtools_home "$work/cpm"
cpm_names() {
    (cd "$work/cpm" && HOME="$work/cpm" cpmls -f sssd0 "$1") | grep -v ':$' | tr '[:lower:]' '[:upper:]' | sort |
        tr '\n' ' '
}

# Fourteen files: the directory runs into its fourth sector, which skew 7 stores in physical sector
# 22, beyond the sixteen the plain order reads as directory. Skew 7, which no format of the 8" length
# is written at: an image at ibm-3740's skew 6 opens at that skew by itself.
blank_image "$stage/PLAIN.DSK" 256256
expected=
for i in $(seq -w 1 14); do
    printf 'file %s\r\n' "$i" >"$stage/FILE$i.TXT"
    "$cli" --no put "$stage/PLAIN.DSK" "$stage/FILE$i.TXT" || fail "could not prepare FILE$i.TXT"
    expected+="FILE$i.TXT "
done
"$cli" --folder "$stage" skew "$stage/PLAIN.DSK" 7 || fail "could not store the image at skew 7"
mv "$stage/PLAIN.DSK.7" "$folder/SKEWED.DSK"
[[ $("$cli" ls "$folder/SKEWED.DSK" --skew 7 | awk 'NR <= 14 { print $1 }' | tr '\n' ' ') == "$expected" ]] ||
    fail "the prepared image does not list at skew 7"

start_window

# (a) Opened, the image is read in the plain order: names are missing.
read -r x y < <(row_of hostList "$(host_row SKEWED.DSK)") || fail "no host row for SKEWED.DSK"
xdotool mousemove "$x" "$y" sleep 0.2 click --repeat 2 --delay 80 1
wait_for "the image list" logged '^imageList\.text0 '
names_are "$expected" && fail "the image lists its names without its skew"

# (b) "DPB", then "Adj" in the modal window, shows the skew tools; Escape closes the window.
read -r x y w h < <(geometry_of dpbButton) || fail "no DPB button"
xdotool mousemove $((x + w / 2)) $((y + h / 2)) sleep 0.1 click 1
dpb=$(timeout 20 xdotool search --sync --onlyvisible --name '^Disk Parameter Block$' | head -n 1) || true
[[ -n $dpb ]] || fail "no Disk Parameter Block window"
eval "$(xdotool getwindowgeometry --shell "$dpb")"
# "Adj" stands at 4560, 3600 twips in the window: 304, 240 pixels.
xdotool mousemove $((X + 304 + 8)) $((Y + 240 + 8)) sleep 0.2 click 1 sleep 0.3
xdotool windowfocus --sync "$dpb" key Escape
wait_for "the Disk Parameter Block window to close" \
    bash -c "! xdotool search --onlyvisible --name '^Disk Parameter Block\$' >/dev/null"

# (c) Seven clicks on the scroll bar's right arrow (beyond the value box over its track): skew 7.
read -r x y w h < <(geometry_of skewScrollBar) || fail "no viewing skew scroll bar"
xdotool mousemove $((x + w - 5)) $((y + h / 2)) sleep 0.3
for _ in 1 2 3 4 5 6 7; do xdotool click 1 sleep 0.25; done
wait_for "the names read at skew 7" names_are "$expected"

# "Save Skewed" with the answer typed into its question.
save_skewed() {
    local ask
    click_on saveSkewedButton
    ask=$(window_titled "Save Skewed file")
    xdotool windowfocus --sync "$ask" type --delay 50 "$1"
    xdotool key Return
}

# (d) "Save Skewed" with the answer 0 writes the image in the plain order.
save_skewed 0
wait_for "the copy" test -s "$folder/SKEWED.DSK.0"
wait_for "the whole copy" bash -c "[[ \$(stat -c %s '$folder/SKEWED.DSK.0') == 256256 ]]"
[[ $("$cli" ls "$folder/SKEWED.DSK.0" | awk 'NR <= 14 { print $1 }' | tr '\n' ' ') == "$expected" ]] ||
    fail "the copy does not list in the plain order"

# (e) Ctrl+W and a double-click open the image again: it is read with the skew of opening, and the box
# shows that skew, not the 7 it showed before; the hint offers skew 7 again.
main=$(xdotool search --onlyvisible --pid "$app_pid" --name '^Morvane$' | head -n 1)
[[ -n $main ]] || fail "no main window"
xdotool windowfocus --sync "$main" key ctrl+w
wait_for "the image list to empty" bash -c "! grep -q '^imageList\.row' '$log'"
read -r x y < <(row_of hostList "$(host_row SKEWED.DSK)") || fail "no host row for SKEWED.DSK"
xdotool mousemove "$x" "$y" sleep 0.2 click --repeat 2 --delay 80 1
wait_for "the hint" logged '^directoryHint\.text Directory reads better at skew 7$'
names_are "$expected" && fail "opened again, the image lists its names without being read at skew 7"
[[ $(text_of skewValueBox) == 0 ]] || fail "opened again, the box shows skew $(text_of skewValueBox), the listing is read at 0"

# (f) "Use skew 7", then "Save Skewed" with the answer 00 (a skew of 0 under a new name): cpmtools reads
# the copy with no skew.
read -r x y w h < <(geometry_of directoryHintButton) || fail "no hint button"
xdotool mousemove $((x + w / 2)) $((y + h / 2)) sleep 0.1 click 1
wait_for "the names read at skew 7" names_are "$expected"
[[ $(text_of skewValueBox) == 7 ]] || fail "after \"Use skew 7\" the box shows $(text_of skewValueBox)"
save_skewed 00
wait_for "the whole copy" bash -c "[[ \$(stat -c %s '$folder/SKEWED.DSK.00' 2>/dev/null) == 256256 ]]"
sorted_expected=$(tr ' ' '\n' <<<"$expected" | grep . | sort | tr '\n' ' ')
[[ $(cpm_names "$folder/SKEWED.DSK.00") == "$sorted_expected" ]] ||
    fail "cpmtools reads the copy at 0 as: $(cpm_names "$folder/SKEWED.DSK.00")"
cmp -s "$folder/SKEWED.DSK.00" "$folder/SKEWED.DSK" && fail "the copy at 0 is the skew-7 image unchanged"

echo "viewing skew: all passed"
