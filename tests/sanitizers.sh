#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
# The whole suite again, built with AddressSanitizer, UndefinedBehaviorSanitizer
# and LeakSanitizer; any report fails it. The random test runs fewer actions
# here, as every one costs several times more.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-sanitize -G Ninja -DTINTSMITH_SANITIZE=ON -DTINTSMITH_RANDOM_ACTIONS=2000
# Only what the suite runs: the benchmarks are built and run in the plain build.
cmake --build build-sanitize --target app/all tests/all
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
export LSAN_OPTIONS
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-sanitize --output-on-failure --no-tests=error -j "$(nproc)" -E '^(format|wayland)$'
# Qt's Wayland shell plugin is unloaded before LeakSanitizer reports, so what it
# leaves has no module name a suppression could match: that run keeps ASan and
# UBSan but not the leak report.
ASAN_OPTIONS=detect_leaks=0 ctest --test-dir build-sanitize --output-on-failure --no-tests=error -R '^wayland$'
