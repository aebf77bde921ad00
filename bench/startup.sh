#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
# Start-up of Tintsmith against the floor (a bare Qt window with the same
# controls), under a private Xvfb and openbox: time from exec to the X
# server's MapNotify of the window manager's frame around its window,
# resident memory a second after, and instructions to the first paint.
# A second build folder, built another way (say with -Wl,-z,now), puts its
# Tintsmith in the same runs, named after the folder.
# Usage: bench/startup.sh [RUNS] [BUILD-DIR] [SECOND-BUILD-DIR]
#        (default 15 runs, build/, no second)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
build=${2:-build}
second=${3:-}
mapwatch=$build/bench/mapwatch

programs=(tintsmith floor)
declare -A binary=([tintsmith]=$build/app/tintsmith [floor]=$build/bench/floor)
declare -A firstpaint=([tintsmith]=$build/bench/tintsmith_firstpaint [floor]=$build/bench/floor_firstpaint)
if [ -n "$second" ]; then
    name=$(basename "$second")
    programs+=("$name")
    binary[$name]=$second/app/tintsmith
    firstpaint[$name]=$second/bench/tintsmith_firstpaint
fi

# The tests' X session: a private Xvfb with a window manager, each step of its
# start-up waited for with a deadline, torn down on exit. It sets patience,
# which mapwatch is handed too.
# shellcheck source=tests/e2e/xsession.sh
source tests/e2e/xsession.sh
session=$session_dir

measure() { "$mapwatch" "$patience" "${binary[$1]}" | tee -a "$session/$2"; }

echo "warm-up"
for program in "${programs[@]}"; do measure "$program" warmup >/dev/null; done
count=${#programs[@]}
for run in $(seq "$runs"); do
    # Each run starts with another program, so none always meets a warmer cache.
    for ((i = 0; i < count; i++)); do
        program=${programs[(run + i) % count]}
        measure "$program" "$program" >/dev/null
    done
done

field() { sed -n "s/.*$1=\([0-9.-]*\).*/\1/p" "$session/$2"; }
summary() {
    sort -g | awk '{v[NR]=$1} END {m = NR % 2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2;
        printf "median %8.2f  min %8.2f  max %8.2f", m, v[1], v[NR]}'
}
ratio() { paste <(field map_ms "$1") <(field map_ms "$2") | awk '{print $1 / $2}' | summary; }
echo
echo "$runs runs each, exec to MapNotify (ms), VmRSS and VmHWM one second after mapping (KiB):"
for program in "${programs[@]}"; do
    printf "%-14s map ms    %s\n" "$program" "$(field map_ms "$program" | summary)"
    printf "%-14s VmRSS     %s\n" "$program" "$(field rss_kib "$program" | summary)"
    printf "%-14s VmHWM     %s\n" "$program" "$(field hwm_kib "$program" | summary)"
done
printf "%-14s map ratio %s\n" "pairs" "$(ratio tintsmith floor)"
[ -z "$second" ] || printf "%-14s map ratio %s   (%s / tintsmith)\n" "pairs" "$(ratio "$name" tintsmith)" "$name"

echo
echo "instructions from start to the first paint (valgrind --tool=callgrind):"
for program in "${programs[@]}"; do
    valgrind --tool=callgrind --callgrind-out-file="$session/$program.out" "${firstpaint[$program]}" >/dev/null 2>&1
    printf "%-26s %'d\n" "${program}_firstpaint" "$(sed -n 's/^summary: //p' "$session/$program.out")"
done
