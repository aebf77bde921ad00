# shellcheck shell=bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT

# Sourced by session.sh: the session's own D-Bus session bus, which every
# desktop session starts (mutter, KWin, the AT-SPI session under Orca and the
# accessibility tests). The bus and the services it started on demand are
# among the session's processes, ended with it (cleanup_session).
# shellcheck disable=SC2154 # session_dir and patience are set by session.sh, which sources this

# Starts the bus and exports DBUS_SESSION_BUS_ADDRESS. An "activating" bus
# starts a service that is asked for and not yet running, as a desktop's bus
# does (dconf, the AT-SPI bus); a "plain" one starts none: kwin_x11 asks for
# KDE's shortcut service, which would come up without the display and crash,
# again and again. The bus writes its address to the pipe once it takes
# connections.
# Usage: start_session_bus activating|plain
start_session_bus() {
    local services=
    [ "$1" = plain ] || services="<standard_session_servicedirs/>"
    cat >"$session_dir/bus.conf" <<CONF
<busconfig>
  <type>session</type>
  <listen>unix:dir=$session_dir</listen>
  $services
  <policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/></policy>
</busconfig>
CONF
    mkfifo "$session_dir/bus-address"
    dbus-daemon --config-file="$session_dir/bus.conf" --nofork --nopidfile --print-address=3 \
        3>"$session_dir/bus-address" >"$session_dir/bus.log" 2>&1 &
    session_pids+=($!)
    if ! read -r -t "$patience" DBUS_SESSION_BUS_ADDRESS <"$session_dir/bus-address"; then
        echo "FAIL the D-Bus session bus gave no address within $patience s:" >&2
        cat "$session_dir/bus.log" >&2
        exit 1
    fi
    export DBUS_SESSION_BUS_ADDRESS
}
