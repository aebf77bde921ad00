#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
# Everything built, tests included, as a GCC release, as a clang release and
# with the flags a Debian package is built with, each with warnings as errors:
# a warning from any compiler or optimisation level fails. Builds only; the
# suite runs elsewhere.
set -euo pipefail
cd "$(dirname "$0")/.."

build() {
    echo "== $1"
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1"
}

build gcc-release
build clang-release

# As debhelper builds a package: build type None, so that the flags come from
# dpkg-buildflags alone, and CPPFLAGS added to CXXFLAGS, which CMake does not read.
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    LDFLAGS=$(dpkg-buildflags --get LDFLAGS) build debian-flags
