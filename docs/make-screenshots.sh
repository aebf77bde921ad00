#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
# Remakes the README's screenshots from the real windows under a private X
# server with a window manager, the program from the build of the preset
# named (by default TINTSMITH_PRESET's, or dev's), which is configured and
# built first, or from the build folder SCREENSHOTS_BUILD_DIR names, whose
# program is built first. The window manager and the program see a build
# root's fonts alone (bench/fontsets.sh), so that the pictures do not change
# with the fonts a machine has installed. The desktop is the tests' (Xvfb
# with openbox, in a PID namespace and on a D-Bus bus of its own:
# tests/e2e/desktop/sessions.py); docs/make-screenshots.py takes the
# pictures. Needs ImageMagick's convert (Debian: imagemagick), python3-xlib
# and python3-pytest.
# Usage: docs/make-screenshots.sh [PRESET]
set -euo pipefail
cd "$(dirname "$0")/.."
command -v convert >/dev/null || { echo "needs ImageMagick (apt-get install imagemagick)"; exit 1; }
if [ -n "${SCREENSHOTS_BUILD_DIR:-}" ]; then
    build=$SCREENSHOTS_BUILD_DIR
    cmake --build "$build" --target tintsmith >/dev/null
else
    preset=${1:-${TINTSMITH_PRESET:-dev}}
    build=$(cmake --preset "$preset" | sed -n 's/^-- Build files have been written to: //p')
    cmake --build --preset "$preset" --target tintsmith >/dev/null
fi
# shellcheck source=bench/fontsets.sh
source bench/fontsets.sh
FONTCONFIG_FILE=$(build_root_font_config "$build/screenshot-fonts")
export FONTCONFIG_FILE
PYTHONPATH=tests/e2e PYTHONDONTWRITEBYTECODE=1 exec /usr/bin/python3 -m desktop.sessions --x11 1920x1200 -- \
    /usr/bin/python3 docs/make-screenshots.py "$build/app/tintsmith" docs
