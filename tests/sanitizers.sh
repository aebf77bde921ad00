#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
# The whole suite again, built with AddressSanitizer, UndefinedBehaviorSanitizer
# and LeakSanitizer; any report fails it. The random test runs fewer actions
# here, as every one costs several times more.
set -euo pipefail
cd "$(dirname "$0")/.."
# The preset builds only what the suite runs: the benchmarks are built and run
# in the plain build.
cmake --preset sanitize
cmake --build --preset sanitize
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
export LSAN_OPTIONS
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-sanitize --output-on-failure --no-tests=error -j "$(nproc)" -LE e2e -E '^format$'
# On X, Qt 6.8 leaves a leak that a suppression names by its Qt function; only
# the slow unwinder sees through Qt's libraries, built without frame pointers,
# to that name. It costs too much for the heavier unit tests.
ASAN_OPTIONS=$ASAN_OPTIONS:fast_unwind_on_malloc=0 \
    ctest --test-dir build-sanitize --output-on-failure --no-tests=error -j "$(nproc)" -L e2e -E '^wayland$'
# Qt's Wayland shell plugin is unloaded before LeakSanitizer reports, so what it
# leaves has no module name a suppression could match: that run keeps ASan and
# UBSan but not the leak report.
ASAN_OPTIONS=detect_leaks=0 ctest --test-dir build-sanitize --output-on-failure --no-tests=error -R '^wayland$'
