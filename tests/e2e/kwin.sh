#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
# The real binary under KWin, the KDE Plasma window manager, on Wayland or on
# X11, checked from KWin's side: the windows' titles, fixed sizes, the actions
# KWin offers on them and the launcher entry it ties them to; the About window
# brought back from minimized by a click and by Alt+A; the colour chooser
# keeping the keyboard when the main window is clicked or the About window
# closed; and the program ending with its last window.
# Usage: kwin.sh wayland|x11 PATH-TO-TINTSMITH BUILD-FOLDER
KWIN_SESSION=$1
tintsmith=$2
KWIN_BUILD_DIR=$3
# shellcheck source=tests/e2e/kwin-session.sh
source "$(dirname "$0")/kwin-session.sh"

# Points in the windows' client areas, in logical pixels.
about_button=(320 376)  # the main window's "About"
code_box=(290 329)      # Text7, the HTML code
empty_strip=(150 352)   # between the lower rule and the buttons, where About never covers it
about_close=(220 244)   # the About window's "Close"
about_edge=(10 100)     # the About window's left edge, where the main window never covers it

# What KWin says of a window: NAME=VALUE words, checked one by one.
expect_facts() {
    local title=$1 fact facts
    facts=$(window_facts "$title")
    shift
    for fact; do
        expect_equal "$title ${fact%%=*}" "$(tr ' ' '\n' <<<"$facts" | grep "^${fact%%=*}=")" "$fact"
    done
}

start_tintsmith "$tintsmith"
expect_facts "Tintsmith!" size=379x407 minSize=379x407 maxSize=379x407 resizeable=false \
    minimizable=true maximizable=false closeable=true
# What ties the windows to the launcher entry: on Wayland the app_id, which
# KWin takes as the entry's name; on X11 the window class, which the entry
# names, or else is the entry's own name.
if [ "$session" = wayland ]; then
    launcher_tie=desktopFileName=org.example.Tintsmith
else
    wm_class=$(sed -n 's/^StartupWMClass=//p' "$share/applications/org.example.Tintsmith.desktop")
    launcher_tie=resourceClass=${wm_class:-org.example.Tintsmith}
fi
expect_facts "Tintsmith!" "$launcher_tie"

send_keys alt+a
wait_for_window "About!" >/dev/null
wait_for_active "About!"
expect_facts "About!" size=444x258 minSize=444x258 maxSize=444x258 resizeable=false \
    maximizable=false closeable=true "$launcher_tie"
# KWin offers to minimize every window, one that asks for no minimize button too.
echo "info About minimizable by KWin: $(window_fact "About!" minimizable)"

hold_click_at "Tintsmith!" "${about_button[@]}"
wait_for_active "About!"
expect_equal "one About window after a second press" "$(program_windows | sort | tr '\n' ' ')" "About! Tintsmith! "

minimize "About!"
hold_click_at "Tintsmith!" "${about_button[@]}"
wait_for_active "About!"
expect_facts "About!" minimized=false

minimize "About!"
click_at "Tintsmith!" "${empty_strip[@]}"
wait_for_active "Tintsmith!"
send_keys alt+a
wait_for_active "About!"
expect_facts "About!" minimized=false

# The chooser takes the keyboard back after a click on the main window behind
# it. KWin on Wayland then makes the chooser the active window again; kwin_x11
# (seen on 5.27 and 6.3) leaves the main window active, and the keys still
# reach the chooser.
chooser_has_keyboard() {
    [ "$session" = x11 ] || wait_for_active "Color"
}

# Escape cancels the chooser.
click_at "Tintsmith!" "${empty_strip[@]}"
wait_for_active "Tintsmith!"
send_keys alt+p
wait_for_window "Color" >/dev/null
wait_for_active "Color"
click_at "Tintsmith!" "${empty_strip[@]}"
chooser_has_keyboard
send_keys Escape
expect_soon "Escape after a click on the main window closes the chooser" "" window_facts "Color"

# The main window has the keyboard again: Alt+P opens the chooser once more.
# Arrows and Enter: from black up five rows to 255,128,128.
# Alt+P is pressed again until the chooser shows, as a key sent as a window
# goes can be lost: the main window takes none while the chooser blocks it,
# and the chooser has no Alt+P.
wait_for_active "Tintsmith!"
press_until "Alt+P, after the chooser closed, opening it again" alt+p window_shown "Color"
wait_for_active "Color"
click_at "Tintsmith!" "${empty_strip[@]}"
chooser_has_keyboard
send_keys Up Up Up Up Up Return
expect_soon "Enter after a click on the main window chooses" "" window_facts "Color"
wait_for_active "Tintsmith!"
send_keys alt+s
click_at "Tintsmith!" "${code_box[@]}"
expect_soon "HTML code of the chosen colour" "FF8080" copy_focused_text

# The About window closed while the chooser is open, the keyboard goes back
# to the chooser.
send_keys alt+p
wait_for_active "Color"
hold_click_at "About!" "${about_edge[@]}"
click_at "About!" "${about_close[@]}"
expect_soon "About closed beside the chooser" "" window_facts "About!"
chooser_has_keyboard
# Escape is pressed again until the chooser has gone: in the main window it
# presses nothing.
press_until "Escape after About closed closing the chooser" Escape window_closed "Color"
echo "ok   Escape after About closed closes the chooser"

# The main window closed first, the program runs on with About, and ends
# when About closes.
wait_for_active "Tintsmith!"
send_keys alt+a
wait_for_active "About!"
click_at "Tintsmith!" "${empty_strip[@]}"
wait_for_active "Tintsmith!"
send_keys alt+c
expect_soon "main window gone" "About!" program_windows
wait_for_active "About!"
# Return on About's Close, pressed again until the program has ended.
press_until "Return on About's Close, the last window, ending the program" Return process_gone "$app"
expect_exit "closing About last ends the program" "$app"
expect_soon "no window of the program left" "" program_windows
