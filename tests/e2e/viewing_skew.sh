#!/usr/bin/env bash
# The real main window under Xvfb, driven with real pointer events: open an 8" image stored at skew 6,
# show the skew tools with the "Adj" box of the Disk Parameter Block window, step the viewing skew to
# 6 with the scroll bar's arrow and see the right file names; then save a copy with no skew.
# Usage: viewing_skew.sh MORVANE MORVANE_CLI
set -euo pipefail

source "$(dirname "$(realpath "$0")")/e2e_env.bash"

# Fourteen files: the directory runs into its fourth sector, which skew 6 stores in physical sector
# 19, beyond the sixteen the plain order reads as directory.
printf '00E90300 1A00030700F2003F00C00010000200 = 8" SSSD 77x26x128, 243K\r\n' >"$folder/CPMDisks.txt"
head -c 256256 /dev/zero | tr '\0' '\345' >"$stage/PLAIN.DSK"
expected=
for i in $(seq -w 1 14); do
    printf 'file %s\r\n' "$i" >"$stage/FILE$i.TXT"
    "$cli" --no put "$stage/PLAIN.DSK" "$stage/FILE$i.TXT" || fail "could not prepare FILE$i.TXT"
    expected+="FILE$i.TXT "
done
"$cli" --folder "$stage" skew "$stage/PLAIN.DSK" 6 || fail "could not store the image at skew 6"
mv "$stage/PLAIN.DSK.6" "$folder/SKEWED.DSK"
[[ $("$cli" ls "$folder/SKEWED.DSK" --skew 6 | awk 'NR <= 14 { print $1 }' | tr '\n' ' ') == "$expected" ]] ||
    fail "the prepared image does not list at skew 6"

(cd "$folder" && exec env MORVANE_E2E_LOG="$log" "$app" >"$work/app.out" 2>&1) &
app_pid=$!
wait_for "the window to be ready" logged '^ready$'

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

# (c) Six clicks on the scroll bar's right arrow (beyond the value box over its track): skew 6.
read -r x y w h < <(geometry_of skewScrollBar) || fail "no viewing skew scroll bar"
xdotool mousemove $((x + w - 5)) $((y + h / 2)) sleep 0.3
for _ in 1 2 3 4 5 6; do xdotool click 1 sleep 0.25; done
wait_for "the names read at skew 6" names_are "$expected"

# (d) "Save Skewed" with the answer 0 writes the image in the plain order.
read -r x y w h < <(geometry_of saveSkewedButton) || fail "no Save Skewed button"
xdotool mousemove $((x + w / 2)) $((y + h / 2)) sleep 0.1 click 1
ask=$(timeout 20 xdotool search --sync --onlyvisible --name '^Save Skewed file$' | head -n 1) || true
[[ -n $ask ]] || fail "no Save Skewed file question"
xdotool windowfocus --sync "$ask" type --delay 50 0
xdotool key Return
wait_for "the copy" test -s "$folder/SKEWED.DSK.0"
wait_for "the whole copy" bash -c "[[ \$(stat -c %s '$folder/SKEWED.DSK.0') == 256256 ]]"
[[ $("$cli" ls "$folder/SKEWED.DSK.0" | awk 'NR <= 14 { print $1 }' | tr '\n' ' ') == "$expected" ]] ||
    fail "the copy does not list in the plain order"

echo "viewing skew: all passed"
