#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
# What the window manager is told about the two windows and what it then does
# with them, on the real binary under a real X server and openbox: title-bar
# hints, sizes and icons; the About window back from minimized by "About";
# the About window usable beside an open colour dialog; and Qt's own
# command-line options changing nothing.
# Usage: window_manager.sh PATH-TO-TINTSMITH
command -v xwd >/dev/null || { echo "SKIP: xwd is not installed"; exit 77; }
# shellcheck source=tests/e2e/xsession.sh
source "$(dirname "$0")/xsession.sh"
# shellcheck source=tests/e2e/xpicture.sh
source "$(dirname "$0")/xpicture.sh"
tintsmith=$1

# The names of the bits set in a number, lowest bit first: bits VALUE NAME...
bits() {
    local value=$(($1)) bit=1 name set=()
    shift
    for name; do
        ((value & bit)) && set+=("$name")
        bit=$((bit << 1))
    done
    echo "${set[*]}"
}

# _MOTIF_WM_HINTS holds five numbers: flags (which of the next fields count),
# functions (what the window manager may do to the window), decorations (what
# it draws on the frame), input mode and status.
motif_field() {
    xprop -id "$1" _MOTIF_WM_HINTS | sed 's/.*= //' | tr -d ' ' | cut -d, -f"$2"
}
motif_flags() { bits "$(motif_field "$1" 1)" functions decorations input_mode status; }
motif_functions() { bits "$(motif_field "$1" 2)" all resize move minimize maximize close; }
motif_decorations() { bits "$(motif_field "$1" 3)" all border resize_handle title menu minimize maximize; }

# What the window manager offers on the window (_NET_WM_ALLOWED_ACTIONS), as
# short names: CLOSE MOVE MINIMIZE ...
allowed_actions() {
    xprop -id "$1" _NET_WM_ALLOWED_ACTIONS | sed 's/.*= //; s/_NET_WM_ACTION_//g; s/,//g'
}
offers() {
    [[ " $(allowed_actions "$1") " == *" $2 "* ]] && echo offered || echo "not offered"
}

# "MINxMIN MAXxMAX" from WM_NORMAL_HINTS.
size_limits() {
    xprop -id "$1" WM_NORMAL_HINTS | awk '/minimum size/ {min = $(NF-2) "x" $NF}
        /maximum size/ {max = $(NF-2) "x" $NF} END {print min " " max}'
}

icon_of() { xprop -id "$1" _NET_WM_ICON | sha256sum | cut -c1-16; }
map_state() { xwininfo -id "$1" | awk '/Map State/ {print $NF}'; }
# The window manager's WM_STATE (Normal, Iconic) and the X map state.
iconified() { echo "$(xprop -id "$1" WM_STATE | awk '/window state/ {print $NF}') $(map_state "$1")"; }
active_window() { xdotool getactivewindow 2>/dev/null || true; }
hidden() { [[ "$(xprop -id "$1" _NET_WM_STATE)" == *_NET_WM_STATE_HIDDEN* ]] && echo hidden || echo shown; }
gone_or_shown() { window_gone "$1" && echo gone || echo shown; }
# The window manager's stacking order, bottom first, as decimal ids.
stacking() {
    local id
    for id in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'); do printf '%d\n' "$id"; done
}
topmost() { stacking | tail -n 1; }

start_tintsmith "$tintsmith"
open_about

# Title-bar hints. Qt asks for the resize function and handle on every titled
# window; the fixed size is given by the size hints, minimum equal to maximum,
# and so openbox offers no resize.
expect_equal "main window: Motif fields set" "$(motif_flags "$win")" "functions decorations"
expect_equal "main window: Motif functions" "$(motif_functions "$win")" "resize move minimize close"
expect_equal "main window: Motif decorations" "$(motif_decorations "$win")" \
    "border resize_handle title menu minimize"
expect_equal "About: Motif fields set" "$(motif_flags "$about")" "functions decorations"
expect_equal "About: Motif functions" "$(motif_functions "$about")" "resize move close"
expect_equal "About: Motif decorations" "$(motif_decorations "$about")" "border resize_handle title menu"
expect_equal "main window: size fixed" "$(size_limits "$win")" "379x407 379x407"
expect_equal "About: size fixed" "$(size_limits "$about")" "444x258 444x258"
# openbox reads the Motif functions for maximize, move and resize only: it
# offers minimize (and fullscreen) on every window whatever the hints say, and
# its frames show minimize and maximize buttons on both windows, maximize
# doing nothing here. So what is checked is what it offers.
for window in "$win" "$about"; do
    name=$(xdotool getwindowname "$window")
    expect_equal "$name: close" "$(offers "$window" CLOSE)" offered
    for action in MAXIMIZE_HORZ MAXIMIZE_VERT RESIZE; do
        expect_equal "$name: $action" "$(offers "$window" "$action")" "not offered"
    done
done
expect_equal "main window: minimize" "$(offers "$win" MINIMIZE)" offered

# Icons: the About window has its own; the colour dialog, which has none of
# its own, shows the main window's, the program's icon.
expect_equal "main window's icon has a 32-pixel picture" "$(xprop -id "$win" _NET_WM_ICON | grep -c 'Icon (32 x 32)')" 1
main_icon=$(icon_of "$win")
expect_equal "About's icon is its own" "$([ "$(icon_of "$about")" != "$main_icon" ] && echo own)" own
activate "$win"
xdotool key alt+p
dialog=$(wait_for_window "Color")
expect_equal "colour dialog shows the main window's icon" "$(icon_of "$dialog")" "$main_icon"

# The colour dialog blocks the main window only: About's Close still works.
# The main window and the dialog over it are first moved off that button, as
# a user would drag them.
move_window "$dialog" 620 20
move_window "$win" 600 350
click_at "$about" 220 244 # About's Close (136,232 169x25)
expect_soon "About closed while the colour dialog is open" gone gone_or_shown "$about"
expect_equal "colour dialog still open" "$(map_state "$dialog")" IsViewable
activate "$dialog"
xdotool key Escape
wait_until "colour dialog closing" "$patience" window_gone "$dialog"

# Minimized, the About window comes back to the front when "About" is pressed.
open_about
for press in "key alt+a" "click"; do
    xdotool windowminimize "$about"
    expect_soon "About minimized" "Iconic IsUnMapped" iconified "$about"
    activate "$win"
    if [ "$press" = click ]; then click_at "$win" 320 376; else xdotool key alt+a; fi # About (272,360 97x33)
    expect_soon "About active after $press" "$about" active_window
    expect_equal "About restored by $press" "$(iconified "$about") $(hidden "$about")" "Normal IsViewable shown"
    expect_equal "About on top after $press" "$(topmost)" "$about"
done
activate "$about"
xdotool key alt+c
wait_until "About closed by Alt+C" "$patience" window_gone "$about"
activate "$win"
xdotool key alt+c
expect_exit "program ends" "$app"

# Qt's own options change nothing: the same title and the same picture, down
# to the pixel, as a plain start (a right-to-left layout mirrors it).
plain_start() { exec "$tintsmith"; }
start_with_qt_options() { exec "$tintsmith" -reverse -qwindowtitle X -style windows; }
xdotool mousemove 0 0
pictures=()
for start in plain_start start_with_qt_options; do
    start_tintsmith "$start"
    expect_equal "title after $start" "$(xdotool getwindowname "$win")" "Tintsmith!"
    pictures+=("$(client_geometry "$win") $(client_picture "$win")")
    activate "$win"
    xdotool key alt+c
    expect_exit "program ends after $start" "$app"
done
expect_equal "Qt's options change no pixel" "${pictures[1]}" "${pictures[0]}"
