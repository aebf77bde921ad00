#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
# The unit tests on Debian 12's arm64 and on its big-endian s390x: the
# program cross-built in a fresh Debian 12 root, whatever release this
# machine runs, and its tests run there under QEMU user emulation, called by
# name through the toolchain files (cmake/toolchains/): nothing is registered
# with the machine's binfmt_misc. Needs root; the root is removed afterwards.
# Usage: tests/cross-arch.sh [ARCH...]     (default: arm64 s390x)
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=tests/debian-root.sh
. tests/debian-root.sh

architectures=("$@")
((${#architectures[@]})) || architectures=(arm64 s390x)
packages=(cmake ninja-build g++ qt6-base-dev qemu-user-static fonts-liberation)
for arch in "${architectures[@]}"; do
    case $arch in
    arm64) triplet=aarch64-linux-gnu ;;
    s390x) triplet=s390x-linux-gnu ;;
    *) echo "usage: $0 [arm64|s390x...]" >&2; exit 2 ;;
    esac
    packages+=("g++-$triplet" "qt6-base-dev:$arch")
done

# The release's own archive alone: Multi-Arch: same packages must have one
# version on every architecture, and the security archive can carry a newer
# one for some architectures before the others (libc6, 2025).
debian_root bookworm
echo "== at $SECONDS s: the packages for ${architectures[*]}"
for arch in "${architectures[@]}"; do
    in_root dpkg --add-architecture "$arch"
done
root_packages "${packages[@]}"
root_source

for arch in "${architectures[@]}"; do
    echo "== at $SECONDS s: cross-built for $arch, the unit tests under QEMU"
    in_root CMAKE_BUILD_PARALLEL_LEVEL="$(nproc)" CTEST_PARALLEL_LEVEL="$(nproc)" \
        bash -c "cd /tintsmith && cmake --workflow --preset cross-$arch"
done
echo "== at $SECONDS s: done"
