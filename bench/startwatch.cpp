// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "startwatch.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Finds the field's line in /proc, such as "VmRSS:     5120 kB"; stol skips the padding and stops
// at the unit, giving 5120. A missing field or process gives -1.
long statusKiB(pid_t pid, const std::string &field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(field + ":"))
            return std::stol(line.substr(field.size() + 1));
    }
    return -1;
}

// The time the program's threads have run on a processor so far, in ms: the
// first field of each thread's schedstat, in nanoseconds; -1 where the kernel
// keeps none.
double runMs(pid_t pid)
{
    long long nanoseconds = 0;
    bool read = false;
    std::error_code error;
    // With error passed in, a task directory that cannot be opened gives an empty loop instead of
    // an exception, and the result is -1.
    for (const auto &thread : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream schedstat(thread.path() / "schedstat");
        long long onProcessor = 0;
        if (schedstat >> onProcessor) {
            nanoseconds += onProcessor;
            read = true;
        }
    }
    return read ? static_cast<double>(nanoseconds) / 1e6 : -1;
}

} // namespace

int timeFirstFrame(const char *watcher, int patienceSeconds, char *const *program, const FirstFrameWait &wait)
{
    // Both clocks are read before the fork, so the measured time includes fork and exec.
    const StartTime start{std::chrono::steady_clock::now(), std::chrono::system_clock::now()};
    const pid_t child = fork();
    if (child == 0) {
        execvp(program[0], program);
        // Reached only when execvp fails; _exit skips the exit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }

    const auto frame = wait(start, start.steady + std::chrono::seconds(patienceSeconds));
    // Taken before the one-second sleep, so the processor time ends near the first frame, while
    // the memory figures below come after it.
    const double ranMs = runMs(child);
    int status = 0;
    if (frame) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        std::printf("frame_ms=%.2f ", frame->drawn.count());
        if (frame->mapped)
            std::printf("map_ms=%.2f ", frame->mapped->count());
        std::printf("run_ms=%.2f rss_kib=%ld hwm_kib=%ld\n", ranMs, statusKiB(child, "VmRSS"),
                    statusKiB(child, "VmHWM"));
    } else {
        std::fprintf(stderr, "%s: %s showed no first frame within %d s\n", watcher, program[0], patienceSeconds);
        status = 1;
    }
    // The child must outlive the /proc reads above, so it is ended and reaped only here.
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    return status;
}
