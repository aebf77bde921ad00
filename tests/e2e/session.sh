# shellcheck shell=bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT

# Sourced first by the desktop sessions (openbox, mutter, KWin): the session's
# private folder, everything it started ended on exit, a private Xvfb, and the
# copy of the focused text box by which the tests read the program. A session
# gives send_keys, which types chords (ctrl+a, alt+s) as a user does.

# shellcheck source=tests/e2e/waits.sh
source "$(dirname "${BASH_SOURCE[0]}")/waits.sh"

session_dir=$(mktemp -d)
# The session's servers, in the order they started.
session_pids=()
cleanup_session() {
    # The program first, so that it does not lose its display under it; only
    # while it is a child still running, its pid not yet anyone else's.
    if [ -n "${app:-}" ] && jobs -p | grep -qx "$app"; then
        kill "$app" 2>/dev/null || true
    fi
    ((${#session_pids[@]} == 0)) || kill "${session_pids[@]}" 2>/dev/null || true
    rm -rf "$session_dir"
}
trap cleanup_session EXIT

# Succeeds once the session's Xvfb holds the lock of display NUMBER and
# answers there: another server may answer on a number this one then fails to get.
xvfb_up() {
    [ "$( { tr -d ' \n' <"/tmp/.X$1-lock"; } 2>/dev/null)" = "$xvfb_pid" ] &&
        xwininfo -root -display ":$1" >/dev/null 2>&1
}
xvfb_up_or_ended() {
    xvfb_up "$1" || process_gone "$xvfb_pid"
}

# Starts an Xvfb of the session's own with a screen of SIZE (WxH) and exports
# DISPLAY. Every X server, mutter's Xwayland too, claims its display number by
# a lock file in /tmp, and a server that finds the number's lock free may
# remove the number's socket; Xvfb's -displayfd takes a free socket but no
# lock (Xvfb 21.1), so the number is chosen here and Xvfb locks it. Should
# another server hold the number first (its lock, or its socket, which a
# server in another root can hold), this Xvfb ends and the next is tried.
# The numbers start at a random one of :20 to :219, past mutter's from :0 up,
# so that sessions starting together seldom try the same.
start_xvfb() {
    local first=$((RANDOM % 200)) try number
    for ((try = 0; try < 200; try++)); do
        number=$((20 + (first + try) % 200))
        [ ! -e "/tmp/.X$number-lock" ] || continue
        Xvfb ":$number" -screen 0 "$1x24" -nolisten tcp >"$session_dir/xvfb.log" 2>&1 &
        xvfb_pid=$!
        session_pids+=("$xvfb_pid")
        wait_until "Xvfb taking connections on :$number" "$patience" xvfb_up_or_ended "$number"
        if xvfb_up "$number"; then
            export DISPLAY=":$number"
            return
        fi
        grep -qE "already (active|running)" "$session_dir/xvfb.log" || {
            echo "FAIL Xvfb on :$number ended:" >&2
            cat "$session_dir/xvfb.log" >&2
            exit 1
        }
    done
    echo "FAIL no free X display from :20 to :219" >&2
    exit 1
}

# The clipboard: wl-clipboard's where the program is a Wayland client, the X
# server's otherwise (mutter's Xwayland included).
clipboard_text() {
    if [ "${QT_QPA_PLATFORM:-}" = wayland ]; then
        wl-paste --no-newline
    else
        xclip -o -selection clipboard
    fi
}
offer_on_clipboard() {
    if [ "${QT_QPA_PLATFORM:-}" = wayland ]; then
        # wl-copy serves the text from a process of its own until a copy replaces it.
        printf '%s' "$1" | wl-copy >/dev/null 2>&1
    else
        printf '%s' "$1" | xclip -selection clipboard -i >/dev/null 2>&1
    fi
}
clipboard_is() {
    [ "$(clipboard_text 2>/dev/null)" = "$1" ]
}
clipboard_is_not() {
    local text
    text=$(clipboard_text 2>/dev/null) && [ "$text" != "$1" ]
}
# Copies the focused text box; succeeds once the clipboard no longer holds MARKER.
copied_over() {
    send_keys ctrl+a ctrl+c
    clipboard_is_not "$1"
}

# Selects all of the focused text box, copies it and prints the clipboard. The
# clipboard holds a marker first, so that what is printed is the new copy,
# never an earlier one: xclip returns before the process it forks has taken
# the clipboard, so the marker is waited for. A box with no text copies
# nothing, and the code comes a moment after Alt+S (an access key's press is
# animated), so the copy is made again until the clipboard holds it.
copy_focused_text() {
    local marker="tintsmith test marker $RANDOM$RANDOM"
    offer_on_clipboard "$marker"
    wait_until "the marker on the clipboard" "$patience" clipboard_is "$marker"
    wait_until "a copy of the focused text box, with text in it" "$patience" copied_over "$marker"
    clipboard_text
}
