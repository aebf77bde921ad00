#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
# The real binary read over AT-SPI by a screen-reader client (pyatspi).
# Usage: atspi_names.sh PATH-TO-TINTSMITH
tintsmith=$1
/usr/bin/python3 -c "import pyatspi" 2>/dev/null || { echo "SKIP: pyatspi (python3-pyatspi) is not installed"; exit 77; }
# shellcheck source=tests/e2e/atspi-session.sh
source "$(dirname "$0")/atspi-session.sh"
"$tintsmith" &
app=$!
# The client waits for the program to come onto the bus with its window.
status=0
/usr/bin/python3 "$(dirname "$0")/atspi_names.py" || status=$?
kill "$app"
exit $status
