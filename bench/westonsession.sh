# shellcheck shell=bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT

# Sourced by the start-up benchmark: a headless weston that logs every request
# its clients make (WAYLAND_DEBUG=server), for commitwatch to read. Its desktop
# shell shows no panel, whose clock would commit frames of its own, and has
# drawn its background before start_weston returns.
# start_weston DIR starts it with its socket and log in DIR and sets
# wayland_display and protocol_log; stop_weston ends it.
# shellcheck source=tests/patience.env
source "$(dirname "${BASH_SOURCE[0]}")/../tests/patience.env"
command -v weston >/dev/null || { echo "SKIP: weston is not installed"; exit 77; }
compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null ||
    { echo "SKIP: Qt's Wayland platform (qt6-wayland) is not installed"; exit 77; }

start_weston() {
    local dir=$1
    local deadline=$((SECONDS + TINTSMITH_PATIENCE_SECONDS))
    mkdir -p "$dir"
    chmod 700 "$dir"
    export XDG_RUNTIME_DIR=$dir
    printf '[core]\nidle-time=0\n[shell]\npanel-position=none\n' >"$dir/weston.ini"
    wayland_display=tintsmith-bench
    protocol_log=$dir/protocol.log
    WAYLAND_DEBUG=server weston --backend=headless-backend.so --socket="$wayland_display" \
        --config="$dir/weston.ini" --log="$dir/weston.log" 2>"$protocol_log" &
    weston_pid=$!
    # The shell's background goes out in the same batch as its desktop_ready.
    until grep -qs 'desktop_ready()' "$protocol_log"; do
        if ((SECONDS >= deadline)); then
            echo "FAIL weston's desktop shell was not ready within $TINTSMITH_PATIENCE_SECONDS s:" >&2
            cat "$dir/weston.log" >&2
            exit 1
        fi
        sleep 0.05
    done
}

stop_weston() {
    kill "${weston_pid:-}" 2>/dev/null || true
}
