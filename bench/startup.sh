#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
# Start-up of Tintsmith against the floor (a bare Qt window with the same
# controls), on X11 and on Wayland: the time from exec to the first frame,
# resident memory a second after, and instructions to the first paint.
# - X11: a private Xvfb with openbox; the first frame is the X server's
#   MapNotify of the window manager's frame around the window (mapwatch).
# - Wayland: a headless weston; the first frame is the first wl_surface.commit
#   with a buffer attached, stamped in weston's protocol log (commitwatch).
# The runs of every program under both take turns. A second build folder,
# built another way (say with -Wl,-z,now), puts its Tintsmith in the same
# runs, named after the folder.
# Usage: bench/startup.sh [RUNS] [BUILD-DIR] [SECOND-BUILD-DIR]
#        (default 15 runs, build/, no second)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
build=${2:-build}
second=${3:-}

programs=(tintsmith floor)
declare -A binary=([tintsmith]=$build/app/tintsmith [floor]=$build/bench/floor)
declare -A firstpaint=([tintsmith]=$build/bench/tintsmith_firstpaint [floor]=$build/bench/floor_firstpaint)
if [ -n "$second" ]; then
    name=$(basename "$second")
    programs+=("$name")
    binary[$name]=$second/app/tintsmith
    firstpaint[$name]=$second/bench/tintsmith_firstpaint
fi
protocols=(x11 wayland)

# The tests' X session: a private Xvfb with a window manager, each step of its
# start-up waited for with a deadline, torn down on exit. It sets patience,
# which the watchers are handed too.
# shellcheck source=tests/e2e/xsession.sh
source tests/e2e/xsession.sh
session=$session_dir
# shellcheck source=tests/e2e/weston-session.sh
source tests/e2e/weston-session.sh
trap 'stop_weston; cleanup_session' EXIT
start_weston "$session/wayland"

# Runs COMMAND as a client of the protocol's server. The platform is named, as
# a user may: the program's own choice does not move the measure from one
# protocol to the other.
# Usage: on PROTOCOL COMMAND [ARGUMENTS...]
on() {
    local protocol=$1
    shift
    case $protocol in
    x11) QT_QPA_PLATFORM=xcb "$@" ;;
    wayland) QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=$wayland_display "$@" ;;
    esac
}

# Usage: measure PROTOCOL PROGRAM
measure() {
    case $1 in
    x11) on x11 "$build/bench/mapwatch" "$patience" "${binary[$2]}" ;;
    wayland) on wayland "$build/bench/commitwatch" "$patience" "$protocol_log" "${binary[$2]}" ;;
    esac
}

measurements=()
for protocol in "${protocols[@]}"; do
    for program in "${programs[@]}"; do measurements+=("$protocol $program"); done
done
echo "warm-up"
for measurement in "${measurements[@]}"; do
    read -r protocol program <<<"$measurement"
    measure "$protocol" "$program" >/dev/null
done
count=${#measurements[@]}
for run in $(seq "$runs"); do
    # Each run starts with another program, so none always meets a warmer cache.
    for ((i = 0; i < count; i++)); do
        read -r protocol program <<<"${measurements[(run + i) % count]}"
        measure "$protocol" "$program" >>"$session/$protocol-$program"
    done
done

field() { sed -n "s/.*$1=\([0-9.-]*\).*/\1/p" "$session/$2"; }
summary() {
    sort -g | awk '{v[NR]=$1} END {m = NR % 2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2;
        printf "median %8.2f  min %8.2f  max %8.2f", m, v[1], v[NR]}'
}
ratio() { paste <(field frame_ms "$1") <(field frame_ms "$2") | awk '{print $1 / $2}' | summary; }
echo
echo "$runs runs each; exec to the first frame (ms), VmRSS and VmHWM one second after it (KiB);"
echo "x11: MapNotify of openbox's frame; wayland: weston's first wl_surface.commit of a buffer"
for protocol in "${protocols[@]}"; do
    for program in "${programs[@]}"; do
        printf "%-8s %-14s frame ms    %s\n" "$protocol" "$program" "$(field frame_ms "$protocol-$program" | summary)"
        printf "%-8s %-14s VmRSS       %s\n" "$protocol" "$program" "$(field rss_kib "$protocol-$program" | summary)"
        printf "%-8s %-14s VmHWM       %s\n" "$protocol" "$program" "$(field hwm_kib "$protocol-$program" | summary)"
    done
    printf "%-8s %-14s frame ratio %s   (tintsmith / floor)\n" "$protocol" "pairs" \
        "$(ratio "$protocol-tintsmith" "$protocol-floor")"
    [ -z "$second" ] || printf "%-8s %-14s frame ratio %s   (%s / tintsmith)\n" "$protocol" "pairs" \
        "$(ratio "$protocol-$name" "$protocol-tintsmith")" "$name"
done

echo
echo "instructions from start to the first paint (valgrind --tool=callgrind):"
for protocol in "${protocols[@]}"; do
    for program in "${programs[@]}"; do
        out=$session/$protocol-$program.callgrind
        on "$protocol" valgrind --tool=callgrind --callgrind-out-file="$out" "${firstpaint[$program]}" >/dev/null 2>&1
        printf "%-8s %-26s %'d\n" "$protocol" "${program}_firstpaint" "$(sed -n 's/^summary: //p' "$out")"
    done
done
