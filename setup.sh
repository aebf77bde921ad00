#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
# Installs what Tintsmith needs on Debian 12 (only what is missing), builds it,
# then starts it ("run") or runs the whole test suite ("test").
set -euo pipefail
cd "$(dirname "$0")"

packages=(
    cmake ninja-build g++ qt6-base-dev qt6-qpa-plugins fonts-liberation
    clang-format clang-tidy cppcheck valgrind xvfb xauth openbox xdotool xclip x11-utils
    dbus-daemon at-spi2-core python3-pyatspi desktop-file-utils appstream dpkg-dev file weston qt6-wayland
)
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if ((${#missing[@]})); then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -q
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build -G Ninja
cmake --build build

case "${1:-run}" in
run) exec build/app/tintsmith ;;
test) ctest --test-dir build --output-on-failure -j "$(nproc)" ;;
*) echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac
