#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
# Tintsmith on GNOME, seen from mutter: the windows tied to the launcher
# entry, fixed in size, with the title-bar actions each asks for; About
# brought back to the front by mouse and by key; the chooser keeping
# the keyboard after a click on the window it blocks; the end with the last
# window. On GNOME on Wayland the program goes through Xwayland, so mutter
# draws its title bars on both sessions.
# Usage: MUTTER_SESSION=wayland|x11 gnome.sh PATH-TO-TINTSMITH PATH-TO-DESKTOP-ENTRY
# shellcheck source=tests/e2e/mutter-session.sh
source "$(dirname "$0")/mutter-session.sh"
tintsmith=$1
entry=$2

# The title-bar actions mutter allows a window, of those the program decides.
allowed_actions() {
    property "$1" _NET_WM_ALLOWED_ACTIONS | tr -d ' ' | tr , '\n' |
        grep -xE '_NET_WM_ACTION_(MINIMIZE|MAXIMIZE_HORZ|MAXIMIZE_VERT|RESIZE|CLOSE)' | paste -sd ' '
}

# The size the program fixed: "WxH" when its smallest and largest agree.
fixed_size() {
    xprop -id "$1" WM_NORMAL_HINTS | awk '/minimum size/ {min=$(NF-2) "x" $NF} /maximum size/ {max=$(NF-2) "x" $NF}
        END {if (min == max) print min; else print "min " min " max " max}'
}

# Succeeds when the window is the topmost of the program's.
window_on_top() {
    [ "$(xprop -root _NET_CLIENT_LIST_STACKING | grep -o '0x[0-9a-f]*' | tail -1)" = "$(printf '0x%x' "$1")" ]
}

start_tintsmith "$tintsmith"

# The desktop finds the launcher entry through the window's class.
expect_equal "main window's class" "$(property "$win" WM_CLASS)" '"tintsmith", "tintsmith"'
expect_equal "the entry names that class" "$(sed -n 's/^StartupWMClass=//p' "$entry")" tintsmith
expect_equal "main window fixed in size" "$(fixed_size "$win")" 379x407
expect_equal "main window: minimize and close" "$(allowed_actions "$win")" \
    "_NET_WM_ACTION_MINIMIZE _NET_WM_ACTION_CLOSE"

send_keys alt+a
about=$(wait_for_window "About!")
wait_for_active "$about"
expect_equal "About's class" "$(property "$about" WM_CLASS)" '"tintsmith", "tintsmith"'
expect_equal "About fixed in size" "$(fixed_size "$about")" 444x258
expect_equal "About: close alone" "$(allowed_actions "$about")" _NET_WM_ACTION_CLOSE

# mutter lets no one minimize About, which allows no minimize (above); a
# press of About brings it back from behind the main window, by a click on
# the button and by Alt+A.
for way in click key; do
    click_beside "$win" "$about" # the main window comes to the front
    wait_for_active "$win"
    wait_until "main window over About" "$patience" window_on_top "$win"
    if [ "$way" = click ]; then
        click_at "$win" 320 376 # About
    else
        send_keys alt+a
    fi
    wait_for_active "$about"
    wait_until "About over the main window after a $way" "$patience" window_on_top "$about"
    echo "ok   About brought to the front by a $way"
done
expect_equal "still one About window" "$(managed_windows_titled "About!" | wc -l)" 1
send_keys Return # About's Close
wait_until "About closed" "$patience" window_unmanaged "$about"

# The chooser over the main window, keeping the keyboard when the main window
# is clicked: Escape cancels it, an arrow and Enter choose another colour.
# Alt+P is pressed again until the chooser shows: the main window takes none
# while the chooser it opened blocks it, and the chooser has no Alt+P.
chooser_shown() {
    managed_window_titled "Color" >/dev/null
}
for keys in Escape "Right Return"; do
    wait_for_active "$win"
    press_until "Alt+P opening the chooser" alt+p chooser_shown
    chooser=$(managed_window_titled "Color")
    wait_for_active "$chooser"
    expect_equal "chooser belongs to the main window" "$(xprop -id "$chooser" WM_TRANSIENT_FOR)" \
        "WM_TRANSIENT_FOR(WINDOW): window id # $(printf '0x%x' "$win")"
    expect_equal "chooser opens over the main window" "$(centre_inside "$chooser" "$win")" inside
    click_beside "$win" "$chooser"
    wait_for_active "$chooser"
    # shellcheck disable=SC2086 # one key a word
    send_keys $keys
    wait_until "chooser closed by $keys" "$patience" window_unmanaged "$chooser"
    echo "ok   chooser takes $keys after a click on the main window"
done
# From black, the last swatch of the first column, one to the right: the
# last of the second column, 128, 128, 0.
wait_for_active "$win"
send_keys alt+s
click_at "$win" 284 329 # Text7
expect_equal "the colour chosen by keys alone" "$(copy_focused_text)" 808000

send_keys alt+c
expect_exit "the program ends well with its last window" "$app"
