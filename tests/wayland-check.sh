#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
# Both windows under a headless weston, checked from the compositor's side:
# weston's own protocol log must show each window's title and fixed size, and
# both windows destroyed when their buttons close them.
# Usage: wayland-check.sh PATH-TO-TST_WAYLAND
set -euo pipefail
client=$1
# shellcheck source=tests/e2e/weston-session.sh
source "$(dirname "$0")/e2e/weston-session.sh"
runtime=$(mktemp -d)
trap 'stop_weston; rm -rf "$runtime"' EXIT
start_weston "$runtime"

# The client stays connected until this log shows its windows destroyed: weston
# drops the requests a client sent but it had not read yet when that client
# hangs up.
WAYLAND_DISPLAY=$wayland_display QT_QPA_PLATFORM=wayland TINTSMITH_COMPOSITOR_LOG=$protocol_log "$client"

expect_request() {
    if grep -qF "$2" "$protocol_log"; then
        echo "ok   $1"
    else
        echo "FAIL $1: the compositor never got $2"
        exit 1
    fi
}
expect_request "main window titled" 'set_title("Tintsmith!")'
expect_request "main window fixed at its size" 'set_min_size(379, 407)'
expect_request "main window no larger" 'set_max_size(379, 407)'
expect_request "About window titled" 'set_title("About!")'
expect_request "About window fixed at its size" 'set_min_size(444, 258)'
destroyed=$(grep -cE 'xdg_toplevel[@#][0-9]+\.destroy\(\)' "$protocol_log" || true)
[ "$destroyed" -ge 2 ] || { echo "FAIL both windows destroyed: $destroyed"; exit 1; }
echo "ok   both windows destroyed"
