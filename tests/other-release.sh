#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
# The whole test suite (setup.sh test) on the other supported Debian release,
# in a fresh root of it made with debootstrap: on Debian 12 that is Debian 13,
# and the other way round. Needs root; the root is removed afterwards.
# Usage: tests/other-release.sh [SUITE]     (default: the other release)
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=tests/debian-root.sh
. tests/debian-root.sh

this=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
case "${1:-}" in
"") suite=$([ "$this" = trixie ] && echo bookworm || echo trixie) ;;
*) suite=$1 ;;
esac

debian_root "$suite"
root_source
echo "== setup.sh test on Debian $suite"
in_root QT_QPA_PLATFORM=offscreen TINTSMITH_PRESET="${TINTSMITH_PRESET:-dev}" \
    bash -c 'cd /tintsmith && bash setup.sh test'
