# shellcheck shell=bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT

# Sourced first by the desktop sessions (openbox, mutter, KWin): the session's
# private folder, everything it started ended on exit, its D-Bus session bus,
# a private Xvfb, and the copy of the focused text box by which the tests
# read the program. A session
# gives send_keys, which types chords (ctrl+a, alt+s) as a user does.

# shellcheck source=tests/e2e/waits.sh
source "$(dirname "${BASH_SOURCE[0]}")/waits.sh"
# shellcheck source=tests/e2e/session-bus.sh
source "$(dirname "${BASH_SOURCE[0]}")/session-bus.sh"

session_dir=$(mktemp -d)
# The session's servers, in the order they started.
session_pids=()

# The processes below PID, each after its parent.
process_tree() {
    local child
    local -a children
    read -r -a children < <(cat /proc/"$1"/task/*/children 2>/dev/null) || true
    for child in "${children[@]}"; do
        echo "$child"
        process_tree "$child"
    done
}

# Ends the program, then every server of the session with all it started
# (what the bus started on demand, the accessibility bus's own bus), and
# removes the folder once they have gone: they write into it until then
# (KWin 6.7 its output settings as it ends).
cleanup_session() {
    local pid deadline=$((SECONDS + patience))
    local -a ended=()
    # The program first, so that it does not lose its display under it; only
    # while it is a child still running, its pid not yet anyone else's.
    if [ -n "${app:-}" ] && jobs -p | grep -qx "$app"; then
        kill "$app" 2>/dev/null || true
        ended+=("$app")
    fi
    for pid in "${session_pids[@]}"; do
        mapfile -t -O "${#ended[@]}" ended < <(echo "$pid"; process_tree "$pid")
    done
    ((${#ended[@]} == 0)) || kill "${ended[@]}" 2>/dev/null || true
    for pid in "${ended[@]}"; do
        until process_gone "$pid" || ((SECONDS >= deadline)); do sleep 0.05; done
        process_gone "$pid" || {
            echo "note: $(cat "/proc/$pid/comm" 2>/dev/null) ($pid) still running after $patience s, killed" >&2
            kill -9 "$pid" 2>/dev/null || true
        }
    done
    rm -rf "$session_dir"
}
trap cleanup_session EXIT

# Starts an Xvfb of the session's own with a screen of SIZE (WxH) and exports
# DISPLAY. Xvfb chooses the number itself (-displayfd): the first from :0 up
# whose sockets it can take, the abstract one too, which X servers in other
# roots of the same network namespace share (chroots side by side); a number
# chosen beforehand could be taken there. It writes the number once it takes
# connections. It takes no lock file: the servers that choose by lock file
# (mutter's and KWin's Xwayland) then find its socket taken and try the next.
# -noreset: Xvfb resets when its last client leaves and drops a client that
# connects in that moment, as mutter does just after the readiness probe.
start_xvfb() {
    local number xvfb_pid
    mkfifo "$session_dir/xvfb-display"
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3>"$session_dir/xvfb-display" >"$session_dir/xvfb.log" 2>&1 &
    xvfb_pid=$!
    session_pids+=("$xvfb_pid")
    if ! read -r -t "$patience" number <"$session_dir/xvfb-display"; then
        echo "FAIL Xvfb named no display it took within $patience s:" >&2
        cat "$session_dir/xvfb.log" >&2
        exit 1
    fi
    export DISPLAY=":$number"
    wait_on_server "Xvfb answering on the display it took, $DISPLAY" "$xvfb_pid" show_xvfb_log x_server_answers
}
show_xvfb_log() { cat "$session_dir/xvfb.log"; }
x_server_answers() { xwininfo -root >/dev/null 2>&1; }

# "X Y W H" of an X window's client area on the screen.
window_box() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}

# Starts Tintsmith and waits for its main window to have the keyboard; sets
# app (its pid) and win, the window as the session's wait_for_window names it.
start_tintsmith() {
    "$1" &
    # (an environment given before the call, such as QT_SCALE_FACTOR, reaches the program)
    app=$!
    win=$(wait_for_window "Tintsmith!")
    wait_for_active "$win"
}

# Starts the helper that sends keys and clicks through the compositor, as a
# user's devices do: it says "ready", then reads one action a line and
# answers each "done" once the compositor has taken it. SHOW-LOG shows what
# the compositor said, should the helper not answer.
# Usage: start_input_helper SHOW-LOG COMMAND [ARGUMENTS...]
start_input_helper() {
    input_log=$1
    shift
    coproc input_helper { exec "$@"; }
    # shellcheck disable=SC2154 # input_helper_PID is set by coproc
    session_pids+=("$input_helper_PID")
    input_answered ready
}
input_answered() {
    local answer=
    read -r -t "$patience" answer <&"${input_helper[0]}" || true
    if [ "$answer" != "$1" ]; then
        echo "FAIL the input helper said [$answer], not $1, within $patience s; the compositor said:" >&2
        "$input_log" >&2
        exit 1
    fi
}
# Sends one action and waits until the compositor has taken it.
send_input() {
    echo "$*" >&"${input_helper[1]}"
    input_answered "done"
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
# Does ACTION (a command and its words), and again about once a second,
# until COMMAND succeeds, for an input that the desktop may lose under load.
# Only for input that does nothing once it has done its part.
# Usage: repeat_until DESCRIPTION ACTION COMMAND [ARGUMENTS...]
repeat_until() {
    local what=$1
    read -r -a action_to_repeat <<<"$2"
    repeats=0
    shift 2
    wait_until "$what" "$patience" repeated_and "$@"
}
repeated_and() {
    ((repeats++ % 20)) || "${action_to_repeat[@]}"
    "$@"
}

# Presses KEYS until COMMAND succeeds. A key sent just as a window has gone
# reaches the window that takes over, which loses it while Qt there has not
# yet taken the window for focused; the compositor shows that window active
# before.
# Usage: press_until DESCRIPTION KEYS COMMAND [ARGUMENTS...]
press_until() {
    repeat_until "$1" "send_keys $2" "${@:3}"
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
