# shellcheck shell=bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT

# Sourced by the Wayland check and the start-up benchmark: a headless weston
# that logs every request its clients make (WAYLAND_DEBUG=server), for them to
# read what the program told the compositor. Its desktop shell shows no panel,
# whose clock would commit frames of its own, and has drawn its background
# before start_weston returns.
# start_weston DIR starts it with its runtime folder, socket and logs in DIR
# and sets wayland_display and protocol_log; stop_weston ends it.
# shellcheck source=tests/e2e/waits.sh
source "$(dirname "${BASH_SOURCE[0]}")/waits.sh"
command -v weston >/dev/null || { echo "SKIP: weston is not installed"; exit 77; }
require_qt_wayland

# Ready once its socket takes clients and the shell has sent desktop_ready,
# in the same batch as its background: the shell commits nothing after that,
# so the first frame a client then sees in the log is the client's own.
weston_ready() {
    [ -S "$XDG_RUNTIME_DIR/$wayland_display" ] && grep -qs 'desktop_ready()' "$protocol_log"
}

# Early errors go to stderr, the protocol log, before weston opens its own log.
show_weston_log() {
    cat "$XDG_RUNTIME_DIR/weston.log" 2>/dev/null || true
    tail -n 20 "$protocol_log"
}

start_weston() {
    local dir=$1
    mkdir -p "$dir"
    chmod 700 "$dir"
    export XDG_RUNTIME_DIR=$dir
    printf '[core]\nidle-time=0\n[shell]\npanel-position=none\n' >"$dir/weston.ini"
    wayland_display=tintsmith
    protocol_log=$dir/protocol.log
    WAYLAND_DEBUG=server weston --backend=headless-backend.so --socket="$wayland_display" \
        --config="$dir/weston.ini" --log="$dir/weston.log" 2>"$protocol_log" &
    weston_pid=$!
    wait_on_server "weston's desktop shell ready" "$weston_pid" show_weston_log weston_ready
}

# Ends weston and waits until it has gone: it writes into its runtime folder
# until then, and a removal of the folder that finds it not yet empty would
# fail the script in its exit trap.
stop_weston() {
    [ -n "${weston_pid:-}" ] || return 0
    kill "$weston_pid" 2>/dev/null || true
    wait_until "weston gone once ended" "$patience" process_gone "$weston_pid"
}
