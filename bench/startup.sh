#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
# Start-up of Tintsmith against the floor (a bare Qt window with the same
# controls), under a private Xvfb: time from exec to the X server's MapNotify,
# resident memory a second after, and instructions to the first paint.
# Usage: bench/startup.sh [RUNS] [BUILD-DIR]     (default 15 runs, build/)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
build=${2:-build}
mapwatch=$build/bench/mapwatch

session=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$session"' EXIT
exec 3>"$session/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$session/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$session/display")"
unset QT_QPA_PLATFORM

measure() { "$mapwatch" "$1" | tee -a "$session/$2"; }

echo "warm-up"
measure "$build/app/tintsmith" warmup >/dev/null
measure "$build/bench/floor" warmup >/dev/null
for run in $(seq "$runs"); do
    # Alternate which goes first, so neither always meets a warmer cache.
    if ((run % 2)); then
        measure "$build/app/tintsmith" tintsmith >/dev/null
        measure "$build/bench/floor" floor >/dev/null
    else
        measure "$build/bench/floor" floor >/dev/null
        measure "$build/app/tintsmith" tintsmith >/dev/null
    fi
done

field() { sed -n "s/.*$1=\([0-9.-]*\).*/\1/p" "$session/$2"; }
summary() {
    sort -g | awk '{v[NR]=$1} END {m = NR % 2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2;
        printf "median %8.2f  min %8.2f  max %8.2f", m, v[1], v[NR]}'
}
echo
echo "$runs runs each, exec to MapNotify (ms), VmRSS and VmHWM one second after mapping (KiB):"
for program in tintsmith floor; do
    printf "%-10s map ms   %s\n" "$program" "$(field map_ms "$program" | summary)"
    printf "%-10s VmRSS    %s\n" "$program" "$(field rss_kib "$program" | summary)"
    printf "%-10s VmHWM    %s\n" "$program" "$(field hwm_kib "$program" | summary)"
done
printf "%-10s map ratio %s\n" "pairs" "$(paste <(field map_ms tintsmith) <(field map_ms floor) |
    awk '{print $1 / $2}' | summary)"

echo
echo "instructions from start to the first paint (valgrind --tool=callgrind):"
for program in tintsmith_firstpaint floor_firstpaint; do
    valgrind --tool=callgrind --callgrind-out-file="$session/$program.out" "$build/bench/$program" >/dev/null 2>&1
    printf "%-22s %'d\n" "$program" "$(sed -n 's/^summary: //p' "$session/$program.out")"
done
