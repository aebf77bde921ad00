# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT

# Sourced by the end-to-end scripts: a private X server (XSESSION_SCREEN, default
# 1024x768) with a window manager,
# torn down on exit.
set -euo pipefail
# Without the tools there is nothing to test on: skip (77), saying what is missing.
for tool in Xvfb openbox xdotool xclip xwininfo xprop; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
session_dir=$(mktemp -d)
cleanup_session() {
    kill "${wm_pid:-}" "${xvfb_pid:-}" 2>/dev/null || true
    rm -rf "$session_dir"
}
trap cleanup_session EXIT
exec 3>"$session_dir/display"
Xvfb -displayfd 3 -screen 0 "${XSESSION_SCREEN:-1024x768}x24" -nolisten tcp >"$session_dir/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$session_dir/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$session_dir/display")"
unset QT_QPA_PLATFORM
openbox >"$session_dir/wm.log" 2>&1 &
wm_pid=$!
# openbox names itself on the root window before it manages new windows; a
# window mapped in between is never managed, so give it a moment more.
for _ in $(seq 100); do xprop -root _OPENBOX_PID 2>/dev/null | grep -q = && break; sleep 0.05; done
sleep 0.5

# Waits for a top-level window with exactly this title and prints its id.
wait_for_window() {
    local id
    for _ in $(seq 200); do
        for id in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
            [ "$(xdotool getwindowname "$id")" = "$1" ] && { echo "$id"; return; }
        done
        sleep 0.05
    done
    echo "no window titled $1" >&2
    return 1
}

# Starts Tintsmith and waits for its main window; sets app (its pid) and win.
start_tintsmith() {
    "$1" &
    # (an environment given before the call, such as QT_SCALE_FACTOR, reaches the program)
    app=$!
    win=$(wait_for_window "Tintsmith!")
    sleep 0.3
}

# Presses Alt+A on the main window and waits for the About window; sets about.
open_about() {
    xdotool windowactivate --sync "$win" key alt+a
    about=$(wait_for_window "About!")
    sleep 0.3
}

# Where a window's client area is on the screen, and its size: "X,Y WxH".
client_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x "," y " " w "x" h}'
}

# Clicks at a point of a window's client area, in logical pixels.
click_at() {
    xdotool mousemove --window "$1" "$2" "$3" click 1
    sleep 0.15
}

# Selects all of the focused text box, copies it and prints the clipboard.
copy_focused_text() {
    xdotool key ctrl+a ctrl+c
    sleep 0.2
    xclip -o -selection clipboard
}

expect_equal() {
    if [ "$2" != "$3" ]; then
        printf 'FAIL %s: got [%s], expected [%s]\n' "$1" "$2" "$3"
        exit 1
    fi
    printf 'ok   %s\n' "$1"
}

# Waits for a process to end and checks that it ended well.
expect_exit() {
    local status=0
    for _ in $(seq 100); do kill -0 "$2" 2>/dev/null || break; sleep 0.05; done
    if kill -0 "$2" 2>/dev/null; then
        echo "FAIL $1: still running"
        exit 1
    fi
    wait "$2" || status=$?
    expect_equal "$1" "$status" 0
}
