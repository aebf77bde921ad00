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
    local folder=$1
    shift
    echo "== $folder"
    cmake -S . -B "$folder" -G Ninja -DCMAKE_COMPILE_WARNING_AS_ERROR=ON "$@" >/dev/null
    cmake --build "$folder"
}

build build-ci-gcc-release -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++
build build-ci-clang-release -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++

# As debhelper builds a package: build type None, so that the flags come from
# dpkg-buildflags alone, and CPPFLAGS added to CXXFLAGS, which CMake does not read.
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    LDFLAGS=$(dpkg-buildflags --get LDFLAGS) \
    build build-ci-debian-flags -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_COMPILER=g++
