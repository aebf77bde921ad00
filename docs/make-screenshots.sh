#!/usr/bin/env bash
# Remakes the README's screenshots from the real windows under a private X
# server with a window manager. Needs ImageMagick's import (Debian: imagemagick).
# Usage: docs/make-screenshots.sh [PATH-TO-TINTSMITH]
cd "$(dirname "$0")/.."
tintsmith=${1:-build/app/tintsmith}
command -v import >/dev/null || { echo "needs ImageMagick (apt-get install imagemagick)"; exit 1; }
source tests/e2e/xsession.sh

# Takes the window with this title, frame and all, into docs/NAME.png.
grab() {
    local win
    win=$(wait_for_window "$1")
    sleep 0.5
    import -window "$win" -frame "docs/$2.png"
    echo "docs/$2.png"
}

"$tintsmith" &
app=$!
win=$(wait_for_window "Tintsmith!")
# Show a mix worth looking at: red 255, green 128 by keyboard, then its code.
xdotool windowactivate --sync "$win" key alt+r End alt+g End Page_Up Page_Up Page_Up Page_Up Page_Up Page_Up Page_Up \
    Page_Up Page_Up Page_Up Page_Up Page_Up Left Left Left Left Left Left Left alt+s
sleep 0.3
grab "Tintsmith!" main-window
xdotool windowactivate --sync "$win" key alt+a
grab "About!" about-window
kill "$app"
