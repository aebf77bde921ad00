#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
# The whole suite again, built with AddressSanitizer, UndefinedBehaviorSanitizer
# and LeakSanitizer; any report fails it. The random test runs fewer actions
# here, as every one costs several times more.
set -euo pipefail
cd "$(dirname "$0")/.."
# The sanitize workflow (CMakePresets.json) builds only what the suite runs
# (the benchmarks are built and run in the plain build), then runs the suite in
# three parts, each with the sanitizer options its test preset describes.
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
cmake --workflow --preset sanitize
