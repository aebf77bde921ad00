# shellcheck shell=bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT

# Sourced by the KWin tests: a headless KWin, the KDE Plasma window manager,
# on a D-Bus session of its own, either as the Wayland compositor
# (KWIN_SESSION=wayland) or as the window manager of a private Xvfb (x11); the
# program's launcher entry and icon installed where KWin looks for them; and
# the steps the tests share. Runtime folder, bus, socket, display and KWin's
# settings are the test's own, so that tests run side by side. KWin is asked
# about its windows through its scripting interface, and input goes in
# through KWin: its fake-input protocol on Wayland, XTEST on X11.
set -euo pipefail
session=${KWIN_SESSION:?wayland or x11}
case $session in
wayland) tools=(kwin_wayland python3 wl-copy wl-paste) ;;
x11) tools=(kwin_x11 Xvfb xdotool xclip xwininfo) ;;
*) echo "KWIN_SESSION must be wayland or x11" >&2; exit 2 ;;
esac
for tool in cmake dbus-daemon gdbus "${tools[@]}"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
e2e_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/e2e/session.sh
source "$e2e_dir/session.sh"
if [ "$session" = wayland ]; then
    require_qt_wayland
    # What the fake-input client reads the protocols and key codes from.
    for file in /usr/share/wayland/wayland.xml:libwayland-dev \
        /usr/share/plasma-wayland-protocols/fake-input.xml:plasma-wayland-protocols \
        /usr/include/linux/input-event-codes.h:linux-libc-dev; do
        [ -f "${file%%:*}" ] || { echo "SKIP: ${file%%:*} (${file#*:}) is not installed"; exit 77; }
    done
fi

kwin_log=$session_dir/kwin.log
export XDG_RUNTIME_DIR=$session_dir/runtime XDG_CONFIG_HOME=$session_dir/config
export XDG_CACHE_HOME=$session_dir/cache XDG_DATA_HOME=$session_dir/data
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The program installed from the build folder into a prefix of the test's
# own, so that KWin finds the launcher entry and the icons by the name the
# program gives the desktop, as it does on a user's machine.
share=$session_dir/prefix/share
cmake --install "${KWIN_BUILD_DIR:?the build folder}" --prefix "$session_dir/prefix" >"$session_dir/install.log" ||
    { echo "FAIL installing the build into a private prefix:"; cat "$session_dir/install.log"; exit 1; }
export XDG_DATA_DIRS=$share:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}

start_session_bus plain

# KWin's scripts print with this logging category.
kwin_env=(QT_LOGGING_RULES=kwin_scripting=true)
if [ "$session" = wayland ]; then
    # The installed kwin_wayland carries the cap_sys_resource file capability,
    # which a root without it (a container) may not exec: "Operation not
    # permitted". A copy carries none. Without permission checks KWin lets the
    # tests use its fake-input protocol.
    cp "$(command -v kwin_wayland)" "$session_dir/kwin_wayland"
    env "${kwin_env[@]}" KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 "$session_dir/kwin_wayland" --virtual \
        --socket tintsmith --width 1280 --height 1024 --no-lockscreen --no-global-shortcuts --no-kactivities \
        >"$kwin_log" 2>&1 &
    kwin_pid=$!
    export WAYLAND_DISPLAY=tintsmith QT_QPA_PLATFORM=wayland
    unset DISPLAY
else
    start_xvfb 1280x1024
    export QT_QPA_PLATFORM=xcb
    unset WAYLAND_DISPLAY
    env "${kwin_env[@]}" kwin_x11 >"$kwin_log" 2>&1 &
    kwin_pid=$!
fi
session_pids+=("$kwin_pid")
show_kwin_log() { cat "$kwin_log"; }
kwin_scripting_up() {
    gdbus introspect --session --dest org.kde.KWin --object-path /Scripting >/dev/null 2>&1
}
wait_on_server "KWin on the D-Bus session" "$kwin_pid" show_kwin_log kwin_scripting_up

# On Wayland one fake-input client sends every key and click of the test,
# connected from before the program starts (kwin_fake_input.py says why).
[ "$session" = x11 ] || start_input_helper show_kwin_log python3 "$e2e_dir/kwin_fake_input.py"

# Runs JavaScript in KWin and prints what it passes to report(), a line each;
# "windows" holds KWin's windows. KWin 5 names a loaded script's object /N,
# KWin 6 /Scripting/ScriptN. Each script has a name of its own, which marks
# its lines in KWin's log.
kwin_js() {
    local file tag id
    file=$(mktemp "$session_dir/script-XXXXXXXX.js")
    tag=$(basename "$file" .js)
    cat >"$file" <<EOF
function report(text) { print("$tag " + text); }
var windows = workspace.windowList ? workspace.windowList() : workspace.clientList();
$1
report("end");
EOF
    id=$(gdbus call --session --dest org.kde.KWin --object-path /Scripting \
        --method org.kde.kwin.Scripting.loadScript "$file" "$tag" | tr -dc 0-9)
    gdbus call --session --dest org.kde.KWin --object-path "/Scripting/Script$id" \
        --method org.kde.kwin.Script.run >/dev/null 2>&1 ||
        gdbus call --session --dest org.kde.KWin --object-path "/$id" --method org.kde.kwin.Script.run >/dev/null
    wait_on_server "KWin running its script $tag" "$kwin_pid" show_kwin_log grep -q "$tag end" "$kwin_log"
    gdbus call --session --dest org.kde.KWin --object-path /Scripting \
        --method org.kde.kwin.Scripting.unloadScript "$tag" >/dev/null
    sed -n "s/.*$tag //p" "$kwin_log" | grep -vx end || true
}

# What KWin knows of the window titled exactly TITLE, as NAME=VALUE words on
# one line: the client area's place and size, its limits, what KWin lets the
# user do with it, and how KWin ties it to a launcher entry. Prints nothing
# while there is no such window. KWin 5 tells the client area of a Wayland
# window only (its buffer), and of an X11 window the X server does.
window_facts() {
    local facts id
    facts=$(kwin_js "windows.forEach(function (w) {
    if (w.caption !== '$1')
        return;
    var facts = ['minSize=' + w.minSize.width + 'x' + w.minSize.height,
        'maxSize=' + w.maxSize.width + 'x' + w.maxSize.height, 'resizeable=' + w.resizeable,
        'minimizable=' + w.minimizable, 'maximizable=' + w.maximizable, 'closeable=' + w.closeable,
        'minimized=' + w.minimized, 'active=' + w.active, 'modal=' + w.modal,
        'resourceName=' + w.resourceName, 'resourceClass=' + w.resourceClass,
        'desktopFileName=' + w.desktopFileName, 'windowId=' + w.windowId];
    var area = w.clientGeometry || (w.windowId ? null : w.bufferGeometry);
    if (area)
        facts.push('x=' + area.x, 'y=' + area.y, 'size=' + area.width + 'x' + area.height);
    report(facts.join(' '));
});")
    if [ -n "$facts" ] && [[ $facts != *" size="* ]]; then
        id=$(tr ' ' '\n' <<<"$facts" | sed -n 's/^windowId=//p')
        facts+=$(window_box "$id" 2>/dev/null | awk '{print " x=" $1 " y=" $2 " size=" $3 "x" $4}')
    fi
    echo "$facts"
}

# One fact of the window titled TITLE, as window_facts gives it.
window_fact() {
    window_facts "$1" | tr ' ' '\n' | sed -n "s/^$2=//p"
}

# The windows of the program's process, their titles one a line.
program_windows() {
    kwin_js "windows.forEach(function (w) { if (w.pid === $app) report(w.caption); });"
}

window_shown() {
    [ -n "$(window_facts "$1")" ]
}
window_closed() {
    ! window_shown "$1"
}

# KWin's windows are named by their titles: prints the title once KWin manages the window.
wait_for_window() {
    wait_until "KWin managing a window titled $1" "$patience" window_shown "$1"
    echo "$1"
}

# Succeeds once the window titled TITLE has the fact NAME=VALUE.
# Usage: fact_is TITLE NAME VALUE
fact_is() {
    [ "$(window_fact "$1" "$2")" = "$3" ]
}

wait_for_active() {
    wait_until "$1 active" "$patience" fact_is "$1" active true
}

# Asks KWin to minimize the window, as its title-bar button does.
minimize() {
    kwin_js "windows.forEach(function (w) { if (w.caption === '$1') w.minimized = true; });" >/dev/null
    wait_until "$1 minimized" "$patience" fact_is "$1" minimized true
}

# Presses keys through KWin to the window that has the keyboard: each
# argument one chord (alt+a, Escape), keys as xdotool names them.
send_keys() {
    if [ "$session" = wayland ]; then
        local chord
        for chord; do send_input key "$chord"; done
    else
        xdotool key "$@"
    fi
}

# Where a point of the client area of the window titled TITLE is on the
# screen, in logical pixels: sets point_x and point_y.
# Usage: screen_point TITLE X Y
screen_point() {
    local x y
    x=$(window_fact "$1" x)
    y=$(window_fact "$1" y)
    [ -n "$x" ] || { echo "FAIL a click on $1: KWin has no such window"; exit 1; }
    point_x=$((x + $2))
    point_y=$((y + $3))
}

# Clicks at a point of the client area of the window titled TITLE, in logical
# pixels, through KWin, the button let go at once as a tap on a touchpad does.
# Usage: click_at TITLE X Y
click_at() {
    screen_point "$@"
    if [ "$session" = wayland ]; then
        send_input click "$point_x" "$point_y"
    else
        xdotool mousemove "$point_x" "$point_y" click 1
    fi
}

# Clicks as a hand on a mouse does: presses at a point of the window titled
# TITLE, waits until KWin has made that window the active one, and lets go.
# Usage: hold_click_at TITLE X Y
hold_click_at() {
    screen_point "$@"
    if [ "$session" = wayland ]; then
        send_input press "$point_x" "$point_y"
        wait_for_active "$1"
        send_input release
    else
        xdotool mousemove "$point_x" "$point_y" mousedown 1
        wait_for_active "$1"
        xdotool mouseup 1
    fi
}
