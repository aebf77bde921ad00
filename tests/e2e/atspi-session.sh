# shellcheck shell=bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT

# Sourced by a script that needs what a screen reader would use: a D-Bus
# session of its own, a private X server and window manager (xsession.sh) and
# the AT-SPI accessibility bus. Outside a D-Bus session it runs the sourcing
# script again, with the same arguments, inside a new one (dbus-run-session),
# which ends with it; inside, it starts the X server and the bus, both torn
# down on exit, and waits until the bus answers.
if [ -z "${TINTSMITH_IN_DBUS_SESSION:-}" ]; then
    command -v dbus-run-session >/dev/null || { echo "SKIP: dbus-run-session is not installed"; exit 77; }
    [ -x /usr/libexec/at-spi-bus-launcher ] || { echo "SKIP: the AT-SPI bus (at-spi2-core) is not installed"; exit 77; }
    command -v dbus-send >/dev/null || { echo "SKIP: dbus-send is not installed"; exit 77; }
    exec env TINTSMITH_IN_DBUS_SESSION=1 dbus-run-session -- bash "$0" "$@"
fi
# shellcheck source=tests/e2e/xsession.sh
source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
bus_launcher=$!
# Ends the bus and the X session; a script that traps EXIT itself calls it.
cleanup_atspi_session() {
    kill "$bus_launcher" 2>/dev/null || true
    cleanup_session
}
trap cleanup_atspi_session EXIT
# Asked before the launcher has its name, the session bus would start a second one.
a11y_bus_answers() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q "boolean true" &&
        dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress 2>/dev/null |
        grep -q 'string "unix:'
}
wait_until "the AT-SPI bus launched" "$patience" a11y_bus_answers
# Qt's bridge then talks to the bus, as when a screen reader listens.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
