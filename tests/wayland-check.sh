#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
# Both windows under a headless weston, checked from the compositor's side:
# weston's own protocol log must show each window's title and fixed size, and
# both windows destroyed when their buttons close them.
# Usage: wayland-check.sh PATH-TO-TST_WAYLAND
set -euo pipefail
client=$1
command -v weston >/dev/null || { echo "SKIP: weston is not installed"; exit 77; }
compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null ||
    { echo "SKIP: Qt's Wayland platform (qt6-wayland) is not installed"; exit 77; }
runtime=$(mktemp -d)
chmod 700 "$runtime"
trap 'kill "${weston:-}" 2>/dev/null; rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime
WAYLAND_DEBUG=server weston --backend=headless-backend.so --socket=tintsmith --no-config --idle-time=0 \
    >"$runtime/weston.out" 2>"$runtime/protocol.log" &
weston=$!
# shellcheck source=tests/patience.env
source "$(dirname "$0")/patience.env"
deadline=$((SECONDS + TINTSMITH_PATIENCE_SECONDS))
until [ -S "$runtime/tintsmith" ]; do
    ((SECONDS < deadline)) || {
        echo "FAIL weston opened no socket within $TINTSMITH_PATIENCE_SECONDS s"; cat "$runtime/weston.out"; exit 1; }
    sleep 0.05
done

log=$runtime/protocol.log
# The client stays connected until this log shows its windows destroyed: weston
# drops the requests a client sent but it had not read yet when that client
# hangs up.
WAYLAND_DISPLAY=tintsmith QT_QPA_PLATFORM=wayland TINTSMITH_COMPOSITOR_LOG=$log "$client"

expect_request() {
    if grep -qF "$2" "$log"; then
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
destroyed=$(grep -cE 'xdg_toplevel[@#][0-9]+\.destroy\(\)' "$log" || true)
[ "$destroyed" -ge 2 ] || { echo "FAIL both windows destroyed: $destroyed"; exit 1; }
echo "ok   both windows destroyed"
