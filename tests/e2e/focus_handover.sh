#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
# The keyboard handed to another program after the colour chooser closes, on
# the real binary under a real X server and window manager (openbox, kwin_x11
# or mutter on X11): one click on another program's window (xlogo) gives it
# the keyboard, and Tintsmith never takes it back; before that, with no click,
# the main window has the keyboard again, so Alt+A works.
# Usage: focus_handover.sh openbox|kwin|mutter PATH-TO-TINTSMITH [BUILD-FOLDER]
window_manager=$1
tintsmith=$2
for tool in xlogo xwd; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
case $window_manager in
openbox)
    # shellcheck source=tests/e2e/xsession.sh
    source "$(dirname "$0")/xsession.sh"
    ;;
kwin)
    KWIN_SESSION=x11
    KWIN_BUILD_DIR=$3
    # shellcheck source=tests/e2e/kwin-session.sh
    source "$(dirname "$0")/kwin-session.sh"
    ;;
mutter)
    MUTTER_SESSION=x11
    # shellcheck source=tests/e2e/mutter-session.sh
    source "$(dirname "$0")/mutter-session.sh"
    ;;
*)
    echo "the window manager must be openbox, kwin or mutter" >&2
    exit 2
    ;;
esac
# shellcheck source=tests/e2e/xpicture.sh
source "$(dirname "$0")/xpicture.sh"

# What follows speaks X11 alone, the same to the three window managers.

# The id of the window titled exactly TITLE that the window manager manages,
# as a decimal number; fails while there is none.
managed_titled() {
    local id
    for id in $(xprop -root _NET_CLIENT_LIST | grep -o '0x[0-9a-f]*'); do
        if [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ]; then
            echo $((id))
            return
        fi
    done
    return 1
}
wait_for_managed() {
    wait_until "a window titled $1 managed by $window_manager" "$patience" managed_titled "$1"
}
not_managed() {
    ! managed_titled "$1" >/dev/null
}

# Succeeds while the window has the X keyboard focus and the window manager
# shows it as the active window. Says where both are whenever that changes,
# so that a wait that fails shows where they stayed.
keyboard_seen=
has_keyboard() {
    local focus active
    focus=$(xdotool getwindowfocus 2>/dev/null)
    active=$(($(xprop -root _NET_ACTIVE_WINDOW | grep -o '0x[0-9a-f]*$')))
    if [ "$focus $active" != "$keyboard_seen" ]; then
        keyboard_seen="$focus $active"
        echo "     (the X focus on $focus, the active window $active)"
    fi
    [ "$focus" = "$1" ] && [ "$active" = "$1" ]
}
wait_for_keyboard() {
    wait_until "$2 having the keyboard" "$patience" has_keyboard "$1"
}

click_in() {
    xdotool mousemove --window "$1" "$2" "$3" click 1
}
# Clicks the main window until it has the keyboard: mutter 43 under load now
# and then takes no notice of a click that comes just after it has handed
# xlogo the keyboard, and neither the focus nor the active window moves.
click_main_for_keyboard() {
    # between the lower rule and the buttons
    repeat_until "the main window, clicked, having the keyboard" "click_in $main 150 352" has_keyboard "$main"
}

window_place() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x "," y}'
}
placed_elsewhere() {
    [ "$(window_place "$1")" != "$2" ]
}
picture_differs() {
    [ "$(client_picture "$1")" != "$2" ]
}

# Opens the chooser by Alt+P and closes it by KEY; the main window then has the keyboard.
chooser_opened_and_closed_by() {
    local chooser
    xdotool key alt+p
    chooser=$(wait_for_managed Color)
    wait_for_keyboard "$chooser" "the chooser"
    xdotool key "$1"
    wait_until "the chooser closing on $1" "$patience" not_managed Color
    wait_for_keyboard "$main" "the main window after $1 closed the chooser"
}

"$tintsmith" &
app=$!
main=$(wait_for_managed "Tintsmith!")
wait_for_keyboard "$main" "the main window at start"
xlogo -geometry 160x160+700+500 &
session_pids+=($!)
xlogo=$(wait_for_managed xlogo)
# Each of the three window managers hands a new window the keyboard, under
# load some time after managing it: clicked before that, the main window
# would lose the keyboard to xlogo again.
wait_for_keyboard "$xlogo" "xlogo, new"
click_main_for_keyboard

# The focus on "Close", whose focus frame shows whether the window has the keyboard.
xdotool key alt+r Tab Tab Tab

for closing_key in Return Escape; do
    # Without a click the main window has the keyboard again once the chooser
    # has closed: Alt+A opens About, and Alt+C closes it.
    chooser_opened_and_closed_by "$closing_key"
    xdotool key alt+a
    about=$(wait_for_managed "About!")
    wait_for_keyboard "$about" "About, opened by Alt+A after $closing_key closed the chooser"
    xdotool key alt+c
    wait_until "About closing on Alt+C" "$patience" not_managed "About!"
    wait_for_keyboard "$main" "the main window after About closed"
    echo "ok   Alt+A works at once after $closing_key closed the chooser"

    # One click on xlogo, at once after the chooser has closed, hands it the keyboard.
    chooser_opened_and_closed_by "$closing_key"
    with_keyboard=$(client_picture "$main")
    click_in "$xlogo" 80 80
    wait_for_keyboard "$xlogo" "xlogo, clicked after $closing_key closed the chooser"
    # Tintsmith has taken in its loss of the keyboard once it draws what it
    # was sent after it: the pointer over "Close", which lights it (Qt 6.11
    # draws the focus frame with and without the keyboard, so that alone
    # shows nothing there). Whatever it asked of the window manager by then,
    # the window manager has done once it has moved xlogo, asked after.
    xdotool mousemove --window "$main" 56 376
    wait_until "Tintsmith drawing the pointer over Close, after its loss of the keyboard" "$patience" \
        picture_differs "$main" "$with_keyboard"
    place=$(window_place "$xlogo")
    xdotool windowmove "$xlogo" "$((${place%,*} - 10))" "${place#*,}"
    wait_until "$window_manager moving xlogo" "$patience" placed_elsewhere "$xlogo" "$place"
    if ! has_keyboard "$xlogo"; then
        echo "FAIL Tintsmith took the keyboard back from xlogo after $closing_key closed the chooser:" \
            "focus on $(xdotool getwindowfocus), main window $main, xlogo $xlogo"
        exit 1
    fi
    echo "ok   one click on xlogo after $closing_key closed the chooser gives it the keyboard for good"
    click_main_for_keyboard
done

xdotool key alt+c
expect_exit "Alt+C ends the program" "$app"
