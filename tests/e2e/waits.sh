# shellcheck shell=bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT

# Sourced by the end-to-end scripts, whatever display server they run on: the
# waits and checks they share. Nothing here sleeps and hopes: every step waits
# for what it needs to see, up to a deadline a loaded machine still meets, and
# then fails saying what never came.

# Seconds any one wait may take, the same for every test; handed on to the
# programs the scripts start.
# shellcheck source=tests/patience.env
source "$(dirname "${BASH_SOURCE[0]}")/../patience.env"
patience=$TINTSMITH_PATIENCE_SECONDS

# Runs COMMAND until it succeeds; fails the test after SECONDS.
# Usage: wait_until DESCRIPTION SECONDS COMMAND [ARGUMENTS...]
wait_until() {
    local what=$1 seconds=$2
    local deadline=$((SECONDS + seconds))
    shift 2
    until "$@"; do
        if ((SECONDS >= deadline)); then
            echo "FAIL $what: not within $seconds s" >&2
            exit 1
        fi
        sleep 0.05
    done
}

expect_equal() {
    if [ "$2" != "$3" ]; then
        printf 'FAIL %s: got [%s], expected [%s]\n' "$1" "$2" "$3"
        exit 1
    fi
    printf 'ok   %s\n' "$1"
}

# Runs COMMAND until it prints EXPECTED, for an effect the program shows a
# little later (an access key's animated press, a window closing); fails with
# what it printed last.
# Usage: expect_soon DESCRIPTION EXPECTED COMMAND [ARGUMENTS...]
expect_soon() {
    local what=$1 expected=$2 got
    local deadline=$((SECONDS + patience))
    shift 2
    until got=$("$@") && [ "$got" = "$expected" ]; do
        if ((SECONDS >= deadline)); then
            printf 'FAIL %s: got [%s] for %s s, expected [%s]\n' "$what" "$got" "$patience" "$expected"
            exit 1
        fi
        sleep 0.1
    done
    printf 'ok   %s\n' "$what"
}

# Succeeds once the process has ended: gone, or a zombie that its parent has
# not yet reaped.
process_gone() {
    local stat
    read -r stat 2>/dev/null <"/proc/$1/stat" || return 0
    [[ ${stat##*) } == Z* ]]
}

# Runs COMMAND until it succeeds, for something a server (a compositor, a
# screen reader) is to do; fails at once when the server has ended, and after
# the patience, either way running SHOW-LOG to show what the server said.
# Usage: wait_on_server DESCRIPTION SERVER-PID SHOW-LOG COMMAND [ARGUMENTS...]
wait_on_server() {
    local what=$1 pid=$2 show_log=$3 deadline=$((SECONDS + patience)) why
    shift 3
    until "$@"; do
        why=
        process_gone "$pid" && why="the server (pid $pid) ended"
        ((SECONDS < deadline)) || why="not within $patience s"
        if [ -n "$why" ]; then
            echo "FAIL $what: $why; what it said:" >&2
            "$show_log" >&2
            exit 1
        fi
        sleep 0.05
    done
}

# Skips the test (77) unless Qt's Wayland platform plugin is installed: Qt 6.4
# and 6.8 name it libqwayland-generic.so (qt6-wayland), 6.11 libqwayland.so
# (libqt6waylandclient6).
require_qt_wayland() {
    local plugin
    for plugin in libqwayland-generic.so libqwayland.so; do
        compgen -G "/usr/lib/*/qt6/plugins/platforms/$plugin" >/dev/null && return
    done
    echo "SKIP: Qt's Wayland platform plugin (qt6-wayland, or libqt6waylandclient6 from Qt 6.11) is not installed"
    exit 77
}

# Waits for a process to end and checks that it ended well.
expect_exit() {
    local status=0
    wait_until "$1: the program ending" "$patience" process_gone "$2"
    wait "$2" || status=$?
    expect_equal "$1" "$status" 0
}
