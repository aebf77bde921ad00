#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
# Keys typed ahead on the real binary under a real X server and openbox: the
# program is held stopped while the keys are typed, so that they all wait for
# it together, as when it is busy for a moment. Tab then Ctrl+C copies the box
# Tab reached, and Tab then typing replaces the box's text, as in a QLineEdit.
# Usage: type_ahead.sh PATH-TO-TINTSMITH
# shellcheck source=tests/e2e/xsession.sh
source "$(dirname "$0")/xsession.sh"
tintsmith=$1

# Succeeds once the program is stopped, as the kernel reports it.
process_stopped() {
    [ "$(ps -o stat= -p "$1" | cut -c1)" = T ]
}

# Types the chords while the program is stopped: they wait in its connection
# to the X server and reach it all at once when it goes on.
type_ahead() {
    kill -STOP "$app"
    wait_until "the program stopping" "$patience" process_stopped "$app"
    xdotool key --delay 0 "$@"
    kill -CONT "$app"
}

start_tintsmith "$tintsmith"

# Red at 255 and its code shown (the press of an access key is animated).
send_keys End alt+s
click_at "$win" 290 329 # Text7
expect_text "HTML code shown" "FF0000"

# From hsbRed, the first control, Tab twelve times reaches Text7.
send_keys alt+r
marker="tintsmith test marker $RANDOM$RANDOM"
offer_on_clipboard "$marker"
wait_until "the marker on the clipboard" "$patience" clipboard_is "$marker"
type_ahead Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab ctrl+c
expect_soon "Tab x12 then Ctrl+C, typed ahead, copies the code" FF0000 clipboard_text

# Shift+Tab three times from hsbRed goes back round to Text7.
send_keys alt+r
offer_on_clipboard "$marker"
wait_until "the marker on the clipboard" "$patience" clipboard_is "$marker"
type_ahead shift+Tab shift+Tab shift+Tab ctrl+c
expect_soon "Shift+Tab x3 then Ctrl+C, typed ahead, copies the code" FF0000 clipboard_text

# The swatch txtColor holds typed text; from hsbRed, Tab four times reaches
# it, and what is typed then replaces its text.
click_at "$win" 180 30 # txtColor
xdotool type xyz
expect_text "swatch holds the typed text" xyz
send_keys alt+r
type_ahead Tab Tab Tab Tab a b c
expect_text "Tab then typing, typed ahead, replaces the swatch's text" abc

activate "$win"
send_keys alt+c
expect_exit "Alt+C ends the program" "$app"
