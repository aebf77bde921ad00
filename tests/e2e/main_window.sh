#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
# The real binary on a real X server with a window manager, driven by mouse and
# keyboard, its texts read back by copying them.
# Usage: main_window.sh PATH-TO-TINTSMITH
source "$(dirname "$0")/xsession.sh"
tintsmith=$1

start_tintsmith "$tintsmith"
expect_equal "client area placed and sized" "$(client_geometry "$win")" "184,36 379x407"

# The right arrow of hsbRed (56,80 305x17), then SHOW ME CODE (8,312 137x25).
click_at "$win" 355 88
click_at "$win" 76 324
click_at "$win" 290 329 # Text7
expect_equal "HTML code after one right-arrow click" "$(copy_focused_text)" "010000"
click_at "$win" 110 185 # Text3, inside Frame1
expect_equal "red decimal text" "$(copy_focused_text)" " 1"

# Keyboard only: Alt+G focuses the green bar, End takes it to 255, Alt+S shows the code.
xdotool key alt+g End alt+s
sleep 0.3
click_at "$win" 290 329
expect_equal "HTML code after Alt+G End Alt+S" "$(copy_focused_text)" "01FF00"
click_at "$win" 285 209 # Text5, inside Frame2
expect_equal "green hex pair" "$(copy_focused_text)" "FF"

# Typing into the swatch keeps the text and changes no code.
click_at "$win" 180 30
xdotool type "typed"
expect_equal "swatch keeps typed text" "$(copy_focused_text)" "typed"

# The colour dialog by keyboard: from black up five rows to 255,128,128, Enter.
xdotool windowactivate --sync "$win" key alt+p
dialog=$(wait_for_window "Color")
sleep 0.3
xdotool key Up Up Up Up Up Return
sleep 0.3
click_at "$win" 285 185 # Text4
expect_equal "palette colour moves red" "$(copy_focused_text)" "FF"
click_at "$win" 110 233 # Text1
expect_equal "palette colour moves blue" "$(copy_focused_text)" " 128"

# Cancel leaves the mix as it is.
xdotool windowactivate --sync "$win" key alt+p
dialog=$(wait_for_window "Color")
sleep 0.3
xdotool key Down Escape
sleep 0.3
click_at "$win" 110 233
expect_equal "Cancel keeps blue" "$(copy_focused_text)" " 128"

# The window manager's close (Alt+F4, the close box's path) ends the program.
xdotool windowactivate --sync "$win" key alt+F4
expect_exit "close box ends the program" "$app"

# And so does Alt+C on a fresh start.
start_tintsmith "$tintsmith"
xdotool windowactivate --sync "$win" key alt+c
expect_exit "Alt+C ends the program" "$app"
