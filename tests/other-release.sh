#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
# The whole test suite (setup.sh test) on the other supported Debian release,
# in a fresh root of it made with debootstrap: on Debian 12 that is Debian 13,
# and the other way round. Needs root; the root is removed afterwards.
# Usage: tests/other-release.sh [SUITE]     (default: the other release)
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "FAIL: making a Debian root needs root"; exit 1; }

this=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
case "${1:-}" in
"") suite=$([ "$this" = trixie ] && echo bookworm || echo trixie) ;;
*) suite=$1 ;;
esac
command -v debootstrap >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -q debootstrap >/dev/null
mirror=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)

root=$(mktemp -d /var/tmp/tintsmith-"$suite".XXXXXX)
cleanup() {
    umount -R "$root/dev" "$root/sys" "$root/proc" 2>/dev/null || true
    # Removed only once nothing is mounted below it.
    grep -q " $root/" /proc/mounts || rm -rf "$root"
}
trap cleanup EXIT

echo "== a fresh Debian $suite root"
debootstrap --variant=minbase "$suite" "$root" "${mirror:-http://deb.debian.org/debian}" >"$root.log" 2>&1 ||
    { tail -n 20 "$root.log"; echo "FAIL: debootstrap $suite"; exit 1; }
rm -f "$root.log"
cp /etc/resolv.conf "$root/etc/"
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
mount --rbind /sys "$root/sys"

# The source as it stands, committed or not, without build folders.
mkdir "$root/tintsmith"
git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$root/tintsmith"

echo "== setup.sh test on Debian $suite"
chroot "$root" env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
    QT_QPA_PLATFORM=offscreen TINTSMITH_PRESET="${TINTSMITH_PRESET:-dev}" \
    bash -c 'cd /tintsmith && bash setup.sh test'
