// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "startwatch.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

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

} // namespace

int timeFirstFrame(const char *watcher, int patienceSeconds, char *const *program, const FirstFrameWait &wait)
{
    const StartTime start{std::chrono::steady_clock::now(), std::chrono::system_clock::now()};
    const pid_t child = fork();
    if (child == 0) {
        execvp(program[0], program);
        _exit(127);
    }

    const auto frame = wait(start, start.steady + std::chrono::seconds(patienceSeconds));
    int status = 0;
    if (frame) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        std::printf("frame_ms=%.2f rss_kib=%ld hwm_kib=%ld\n", frame->count(), statusKiB(child, "VmRSS"),
                    statusKiB(child, "VmHWM"));
    } else {
        std::fprintf(stderr, "%s: %s showed no first frame within %d s\n", watcher, program[0], patienceSeconds);
        status = 1;
    }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    return status;
}
