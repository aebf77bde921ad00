// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#pragma once

#include <chrono>
#include <functional>
#include <optional>

// The moment the program was started, on the clock the watchers read:
// the X watcher its own monotonic clock, the Wayland one the wall clock that
// stamps the compositor's protocol log.
struct StartTime {
    std::chrono::steady_clock::time_point steady;
    std::chrono::system_clock::time_point wall;
};

using Milliseconds = std::chrono::duration<double, std::milli>;

// The program's first frame, its content drawn, as time since start; and,
// where the watcher sees it, the moment its window was mapped, which on X11
// comes before anything is drawn in it.
struct FirstFrame {
    Milliseconds drawn;
    std::optional<Milliseconds> mapped;
};

// Waits for the program's first frame; gives it, or nothing when the deadline
// passed without one.
using FirstFrameWait =
    std::function<std::optional<FirstFrame>(const StartTime &start, std::chrono::steady_clock::time_point deadline)>;

// Starts PROGRAM (a null-ended argument list), has WAIT time it to its first
// frame, then reads its resident memory a second later and ends it.
// Prints: frame_ms=<ms> [map_ms=<ms>] run_ms=<ms> rss_kib=<KiB> hwm_kib=<KiB>
// run_ms is the time the program's threads had run on a processor by the
// first frame: beside frame_ms it tells the program's own work from its
// waiting on the servers.
// Returns the watcher's exit status: 0, or 1 when no frame came within
// PATIENCE-SECONDS, which it says on stderr.
int timeFirstFrame(const char *watcher, int patienceSeconds, char *const *program, const FirstFrameWait &wait);
