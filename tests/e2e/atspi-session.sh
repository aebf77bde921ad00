# shellcheck shell=bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT

# Sourced by a script that needs what a screen reader would use: a private X
# server and window manager (xsession.sh) on the session's own D-Bus session
# bus, and the AT-SPI accessibility bus, all ended on exit; it returns once
# the accessibility bus answers.
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "SKIP: the AT-SPI bus (at-spi2-core) is not installed"; exit 77; }
for tool in dbus-daemon dbus-send; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
# shellcheck source=tests/e2e/xsession.sh
source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"
start_session_bus activating
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$session_dir/at-spi-bus.log" 2>&1 &
session_pids+=($!)
a11y_bus_pid=$!
# Asked before the launcher has its name, the session bus would start a second one.
a11y_bus_answers() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q "boolean true" &&
        dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress 2>/dev/null |
        grep -q 'string "unix:'
}
show_a11y_bus_log() { cat "$session_dir/at-spi-bus.log"; }
wait_on_server "the AT-SPI bus launched" "$a11y_bus_pid" show_a11y_bus_log a11y_bus_answers
# Qt's bridge then talks to the bus, as when a screen reader listens.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
