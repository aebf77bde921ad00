#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
# The About window beside the main window, on the real binary under a real X
# server and window manager: one copy at most, and the program ends only when
# neither window is left, whichever closes last.
# Usage: about_window.sh PATH-TO-TINTSMITH
# shellcheck source=tests/e2e/xsession.sh
source "$(dirname "$0")/xsession.sh"
tintsmith=$1

count_windows() {
    { windows_titled "$1" || true; } | wc -l
}

# Copies a text box of the main window. The program answers the copy only
# after it has handled every key and click sent before, so what those did
# shows by then.
sync_with_program() {
    activate "$win"
    click_at "$win" 110 233 # Text1
    copy_focused_text >/dev/null
}

# Main window closed first: the About window keeps the program running.
start_tintsmith "$tintsmith"
open_about
expect_soon "About placed and sized" "151,114 444x258" client_geometry "$about"
activate "$about"
xdotool key Escape
sync_with_program
expect_equal "Escape does not close About" "$(count_windows "About!")" 1
activate "$win"
click_at "$win" 320 376 # About (272,360 97x33)
expect_soon "second press activates About" "$about" xdotool getactivewindow
expect_equal "one About window after a second press" "$(count_windows "About!")" 1
activate "$win"
xdotool key alt+c
expect_soon "main window gone" 0 count_windows "Tintsmith!"
expect_equal "program runs on with the About window" "$(kill -0 "$app" && echo running)" running
activate "$about"
xdotool key Return
expect_exit "closing About last ends the program" "$app"

# About closed first, by its close box: the main window runs on.
start_tintsmith "$tintsmith"
open_about
activate "$about"
xdotool key alt+F4
expect_soon "About gone" 0 count_windows "About!"
sync_with_program
expect_equal "program runs on with the main window" "$(kill -0 "$app" && echo running)" running
activate "$win"
xdotool key alt+c
expect_exit "closing the main window last ends the program" "$app"
