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

# Everything of the session is its own: its bus, its runtime folder and
# Wayland socket, its settings, its X display.
# shellcheck source=tests/e2e/session.sh
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"
session=${MUTTER_SESSION:?wayland or x11}

export XDG_RUNTIME_DIR=$session_dir/runtime XDG_CONFIG_HOME=$session_dir/config
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The desktop's settings are its defaults, whatever the user running the tests chose.
export GSETTINGS_BACKEND=memory
unset QT_QPA_PLATFORM QT_WAYLAND_DECORATION WAYLAND_DISPLAY DISPLAY XAUTHORITY
export XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=$session
start_session_bus activating

# No session manager: mutter up to 49 registers with one unless told not to;
# mutter 50 has none and refuses the option.
mutter_options=()
! mutter --help 2>&1 | grep -q -- --sm-disable || mutter_options+=(--sm-disable)
mutter_log=$session_dir/mutter.log
# mutter's log; and, should it fail to open the display, where the display
# stands: whether the X server answers now, its socket file and the lock
# files (mutter 43 on X11 was seen, rarely, unable to open a display that
# Xvfb had answered on a moment before).
show_mutter_log() {
    cat "$mutter_log"
    if grep -q "Unable to open display" "$mutter_log"; then
        x_server_answers && echo "(the X server on $DISPLAY answers now)" || echo "(the X server on $DISPLAY does not answer now)"
        ls -l /tmp/.X11-unix/ /tmp/.X*-lock 2>&1
    fi
}

# The X display of mutter's Xwayland. mutter takes the first free number from
# :0 up and cannot be told another; it claims it by a lock file in /tmp that
# holds its own pid, and Xwayland takes connections once the display's socket
# is there.
xwayland_display() {
    local lock
    for lock in /tmp/.X*-lock; do
        [ "$( { tr -d ' \n' <"$lock"; } 2>/dev/null)" = "$mutter_pid" ] || continue
        lock=${lock#/tmp/.X}
        [ -S "/tmp/.X11-unix/X${lock%-lock}" ] && echo ":${lock%-lock}" && return
    done
    return 1
}

mutter_managing() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}
mutter_managing_or_gone() { mutter_managing || process_gone "$mutter_pid"; }

# mutter on X11. mutter 43 was seen, rarely and only on a busy machine, to end
# at once unable to open the display, while the X server answered on it just
# after with its socket in place (show_mutter_log); it is then started again,
# twice at most, and what it said is shown.
start_mutter_x11() {
    local attempt
    local -a others=("${session_pids[@]}")
    for attempt in 1 2 3; do
        mutter --x11 --replace "${mutter_options[@]}" >"$mutter_log" 2>&1 &
        mutter_pid=$!
        session_pids=("${others[@]}" "$mutter_pid")
        wait_until "mutter managing windows on $DISPLAY, or ending" "$patience" mutter_managing_or_gone
        if mutter_managing || ! grep -q "Unable to open display" "$mutter_log" || ((attempt == 3)); then
            return
        fi
        echo "note: mutter could not open $DISPLAY (attempt $attempt), started again; what it said:" >&2
        show_mutter_log >&2
    done
}

if [ "$session" = wayland ]; then
    mutter --headless --wayland --wayland-display=tintsmith-gnome --virtual-monitor 1280x1024 \
        "${mutter_options[@]}" >"$mutter_log" 2>&1 &
    mutter_pid=$!
    session_pids+=("$mutter_pid")
    wait_on_server "mutter's Xwayland display" "$mutter_pid" show_mutter_log xwayland_display >/dev/null
    DISPLAY=$(xwayland_display)
    export DISPLAY WAYLAND_DISPLAY=tintsmith-gnome
    XAUTHORITY=$(echo "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.*)
    export XAUTHORITY
else
    start_xvfb 1280x1024
    start_mutter_x11
fi
wait_on_server "mutter managing windows on $DISPLAY" "$mutter_pid" show_mutter_log mutter_managing

start_input_helper show_mutter_log /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/mutter_input.py"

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
# Active as mutter says it (_NET_ACTIVE_WINDOW) and holding the X focus, to
# which the X server gives the keys: mutter names the window active as it
# hands it the focus, before the window has it.
window_active() {
    [ "$(active_window)" = "$(printf '0x%x' "$1")" ] && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$(($1))" ]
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

# A window property as mutter or the program set it, after the "= ".
property() {
    xprop -id "$1" "$2" | sed 's/^[^=]*= //'
}
