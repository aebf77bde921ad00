#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
# The About window beside the main window, on the real binary under a real X
# server and window manager: one copy at most, and the program ends only when
# neither window is left, whichever closes last.
# Usage: about_window.sh PATH-TO-TINTSMITH
source "$(dirname "$0")/xsession.sh"
tintsmith=$1

count_windows() {
    local n=0 id
    for id in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
        [ "$(xdotool getwindowname "$id")" = "$1" ] && n=$((n + 1))
    done
    echo "$n"
}

# Main window closed first: the About window keeps the program running.
start_tintsmith "$tintsmith"
open_about
expect_equal "About placed and sized" "$(client_geometry "$about")" "151,114 444x258"
xdotool windowactivate --sync "$win"
expect_equal "main window active" "$(xdotool getactivewindow)" "$win"
click_at "$win" 320 376 # About (272,360 97x33)
sleep 0.3
expect_equal "one About window after a second press" "$(count_windows "About!")" 1
expect_equal "second press activates About" "$(xdotool getactivewindow)" "$about"
xdotool windowactivate --sync "$win" key alt+c
sleep 0.5
expect_equal "main window gone" "$(count_windows "Tintsmith!")" 0
expect_equal "program runs on with the About window" "$(kill -0 "$app" && echo running)" running
xdotool windowactivate --sync "$about" key Escape
sleep 0.3
expect_equal "Escape does not close About" "$(count_windows "About!")" 1
xdotool windowactivate --sync "$about" key Return
expect_exit "closing About last ends the program" "$app"

# About closed first, by its close box: the main window runs on.
start_tintsmith "$tintsmith"
open_about
xdotool windowactivate --sync "$about" key alt+F4
sleep 0.5
expect_equal "About gone" "$(count_windows "About!")" 0
expect_equal "program runs on with the main window" "$(kill -0 "$app" && echo running)" running
xdotool windowactivate --sync "$win" key alt+c
expect_exit "closing the main window last ends the program" "$app"
