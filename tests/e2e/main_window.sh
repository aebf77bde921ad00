#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
# The real binary on a real X server with a window manager, driven by mouse and
# keyboard, its texts read back by copying them.
# Usage: main_window.sh PATH-TO-TINTSMITH
# shellcheck source=tests/e2e/xsession.sh
source "$(dirname "$0")/xsession.sh"
tintsmith=$1

start_tintsmith "$tintsmith"
expect_soon "client area placed and sized" "184,36 379x407" client_geometry "$win"

# The right arrow of hsbRed (56,80 305x17), then SHOW ME CODE (8,312 137x25).
click_at "$win" 355 88
click_at "$win" 76 324
click_at "$win" 290 329 # Text7
expect_text "HTML code after one right-arrow click" "010000"
click_at "$win" 110 185 # Text3, inside Frame1
expect_text "red decimal text" " 1"

# Keyboard only: Alt+G focuses the green bar, End takes it to 255, Alt+S shows
# the code (an access key's press is animated: the code comes a moment later).
xdotool key alt+g End alt+s
click_at "$win" 290 329
expect_text "HTML code after Alt+G End Alt+S" "01FF00"
click_at "$win" 285 209 # Text5, inside Frame2
expect_text "green hex pair" "FF"

# Typing into the swatch keeps the text and changes no code.
click_at "$win" 180 30
xdotool type "typed"
expect_text "swatch keeps typed text" "typed"

# The colour dialog by keyboard: from black up five rows to 255,128,128, Enter.
activate "$win"
xdotool key alt+p
dialog=$(wait_for_window "Color")
wait_for_active "$dialog"
xdotool key Up Up Up Up Up Return
wait_until "the colour dialog closing on Return" "$patience" window_gone "$dialog"
click_at "$win" 285 185 # Text4
expect_text "palette colour moves red" "FF"
click_at "$win" 110 233 # Text1
expect_text "palette colour moves blue" " 128"

# Cancel leaves the mix as it is.
activate "$win"
xdotool key alt+p
dialog=$(wait_for_window "Color")
wait_for_active "$dialog"
xdotool key Down Escape
wait_until "the colour dialog closing on Escape" "$patience" window_gone "$dialog"
click_at "$win" 110 233
expect_equal "Cancel keeps blue" "$(copy_focused_text)" " 128"

# The window manager's close (Alt+F4, the close box's path) ends the program.
activate "$win"
xdotool key alt+F4
expect_exit "close box ends the program" "$app"

# And so does Alt+C on a fresh start.
start_tintsmith "$tintsmith"
activate "$win"
xdotool key alt+c
expect_exit "Alt+C ends the program" "$app"
