#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
# Installs what Tintsmith needs on Debian 12, 13 or 14 (only what is missing) and
# builds it, then starts it ("run": what building and running need) or runs
# the whole test suite ("test": the test tools as well, and the tests built).
# TINTSMITH_PRESET names the configuration of the test build (CMakePresets.json):
# dev by default, ci in CI, where warnings are errors.
set -euo pipefail
cd "$(dirname "$0")"

# Qt's Wayland platform plugin is in qt6-wayland up to Qt 6.8 and in
# libqt6waylandclient6 from 6.11 (Debian 14), which 12 and 13 have too.
run_packages=(cmake ninja-build g++ qt6-base-dev qt6-qpa-plugins fonts-liberation qt6-wayland libqt6waylandclient6)
test_packages=(
    clang clang-format clang-tidy cppcheck valgrind reuse shellcheck
    xvfb xauth openbox xdotool xclip x11-utils x11-apps
    dbus-daemon at-spi2-core python3-pyatspi weston orca speech-dispatcher
    desktop-file-utils appstream dpkg-dev file lintian
    mutter xwayland python3-dbus
    kwin-wayland kwin-x11 kwin-style-breeze libglib2.0-bin python3 wl-clipboard
    pkgconf libwayland-dev plasma-wayland-protocols
    libxcb-damage0-dev python3-pytest python3-xlib libwayland-bin
)

mode=${1:-run}
case "$mode" in
run) packages=("${run_packages[@]}") preset=default ;;
test) packages=("${run_packages[@]}" "${test_packages[@]}") preset=${TINTSMITH_PRESET:-dev} ;;
*) echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if ((${#missing[@]})); then
    install=(apt-get install -y -q --no-install-recommends "${missing[@]}")
    ask_root() {
        echo "setup.sh: these Debian packages are missing: ${missing[*]}" >&2
        echo "Install them as root, then run this again:" >&2
        echo "    apt-get update && ${install[*]}" >&2
        exit 1
    }
    if [ "$(id -u)" -eq 0 ]; then
        as_root=()
    elif command -v sudo >/dev/null; then
        as_root=(sudo)
    else
        ask_root
    fi
    # A download that fails in passing is tried again (apt's default since
    # 2.3, named here whatever the machine's apt settings say).
    "${as_root[@]}" apt-get -o Acquire::Retries=3 update -q || ask_root
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive "${install[@]}" -o Acquire::Retries=3 || ask_root
fi

# One build folder for both: switching between them reconfigures it, and what
# is already built stays built. The preset's workflow configures, builds and,
# for the tests, runs them, one per core at a time.
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
cmake --workflow --preset "$preset"
[ "$mode" = test ] || exec build/app/tintsmith
