#!/usr/bin/env bash
# The real main window under Xvfb: open an 8" image whose one file reads alike as the catalogue's type
# and as a format of 2 KB blocks, pick that format in the list beside the caption line with the
# pointer and the keyboard, and see it shown, the caption naming it and the choice remembered.
# Usage: format_picker.sh MORVANE MORVANE_CLI
set -euo pipefail

source "$(dirname "$(realpath "$0")")/e2e_env.bash"
export XDG_CONFIG_HOME=$work/config

cat >"$folder/diskdefs" <<'DEFS'
diskdef sssd-2k
  seclen 128
  tracks 77
  sectrk 26
  blocksize 2048
  maxdir 64
  boottrk 2
  os 2.2
end
DEFS
blank_image "$stage/ONE.DSK" 256256
printf 'one small file\r\n' >"$stage/ONE.TXT"
"$cli" --no put "$stage/ONE.DSK" "$stage/ONE.TXT" || fail "could not prepare ONE.DSK"
mv "$stage/ONE.DSK" "$folder/ONE.DSK"

start_window

# Opened, the image is read as the catalogue's type, which the picker shows, tied with sssd-2k.
read -r x y < <(row_of hostList "$(host_row ONE.DSK)") || fail "no host row for ONE.DSK"
xdotool mousemove "$x" "$y" sleep 0.2 click --repeat 2 --delay 80 1
wait_for "the image list" logged '^imageList\.text0 ONE\.TXT'
wait_for "the type in the picker" logged '^formatPicker\.text 8" SSSD 77x26x128, 243K (.*)  tied$'
logged '^formatPicker\.item1 sssd-2k (.*)  tied$' || fail "the picker does not offer sssd-2k"
caption=$(sed -n 's/^captionLine\.text //p' "$log")
[[ $caption == "$folder/ONE.DSK "*' 8" SSSD 77x26x128, 243K' ]] || fail "the caption names $caption"

# Picked with the pointer and the keyboard: the image is read as sssd-2k, which the caption names, and the
# choice is remembered for the file.
click_on formatPicker
sleep 0.5
xdotool key Down sleep 0.2 key Return
wait_for "sssd-2k in the picker" logged '^formatPicker\.text sssd-2k ('
wait_for "sssd-2k in the caption" logged "^captionLine\\.text $folder/ONE\\.DSK  *sssd-2k\$"
names_are "ONE.TXT " || fail "the file is not listed after the pick: $(shown_names)"
grep -q "ONE.DSK.*format	sssd-2k	" "$XDG_CONFIG_HOME/morvane/formats-chosen" || fail "the pick was not remembered"
[[ $("$cli" --folder "$folder" detect "$folder/ONE.DSK" | grep -c '^format sssd-2k .*  remembered$') == 1 ]] ||
    fail "detect does not mark the format picked"

echo "format picker: all passed"
