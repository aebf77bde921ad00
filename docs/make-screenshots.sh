#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
# Remakes the README's screenshots from the real windows under a private X
# server with a window manager, the program from the build of the preset
# named (by default TINTSMITH_PRESET's, or dev's), which is configured and
# built first. The window manager and the program see a build root's fonts
# alone (bench/fontsets.sh), so that the pictures do not change with the fonts
# a machine has installed. Needs ImageMagick's import (Debian: imagemagick).
# Usage: docs/make-screenshots.sh [PRESET]
set -euo pipefail
cd "$(dirname "$0")/.."
command -v import >/dev/null || { echo "needs ImageMagick (apt-get install imagemagick)"; exit 1; }
preset=${1:-${TINTSMITH_PRESET:-dev}}
build=$(cmake --preset "$preset" | sed -n 's/^-- Build files have been written to: //p')
cmake --build --preset "$preset" --target tintsmith >/dev/null
tintsmith=$build/app/tintsmith
# shellcheck source=bench/fontsets.sh
source bench/fontsets.sh
FONTCONFIG_FILE=$(build_root_font_config "$build/screenshot-fonts")
export FONTCONFIG_FILE
# shellcheck source=tests/e2e/xsession.sh
XSESSION_SCREEN=1920x1200 source tests/e2e/xsession.sh
# Takes a shot of the window, frame and all, into the session's folder; it
# succeeds once the shot is the same as the one before: the window has
# finished painting what it was last asked to.
shot_settled() {
    local shot=$session_dir/shot.ppm
    [ -e "$shot" ] && mv "$shot" "$shot.before"
    import -window "$1" -frame "$shot" && [ -e "$shot.before" ] && cmp -s "$shot" "$shot.before"
}

# Takes the window with this title into docs/NAME.png, once it has settled.
grab() {
    local id
    id=$(wait_for_window "$1")
    rm -f "$session_dir"/shot.ppm*
    wait_until "$1 settled" "$patience" shot_settled "$id"
    # Without the time stamps a picture that did not change stays the same file.
    convert "$session_dir/shot.ppm" -strip "docs/$2.png"
    echo "docs/$2.png"
}

# Shows a mix worth looking at: red 255, green 128 by keyboard, then its code.
mix_orange() {
    activate "$win"
    xdotool key alt+r End alt+g End Page_Up Page_Up Page_Up Page_Up Page_Up Page_Up \
        Page_Up Page_Up Page_Up Page_Up Page_Up Page_Up Left Left Left Left Left Left Left alt+s
}

start_tintsmith "$tintsmith"
mix_orange
grab "Tintsmith!" main-window
open_about
grab "About!" about-window
kill "$app"
wait_until "Tintsmith ending" "$patience" process_gone "$app"

QT_SCALE_FACTOR=2 start_tintsmith "$tintsmith"
mix_orange
grab "Tintsmith!" main-window-2x
