#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
# A long run of the random user test, outside CI: many seeds side by side, one
# process each, to a total of a million actions by default. Prints the actions,
# the seeds, every failure with its seed and message, and the wall time; exits
# 1 when any seed failed. A failure prints the command that replays its seed
# alone (TINTSMITH_RANDOM_SEED=<seed> TINTSMITH_RANDOM_ACTIONS=<per seed> tst_randomuse).
# Usage: tests/soak.sh [TOTAL_ACTIONS [ACTIONS_PER_SEED]]
# The test binary is the one the test preset (TINTSMITH_PRESET, or dev) runs,
# unless TST_RANDOMUSE names another.
set -euo pipefail
cd "$(dirname "$0")/.."
total=${1:-1000000}
per_seed=${2:-10000}
if [ -z "${TST_RANDOMUSE:-}" ]; then
    TST_RANDOMUSE=$(ctest --preset "${TINTSMITH_PRESET:-dev}" --show-only=json-v1 -R '^tst_randomuse_seed1$' |
        python3 -c 'import json, sys; print(json.load(sys.stdin)["tests"][0]["command"][0])') ||
        { echo "soak: tst_randomuse is not configured; build the ${TINTSMITH_PRESET:-dev} preset" >&2; exit 2; }
fi
binary=$(realpath -m "$TST_RANDOMUSE")
if [ ! -x "$binary" ]; then
    echo "soak: $binary is not built" >&2
    exit 2
fi
seeds=$(((total + per_seed - 1) / per_seed))
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
export QT_QPA_PLATFORM=offscreen TINTSMITH_RANDOM_ACTIONS=$per_seed

run_seed() {
    local status=0
    TINTSMITH_RANDOM_SEED=$1 "$binary" >"$logs/$1.log" 2>&1 || status=$?
    echo "$status" >"$logs/$1.status"
}
export -f run_seed
export binary logs

echo "soak: $seeds seeds of $per_seed actions, $(nproc) at a time"
start=$EPOCHREALTIME
# shellcheck disable=SC2016 # $1 belongs to the shell that xargs starts
seq 1 "$seeds" | xargs -P "$(nproc)" -n 1 bash -c 'run_seed "$1"' _
end=$EPOCHREALTIME

failures=0
for seed in $(seq 1 "$seeds"); do
    status=$(cat "$logs/$seed.status")
    [ "$status" = 0 ] && continue
    failures=$((failures + 1))
    # The test's own message; a crash leaves none, so show how the log ends.
    message=$(grep -m 1 'FAIL!' "$logs/$seed.log" || tail -n 3 "$logs/$seed.log")
    echo "failure: seed $seed, exit $status: $message"
    grep -m 1 -o 'replay with: .*' "$logs/$seed.log" || true
done
echo "actions: $((seeds * per_seed)) ($seeds seeds x $per_seed; a failing seed stops at its failure)"
echo "seeds: $seeds"
echo "failures: $failures"
echo "wall time: $(awk -v start="$start" -v end="$end" 'BEGIN { printf "%.1f", end - start }') s"
[ "$failures" = 0 ]
