#!/usr/bin/env bash
# The designer window under Xvfb with no window manager: "New Disk" places it wholly on the screen
# beside the main window (at its designed size, and maximised), and the questions and messages it
# raises are transient for the designer, so a window manager keeps the designer in front after them.
# Usage: designer_window.sh MORVANE MORVANE_CLI
set -euo pipefail

source "$(dirname "$(realpath "$0")")/e2e_env.bash"
e2e_fail_details() {
    echo "--- windows"
    for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        echo "$id $(xdotool getwindowname "$id") $(xdotool getwindowgeometry "$id" | tr '\n' ' ')"
    done
}

require_tools "x11-utils and xdotool" xprop xdotool
blank_image "$folder/TAKEN.DSK" 256256

start_window
main=$(xdotool search --onlyvisible --pid "$app_pid" --name '^Morvane$' | head -n 1)
[[ -n $main ]] || fail "no main window"
read -r screen_width screen_height < <(xdotool getdisplaygeometry)

# The designer's outer rectangle lies inside the screen.
on_screen() {
    local id=$1 X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$id")"
    ((X >= 0 && Y >= 0 && X + WIDTH <= screen_width && Y + HEIGHT <= screen_height)) ||
        fail "the designer lies at $X,$Y ${WIDTH}x$HEIGHT on a ${screen_width}x$screen_height screen"
}
# The window a dialog is transient for, as a number.
transient_for() {
    local id
    id=$(xprop -id "$1" WM_TRANSIENT_FOR | awk '/window id/ { print $NF }')
    [[ -n $id ]] && echo $((id))
}
# The dialog titled $1 stands over the designer; then it is answered with the key $2.
over_designer() {
    local dialog
    dialog=$(window_titled "$1")
    [[ $(transient_for "$dialog") == "$designer" ]] ||
        fail "'$1' is transient for $(transient_for "$dialog"), not the designer ($designer)"
    xdotool windowfocus --sync "$dialog" key "$2"
    wait_for "'$1' to close" bash -c "! xdotool search --onlyvisible --name '^$1\$' >/dev/null"
}

# (a) At the main window's designed size its right edge leaves too little room on a 1280-pixel screen:
# the designer still lies wholly on the screen.
click_on newDiskButton
designer=$(window_titled 'New Disk File')
wait_for "the designer in the log" logged '^designerWindow\.createButton '
on_screen "$designer"

# (b) Its messages and questions stand over it: "Create" with the name untouched, "Create" over a file
# that is there, "Save Disk Type" of a size the catalogue lacks, and closing with that type unsaved.
click_on designerWindow.createButton
over_designer 'Data Missing' Return
xdotool windowfocus --sync "$designer"
click_on designerWindow.fileNameBox
xdotool key ctrl+a type --delay 50 TAKEN.DSK
click_on designerWindow.createButton
over_designer 'Overwrite' Escape
xdotool windowfocus --sync "$designer"
click_on designerWindow.blocksBox
xdotool key ctrl+a type --delay 50 200
sleep 0.3
click_on designerWindow.saveTypeButton
over_designer 'Enter Disk Type' Escape
click_on designerWindow.exitButton
over_designer 'Unfinished Business' Return
wait_for "the designer to close" eval '! logged "^designerWindow "'

# (c) The main window as large as the screen: the designer opens over it, still wholly on the screen.
xdotool windowmove --sync "$main" 0 0 windowsize --sync "$main" "$screen_width" "$screen_height"
click_on newDiskButton
designer=$(window_titled 'New Disk File')
wait_for "the designer in the log" logged '^designerWindow\.createButton '
on_screen "$designer"

echo "designer window: all passed"
