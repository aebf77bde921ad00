#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
# Start-up of Tintsmith against the floor (a bare Qt window with the same
# controls and font), on X11 and on Wayland, with a build root's few fonts and
# with a desktop's thousands (bench/fontsets.sh): the time from exec to the
# first frame, resident memory a second after, and instructions to the first
# paint. The first frame is the first one with the window's content drawn:
# - X11: a private Xvfb with openbox; the first drawing into the window that
#   openbox framed, as the X server's DAMAGE extension reports it (mapwatch).
#   The X server's MapNotify of openbox's frame, which comes before anything
#   is drawn, is printed too: a program that fills its window before mapping
#   it is mapped later than one that leaves the filling to its first paint.
# - Wayland: a headless weston; the first frame is the first wl_surface.commit
#   with a buffer attached, stamped in weston's protocol log (commitwatch).
# A run starts every program once under each protocol and font set, in turns,
# each run starting at another place in the turn; a program's run and the
# floor's of the same run make a pair. Printed for each font set and protocol:
# the median time of each program, and the median of the pairs' ratios with
# its quartiles and range; the time each program's threads ran on a processor
# by then, which tells its own work from its waiting on the servers; then the
# instruction counts and their ratio.
# The series stay in STARTUP_SERIES (by default a new folder under /tmp), a
# file for each font set, protocol and program, one run a line.
# The programs are the build of the preset named (by default TINTSMITH_PRESET's,
# or dev's), which is configured and built first; a second preset's build (say
# one linked without -z now) puts its Tintsmith in the same runs, named after
# the preset. The build's run_benchmarks target hands its own folder over in
# BENCH_BUILD_DIR instead.
# Usage: bench/startup.sh [RUNS] [PRESET] [SECOND-PRESET]   (default 31 runs)
set -euo pipefail
cd "$(dirname "$0")/.."
# The benchmark runs on a desktop of its own, the tests' (the module
# tests/e2e/desktop/sessions.py): a private Xvfb with openbox and a headless
# weston, in a PID namespace and on a D-Bus session bus of their own, each
# step of their start-up waited for with a deadline. They give it DISPLAY,
# WAYLAND_DISPLAY, XDG_RUNTIME_DIR, weston's protocol log
# (TINTSMITH_PROTOCOL_LOG) and a folder (TINTSMITH_SESSION_DIR), and end
# with it, with all it started. A missing tool skips it (77), saying which.
if [ -z "${TINTSMITH_SESSION_DIR:-}" ] || [ -z "${TINTSMITH_PROTOCOL_LOG:-}" ]; then
    PYTHONPATH=tests/e2e PYTHONDONTWRITEBYTECODE=1 exec /usr/bin/python3 -m desktop.sessions --x11 1024x768 \
        --wayland -- bash bench/startup.sh "$@"
fi
# shellcheck source=tests/patience.env
source tests/patience.env
# The servers' patience, which the watchers are handed too.
patience=$TINTSMITH_PATIENCE_SECONDS
session=$TINTSMITH_SESSION_DIR
protocol_log=$TINTSMITH_PROTOCOL_LOG
runs=${1:-31}
preset=${2:-${TINTSMITH_PRESET:-dev}}
second=${3:-}

# The folder of a preset's build, configured and its programs built.
built() {
    local folder
    folder=$(cmake --preset "$1" | sed -n 's/^-- Build files have been written to: //p')
    cmake --build --preset "$1" --target tintsmith tintsmith_firstpaint floor floor_firstpaint mapwatch \
        commitwatch >/dev/null
    echo "$folder"
}
build=${BENCH_BUILD_DIR:-$(built "$preset")}

programs=(tintsmith floor)
declare -A binary=([tintsmith]=$build/app/tintsmith [floor]=$build/bench/floor)
declare -A firstpaint=([tintsmith]=$build/bench/tintsmith_firstpaint [floor]=$build/bench/floor_firstpaint)
if [ -n "$second" ]; then
    second_build=$(built "$second")
    programs+=("$second")
    binary[$second]=$second_build/app/tintsmith
    firstpaint[$second]=$second_build/bench/tintsmith_firstpaint
fi
protocols=(x11 wayland)

# shellcheck source=bench/fontsets.sh
source bench/fontsets.sh
make_font_sets "$session/fonts"
series=${STARTUP_SERIES:-$(mktemp -d /tmp/tintsmith-startup.XXXX)}
mkdir -p "$series"
[ -z "$(ls -A "$series")" ] || { echo "startup: $series holds series already" >&2; exit 2; }

# Runs COMMAND as a client of the protocol's server, with the font set's
# fonts. The platform is named, as a user may: the program's own choice does
# not move the measure from one protocol to the other. An X client is not
# told of weston at all, as on a desktop without Wayland.
# Usage: on FONT-SET PROTOCOL COMMAND [ARGUMENTS...]
on() {
    local fonts=${font_config[$1]} protocol=$2
    shift 2
    case $protocol in
    x11) env -u WAYLAND_DISPLAY FONTCONFIG_FILE="$fonts" QT_QPA_PLATFORM=xcb "$@" ;;
    wayland) FONTCONFIG_FILE=$fonts QT_QPA_PLATFORM=wayland "$@" ;;
    esac
}

# Usage: measure FONT-SET PROTOCOL PROGRAM
measure() {
    case $2 in
    x11) on "$1" x11 "$build/bench/mapwatch" "$patience" "${binary[$3]}" ;;
    wayland) on "$1" wayland "$build/bench/commitwatch" "$patience" "$protocol_log" "${binary[$3]}" ;;
    esac
}

measurements=()
for fonts in "${font_sets[@]}"; do
    for protocol in "${protocols[@]}"; do
        for program in "${programs[@]}"; do measurements+=("$fonts $protocol $program"); done
    done
done
echo "warm-up"
for measurement in "${measurements[@]}"; do
    read -r fonts protocol program <<<"$measurement"
    measure "$fonts" "$protocol" "$program" >/dev/null
done
count=${#measurements[@]}
for run in $(seq "$runs"); do
    # Each run starts with another program, so none always meets a warmer cache.
    for ((i = 0; i < count; i++)); do
        read -r fonts protocol program <<<"${measurements[(run + i) % count]}"
        measure "$fonts" "$protocol" "$program" >>"$series/$fonts-$protocol-$program"
    done
done

field() { sed -n "s/.*$1=\([0-9.-]*\).*/\1/p" "$series/$2"; }
summary() {
    sort -g | awk '{v[NR]=$1} END {m = NR % 2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2;
        q1 = v[int((NR+3)/4)]; q3 = v[int((3*NR+3)/4)];
        printf "median %8.2f  quartiles %8.2f %8.2f  min %8.2f  max %8.2f", m, q1, q3, v[1], v[NR]}'
}
# Usage: ratio FIELD SERIES OVER-SERIES
ratio() { paste <(field "$1" "$2") <(field "$1" "$3") | awk '{print $1 / $2}' | summary; }
# The fields a protocol's watcher gives, with their names in the summary.
declare -A timings=([x11]="frame_ms:frame map_ms:map run_ms:run" [wayland]="frame_ms:frame run_ms:run")
echo
echo "$runs runs each; exec to the first frame (ms), VmRSS one second after it (KiB);"
echo "x11: the first drawing in openbox's frame (map: its MapNotify, before any drawing);"
echo "wayland: weston's first wl_surface.commit of a buffer;"
echo "run: the time the program's threads ran on a processor by the first frame"
for fonts in "${font_sets[@]}"; do
    for protocol in "${protocols[@]}"; do
        for timing in ${timings[$protocol]}; do
            for program in "${programs[@]}"; do
                printf "%-10s %-8s %-14s %-5s ms    %s\n" "$fonts" "$protocol" "$program" "${timing#*:}" \
                    "$(field "${timing%:*}" "$fonts-$protocol-$program" | summary)"
            done
            printf "%-10s %-8s %-14s %-5s ratio %s   (tintsmith / floor)\n" "$fonts" "$protocol" "pairs" \
                "${timing#*:}" "$(ratio "${timing%:*}" "$fonts-$protocol-tintsmith" "$fonts-$protocol-floor")"
            [ -z "$second" ] || printf "%-10s %-8s %-14s %-5s ratio %s   (%s / tintsmith)\n" "$fonts" "$protocol" \
                "pairs" "${timing#*:}" "$(ratio "${timing%:*}" "$fonts-$protocol-$second" \
                "$fonts-$protocol-tintsmith")" "$second"
        done
        for program in "${programs[@]}"; do
            printf "%-10s %-8s %-14s VmRSS       %s\n" "$fonts" "$protocol" "$program" \
                "$(field rss_kib "$fonts-$protocol-$program" | summary)"
        done
    done
done

echo
echo "instructions from start to the first paint (valgrind --tool=callgrind):"
instructions() {
    local out=$series/$1-$2-$3.callgrind
    on "$1" "$2" valgrind --tool=callgrind --callgrind-out-file="$out" "${firstpaint[$3]}" >/dev/null 2>&1
    sed -n 's/^summary: //p' "$out"
}
for fonts in "${font_sets[@]}"; do
    for protocol in "${protocols[@]}"; do
        floor_count=$(instructions "$fonts" "$protocol" floor)
        printf "%-10s %-8s %-26s %'d\n" "$fonts" "$protocol" floor_firstpaint "$floor_count"
        for program in "${programs[@]}"; do
            [ "$program" = floor ] && continue
            count_of=$(instructions "$fonts" "$protocol" "$program")
            printf "%-10s %-8s %-26s %'d  (%.3f of the floor)\n" "$fonts" "$protocol" "${program}_firstpaint" \
                "$count_of" "$(awk -v a="$count_of" -v b="$floor_count" 'BEGIN {print a / b}')"
        done
    done
done
echo
echo "series: $series"
