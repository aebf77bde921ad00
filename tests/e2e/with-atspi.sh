#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
# Runs a command under a private X server and window manager, with a D-Bus
# session and the AT-SPI accessibility bus a screen reader would use, and
# tells Qt's bridge that assistive technology is listening.
# Usage: with-atspi.sh COMMAND [ARGUMENTS...]
if [ -z "${TINTSMITH_IN_DBUS_SESSION:-}" ]; then
    command -v dbus-run-session >/dev/null || { echo "SKIP: dbus-run-session is not installed"; exit 77; }
    [ -x /usr/libexec/at-spi-bus-launcher ] || { echo "SKIP: the AT-SPI bus (at-spi2-core) is not installed"; exit 77; }
    command -v dbus-send >/dev/null || { echo "SKIP: dbus-send is not installed"; exit 77; }
    exec env TINTSMITH_IN_DBUS_SESSION=1 dbus-run-session -- bash "$0" "$@"
fi
# shellcheck source=tests/e2e/xsession.sh
source "$(dirname "$0")/xsession.sh"
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
bus_launcher=$!
trap 'kill "$bus_launcher" 2>/dev/null; cleanup_session' EXIT
# Asked before the launcher has its name, the session bus would start a second one.
a11y_bus_answers() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q "boolean true" &&
        dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress 2>/dev/null |
        grep -q 'string "unix:'
}
wait_until "the AT-SPI bus launched" "$patience" a11y_bus_answers
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@"
