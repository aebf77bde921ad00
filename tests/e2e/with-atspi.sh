#!/usr/bin/env bash
# Runs a command under a private X server and window manager, with a D-Bus
# session and the AT-SPI accessibility bus a screen reader would use, and
# tells Qt's bridge that assistive technology is listening.
# Usage: with-atspi.sh COMMAND [ARGUMENTS...]
if [ -z "${TINTSMITH_IN_DBUS_SESSION:-}" ]; then
    exec env TINTSMITH_IN_DBUS_SESSION=1 dbus-run-session -- bash "$0" "$@"
fi
source "$(dirname "$0")/xsession.sh"
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
bus_launcher=$!
trap 'kill "$bus_launcher" 2>/dev/null; cleanup_session' EXIT
sleep 0.5
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@"
