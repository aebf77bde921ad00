# shellcheck shell=bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT

# Sourced by the end-to-end scripts: a private X server (XSESSION_SCREEN, default
# 1024x768) with a window manager, torn down on exit, and the steps the scripts
# share. Nothing here sleeps and hopes: every step waits for what it needs to
# see, up to a deadline a loaded machine still meets, and then fails saying
# what never came.
set -euo pipefail
# Without the tools there is nothing to test on: skip (77), saying what is missing.
for tool in Xvfb openbox xdotool xclip xwininfo xprop; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

# shellcheck source=tests/e2e/session.sh
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"

start_xvfb "${XSESSION_SCREEN:-1024x768}"
unset QT_QPA_PLATFORM
# openbox runs its start-up command once it manages windows; one mapped
# earlier might never be managed.
openbox --startup "touch '$session_dir/wm-ready'" >"$session_dir/wm.log" 2>&1 &
session_pids+=($!)
wait_until "openbox running" "$patience" test -e "$session_dir/wm-ready"

# The visible windows titled exactly TITLE, one id a line.
windows_titled() {
    local pattern
    pattern=$(printf '%s' "$1" | sed 's/[][\\.*^$+?(){}|]/\\&/g')
    xdotool search --onlyvisible --name "^$pattern\$" 2>/dev/null
}

# Succeeds when the window is on the screen inside the window manager's frame.
window_managed() {
    xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q =
}

# Succeeds once the window manager has handed the focus to the window.
window_active() {
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]
}

# Succeeds once the window is off the screen, hidden or destroyed.
window_gone() {
    ! xwininfo -id "$1" 2>/dev/null | grep -q IsViewable
}

# Prints the id of a visible window titled exactly TITLE that the window
# manager has framed; fails when there is none.
framed_window_titled() {
    local id
    for id in $(windows_titled "$1"); do
        window_managed "$id" && { echo "$id"; return; }
    done
    return 1
}

# Waits for a top-level window with exactly this title, managed by the window
# manager, and prints its id.
wait_for_window() {
    wait_until "a window titled $1 framed by the window manager" "$patience" framed_window_titled "$1"
}

# Succeeds once the window's client area is no longer where it was.
window_moved_from() {
    [ "$(client_geometry "$1")" != "$2" ]
}

# Moves a window as a user drags it and waits until it has moved.
move_window() {
    local before
    before=$(client_geometry "$1")
    xdotool windowmove "$1" "$2" "$3"
    wait_until "window $1 moved to $2,$3" "$patience" window_moved_from "$1" "$before"
}

# Waits for the window manager to have made the window the active one.
wait_for_active() {
    wait_until "window $1 active" "$patience" window_active "$1"
}

# Asks the window manager to activate the window and waits until it has; keys
# sent after this go to that window.
activate() {
    xdotool windowactivate "$1" 2>/dev/null || true # the wait says when it did not work
    wait_for_active "$1"
}

# Presses Alt+A on the main window and waits for the About window; sets about.
open_about() {
    activate "$win"
    xdotool key alt+a
    about=$(wait_for_window "About!")
    wait_for_active "$about"
}

# Where a window's client area is on the screen, and its size: "X,Y WxH".
client_geometry() {
    local x y w h
    read -r x y w h < <(window_box "$1")
    echo "$x,$y ${w}x$h"
}

# Types each chord (ctrl+a, alt+s) to the window that has the keyboard.
send_keys() {
    xdotool key "$@"
}

# Clicks at a point of a window's client area, in logical pixels. The program
# takes the click before any key or click sent after it.
click_at() {
    xdotool mousemove --window "$1" "$2" "$3" click 1
}

# The focused text box's text, once it reads EXPECTED.
expect_text() {
    expect_soon "$1" "$2" copy_focused_text
}
