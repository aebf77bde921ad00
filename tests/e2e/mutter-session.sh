# shellcheck shell=bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT

# Sourced by the GNOME scripts: a headless mutter of their own, in one of two
# sessions, torn down on exit. MUTTER_SESSION=wayland is GNOME on Wayland
# (mutter as the Wayland compositor with Xwayland beside it); x11 is GNOME on
# X11 (mutter as the window manager of an Xvfb). Keys and pointer go in
# through mutter, so the compositor decides where they land, as it does a
# user's. Every wait has a deadline and says what never came.
set -euo pipefail
for tool in mutter dbus-daemon Xvfb xdotool xprop xwininfo xclip; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ "${MUTTER_SESSION:-}" != wayland ] || command -v Xwayland >/dev/null ||
    { echo "SKIP: Xwayland is not installed"; exit 77; }
/usr/bin/python3 -c 'import dbus' 2>/dev/null || { echo "SKIP: python3-dbus is not installed"; exit 77; }

# mutter takes the first free X display from :0 up for its Xwayland and
# cannot be told another; it claims the number by its lock file in /tmp, as
# the sessions' Xvfbs do, so that tests running side by side never share one.
# Everything else of the session is its own: its bus, its runtime folder and
# Wayland socket, its settings.
# shellcheck source=tests/e2e/session.sh
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"
session=${MUTTER_SESSION:?wayland or x11}

export XDG_RUNTIME_DIR=$session_dir/runtime XDG_CONFIG_HOME=$session_dir/config
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The desktop's settings are its defaults, whatever the user running the tests chose.
export GSETTINGS_BACKEND=memory
unset QT_QPA_PLATFORM QT_WAYLAND_DECORATION WAYLAND_DISPLAY DISPLAY XAUTHORITY
export XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=$session

mkfifo "$session_dir/bus"
dbus-daemon --session --nofork --print-address=3 3>"$session_dir/bus" >/dev/null 2>&1 &
session_pids+=($!)
read -r -t "$patience" DBUS_SESSION_BUS_ADDRESS <"$session_dir/bus" ||
    { echo "FAIL the session bus gave no address within $patience s" >&2; exit 1; }
export DBUS_SESSION_BUS_ADDRESS

mutter_log=$session_dir/mutter.log
if [ "$session" = wayland ]; then
    mutter --headless --wayland --wayland-display=tintsmith-gnome --virtual-monitor 1280x1024 \
        --sm-disable >"$mutter_log" 2>&1 &
    mutter_pid=$!
    session_pids+=("$mutter_pid")
    xwayland_named() { grep -o 'Using public X11 display :[0-9]*' "$mutter_log"; }
    wait_until "mutter naming its Xwayland display" "$patience" xwayland_named >/dev/null
    DISPLAY=$(xwayland_named | grep -o ':[0-9]*$')
    export DISPLAY WAYLAND_DISPLAY=tintsmith-gnome
    XAUTHORITY=$(echo "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.*)
    export XAUTHORITY
else
    start_xvfb 1280x1024
    mutter --x11 --replace --sm-disable >"$mutter_log" 2>&1 &
    mutter_pid=$!
    session_pids+=("$mutter_pid")
fi
mutter_managing() {
    kill -0 "$mutter_pid" 2>/dev/null || { cat "$mutter_log" >&2; echo "FAIL mutter ended" >&2; exit 1; }
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}
wait_until "mutter managing windows on $DISPLAY" "$patience" mutter_managing

# The input helper: one command a line, answered "done" once mutter has it.
coproc input { exec /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/mutter_input.py"; }
# shellcheck disable=SC2154 # input_PID is set by coproc
session_pids+=("$input_PID")
input_answered() {
    local answer=
    read -r -t "$patience" answer <&"${input[0]}" || true
    if [ "$answer" != "done" ]; then
        echo "FAIL mutter took no input within $patience s" >&2
        exit 1
    fi
}
input_answered
send_input() {
    echo "$*" >&"${input[1]}"
    input_answered
}

# The pointer: through mutter on Wayland; on X11 mutter's remote pointer
# does not reach where it is sent (mutter 43), so through the X server's
# test extension, as the other X tests do.
pointer_click_at() {
    if [ "$session" = wayland ]; then
        send_input move "$1" "$2"
        send_input click
    else
        xdotool mousemove "$1" "$2" click 1
    fi
}

# Keys as a user types them, e.g. "send_keys alt+a" or "send_keys Escape".
send_keys() {
    local keys
    for keys in "$@"; do send_input keys "$keys"; done
}

# Clicks at a point of a window's client area.
click_at() {
    local x y
    read -r x y _ < <(window_box "$1")
    pointer_click_at "$((x + $2))" "$((y + $3))"
}

# Clicks a point of the first window's client area that the second window,
# title bar and all, does not cover; fails when it covers them all.
click_beside() {
    local -a other
    read -ra other < <(window_box "$2")
    local top=$((other[1] - $(property "$2" _NET_FRAME_EXTENTS | cut -d, -f3)))
    local -a own
    read -ra own < <(window_box "$1")
    local point x y
    for point in "$(("${own[2]}" / 2)) 4" "4 $(("${own[3]}" / 2))" "$(("${own[2]}" - 4)) $(("${own[3]}" / 2))" \
        "$(("${own[2]}" / 2)) $(("${own[3]}" - 4))"; do
        read -r x y <<<"$point"
        x=$((own[0] + x)) y=$((own[1] + y))
        if ((x < other[0] || x >= other[0] + other[2] || y < top || y >= other[1] + other[3])); then
            pointer_click_at "$x" "$y"
            return
        fi
    done
    echo "FAIL window $2 covers all of window $1" >&2
    exit 1
}

# The managed windows titled exactly TITLE, one id a line.
managed_windows_titled() {
    local id
    for id in $(xprop -root _NET_CLIENT_LIST | grep -o '0x[0-9a-f]*'); do
        [ "$(xprop -id "$id" _NET_WM_NAME 2>/dev/null)" = "_NET_WM_NAME(UTF8_STRING) = \"$1\"" ] && echo "$id"
    done
    return 0
}
managed_window_titled() {
    local ids
    ids=$(managed_windows_titled "$1")
    [ -n "$ids" ] && echo "$ids"
}
wait_for_window() {
    wait_until "a window titled $1 managed by mutter" "$patience" managed_window_titled "$1" >/dev/null
    managed_window_titled "$1"
}

active_window() {
    xprop -root _NET_ACTIVE_WINDOW | grep -o '0x[0-9a-f]*$' | sed 's/^0x0*/0x/'
}
window_active() {
    [ "$(active_window)" = "$(printf '0x%x' "$1")" ]
}
wait_for_active() {
    wait_until "window $1 active" "$patience" window_active "$1"
}

window_unmanaged() {
    ! xprop -root _NET_CLIENT_LIST | grep -qi "$(printf '0x%x' "$1")"
}

# "inside" when the first window's centre lies within the second's client area.
centre_inside() {
    local -a a b
    read -ra a < <(window_box "$1")
    read -ra b < <(window_box "$2")
    local x=$((a[0] + a[2] / 2)) y=$((a[1] + a[3] / 2))
    if ((x >= b[0] && x < b[0] + b[2] && y >= b[1] && y < b[1] + b[3])); then
        echo inside
    else
        echo "outside: centre $x,$y, window ${b[*]}"
    fi
}
# "X Y W H" of a window's client area on the screen.
window_box() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}

# A window property as mutter or the program set it, after the "= ".
property() {
    xprop -id "$1" "$2" | sed 's/^[^=]*= //'
}
