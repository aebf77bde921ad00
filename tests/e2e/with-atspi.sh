#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
# Runs a command under a private X server and window manager, with a D-Bus
# session and the AT-SPI accessibility bus a screen reader would use, and
# tells Qt's bridge that assistive technology is listening (atspi-session.sh).
# Usage: with-atspi.sh COMMAND [ARGUMENTS...]
# shellcheck source=tests/e2e/atspi-session.sh
source "$(dirname "$0")/atspi-session.sh"
"$@"
