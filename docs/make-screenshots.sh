#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
# Remakes the README's screenshots from the real windows under a private X
# server with a window manager. Needs ImageMagick's import (Debian: imagemagick).
# Usage: docs/make-screenshots.sh [PATH-TO-TINTSMITH]
cd "$(dirname "$0")/.."
tintsmith=${1:-build/app/tintsmith}
command -v import >/dev/null || { echo "needs ImageMagick (apt-get install imagemagick)"; exit 1; }
XSESSION_SCREEN=1920x1200 source tests/e2e/xsession.sh

# Takes the window with this title, frame and all, into docs/NAME.png.
grab() {
    local win
    win=$(wait_for_window "$1")
    sleep 0.5
    import -window "$win" -frame "docs/$2.png"
    echo "docs/$2.png"
}

# Shows a mix worth looking at: red 255, green 128 by keyboard, then its code.
mix_orange() {
    xdotool windowactivate --sync "$win" key alt+r End alt+g End Page_Up Page_Up Page_Up Page_Up Page_Up Page_Up \
        Page_Up Page_Up Page_Up Page_Up Page_Up Page_Up Left Left Left Left Left Left Left alt+s
    sleep 0.3
}

start_tintsmith "$tintsmith"
mix_orange
grab "Tintsmith!" main-window
open_about
grab "About!" about-window
kill "$app"

QT_SCALE_FACTOR=2 start_tintsmith "$tintsmith"
mix_orange
grab "Tintsmith!" main-window-2x
kill "$app"
