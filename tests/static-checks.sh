#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
# clang-tidy and cppcheck over the project's own code, shellcheck over every
# shell script, and the licence of every file (reuse lint); fails on any
# finding.
# Reads the compile commands of the build the preset given names (by default
# TINTSMITH_PRESET's, or dev), which it configures and builds first: Qt's
# generated sources are part of what is checked.
# Usage: tests/static-checks.sh [PRESET]
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-${TINTSMITH_PRESET:-dev}}
build=$(cmake --preset "$preset" | sed -n 's/^-- Build files have been written to: //p')
cmake --build --preset "$preset" >/dev/null
log=$(mktemp)
trap 'rm -f "$log"' EXIT

echo "== clang-tidy"
if ! run-clang-tidy -p "$build" -j "$(nproc)" -quiet "$(pwd)/(app|colour|toolkit|windows|resources|tests|tests/support|bench)/[^/]*\.cpp$" \
    >"$log" 2>&1; then
    grep -E "(error|warning):" "$log" | sort -u
    echo "clang-tidy found the above"
    exit 1
fi

echo "== cppcheck"
# QBENCHMARK repeats its block; described to cppcheck as the loop it is.
cppcheck --enable=warning,style,performance,portability --std=c++20 --library=qt --inline-suppr \
    --error-exitcode=1 --quiet --suppress=normalCheckLevelMaxBranches -I colour -I toolkit -I windows -I tests/support \
    "-DQBENCHMARK=while(benchmarking())" app colour toolkit windows resources tests bench
echo "== shellcheck"
command -v shellcheck >/dev/null || { echo "SKIP: shellcheck is not installed"; exit 77; }
# Every shell script: those named *.sh, those that start bash or sh, and
# those sourced into them that say which shell they are written for.
scripts=()
while IFS= read -r file; do
    case $file in
    *.sh) scripts+=("$file") ;;
    *) head -n 1 "$file" | grep -qE '^(#!.*[/ ](ba)?sh$|# shellcheck shell=)' && scripts+=("$file") ;;
    esac
done < <(git ls-files)
shellcheck -x "${scripts[@]}"
echo "== reuse"
reuse lint --quiet || { reuse lint; exit 1; }
echo "static checks: no findings"
