#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
# The whole test suite (setup.sh test) on the other supported Debian releases,
# each in a fresh root of its own made with debootstrap, side by side: on
# Debian 12 that is Debian 13 and 14, on 13 it is 12 and 14, on 14 12 and 13.
# Each release's output is shown whole once its run is done, with what each
# skipped test said. Needs root; the roots are removed afterwards.
# Usage: tests/other-release.sh [SUITE...]     (default: the other releases)
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=tests/debian-root.sh
. tests/debian-root.sh

preset=${TINTSMITH_PRESET:-dev}

# The suite on one release, in a root of its own.
release_suite() {
    debian_root "$1"
    root_source
    echo "== setup.sh test on Debian $1"
    local status=0
    in_root QT_QPA_PLATFORM=offscreen TINTSMITH_PRESET="$preset" \
        bash -c 'cd /tintsmith && bash setup.sh test' || status=$?
    in_root bash /tintsmith/tests/skip-reasons.sh "$preset" || true
    echo "== Debian $1: setup.sh test exit $status after $SECONDS s"
    ((status == 0)) || echo "FAIL: setup.sh test on Debian $1, exit $status"
    return "$status"
}

if (($# == 1)); then
    release_suite "$1"
    exit
fi

suites=("$@")
if ((${#suites[@]} == 0)); then
    this=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    for suite in bookworm trixie forky; do
        [ "$suite" = "$this" ] || suites+=("$suite")
    done
fi
have_debootstrap
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
pids=()
for suite in "${suites[@]}"; do
    bash tests/other-release.sh "$suite" >"$logs/$suite.log" 2>&1 &
    pids+=($!)
done
failed=()
for index in "${!suites[@]}"; do
    status=0
    wait "${pids[$index]}" || status=$?
    cat "$logs/${suites[$index]}.log"
    # What failed there, as its own last word said.
    ((status == 0)) || failed+=("$(grep '^FAIL: ' "$logs/${suites[$index]}.log" | tail -n 1 ||
        echo "FAIL: on Debian ${suites[$index]}, exit $status")")
done
if ((${#failed[@]})); then
    printf '%s\n' "${failed[@]}"
    exit 1
fi
