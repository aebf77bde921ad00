#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
# Runs desktop tests (pytest modules in this folder) as one CTest test: in a
# PID namespace of their own, so that the kernel ends everything they started
# when they end, on a D-Bus session bus of their own (dbus-run-session).
# Exits 77, which CTest reports as skipped, when a tool is missing (said on a
# "SKIP:" line) or a test was skipped and none failed.
#   --bus plain    a bus that starts no service on demand (the default)
#   --bus session  the desktop's usual session bus, which does (AT-SPI, Orca)
# The rest goes to pytest: the module (or MODULE::TEST, -k ROW) and options
# such as --tintsmith PATH (conftest.py).
# Usage: run.sh [--bus plain|session] PYTEST-ARGUMENTS...
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bus_config=(--config-file="$here/plain-bus.conf")
if [ "${1:-}" = --bus ]; then
    case $2 in
    plain) ;;
    session) bus_config=() ;;
    *) echo "run.sh: --bus plain or --bus session, not $2" >&2; exit 2 ;;
    esac
    shift 2
fi

for tool in unshare dbus-run-session; do
    command -v "$tool" >/dev/null || { echo "SKIP: missing tool: $tool"; exit 77; }
done
/usr/bin/python3 -c 'import pytest, Xlib' 2>/dev/null ||
    { echo "SKIP: missing tool: pytest and python-xlib (python3-pytest, python3-xlib)"; exit 77; }
# As root the namespace needs nothing more; as another user, a user namespace
# of its own in which it is root. The root's mount propagation stays as it
# is: in a chroot, whose root is no mount point, it cannot be changed, and the
# new /proc, the one mount made, is made private first.
namespace=(unshare --pid --fork --kill-child --mount-proc --propagation unchanged)
((EUID == 0)) || namespace+=(--user --map-root-user)
if ! "${namespace[@]}" true 2>/dev/null; then
    echo "SKIP: missing tool: a PID namespace (${namespace[*]} is not permitted here)"
    exit 77
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
# pytest writes no cache and no bytecode into the source folder.
# bash, first in the namespace, reaps what is left to it without a word (a
# process whose parent has ended), where dbus-run-session names each one.
(cd "$here" && PYTHONDONTWRITEBYTECODE=1 "${namespace[@]}" bash -c '"$@"; exit $?' bash \
    dbus-run-session "${bus_config[@]}" -- \
    /usr/bin/python3 -m pytest -p no:cacheprovider -v --tb=short --basetemp="$scratch/pytest" "$@") ||
    status=$?
exit "$status"
