#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
# What each test that skipped said, from the last test run in the build of
# each preset named (CMake names its folder).
# Usage: tests/skip-reasons.sh PRESET...
set -euo pipefail
cd "$(dirname "$0")/.."
for preset; do
    build=$(cmake --preset "$preset" | sed -n 's/^-- Build files have been written to: //p')
    grep -hs "^SKIP:" "$build/Testing/Temporary/LastTest.log" || true
done | sort -u
