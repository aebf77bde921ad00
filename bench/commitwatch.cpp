// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

// Times a program from exec to its first wl_surface.commit with a buffer
// attached, as a Wayland compositor running with WAYLAND_DEBUG=server logs it
// (startwatch.h says what it prints). The time is the one the log stamps on
// the commit, so reading the log late costs the measure nothing. The
// compositor's other clients must stay still meanwhile (weston's desktop
// shell does, without its panel and its clock).
// Usage: commitwatch SECONDS PROTOCOL-LOG PROGRAM [ARGUMENTS...]
//        (WAYLAND_DISPLAY names the compositor, for the program)

#include "firstframespotter.h"
#include "startwatch.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// The protocol log from its end at construction on, line by line as the
// compositor writes it.
class ProtocolLog {
public:
    explicit ProtocolLog(const char *path)
        : changes(inotify_init1(IN_CLOEXEC | IN_NONBLOCK)),
          log(open(path, O_RDONLY | O_CLOEXEC))
    {
        if (changes < 0 || log < 0 || inotify_add_watch(changes, path, IN_MODIFY) < 0)
            return;
        lseek(log, 0, SEEK_END);
        opened = true;
    }
    ~ProtocolLog()
    {
        close(log);
        close(changes);
    }
    ProtocolLog(const ProtocolLog &) = delete;
    ProtocolLog &operator=(const ProtocolLog &) = delete;

    bool isOpen() const { return opened; }

    // The next whole line, waiting for it until the deadline.
    std::optional<std::string> nextLine(std::chrono::steady_clock::time_point deadline)
    {
        for (;;) {
            if (const std::size_t end = unread.find('\n', lineStart); end != std::string::npos) {
                std::string line = unread.substr(lineStart, end - lineStart);
                lineStart = end + 1;
                return line;
            }
            unread.erase(0, lineStart);
            lineStart = 0;
            std::array<char, 65536> buffer;
            const ssize_t got = read(log, buffer.data(), buffer.size());
            if (got > 0) {
                unread.append(buffer.data(), static_cast<std::size_t>(got));
                continue;
            }
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return std::nullopt;
            pollfd changed{changes, POLLIN, 0};
            if (poll(&changed, 1, static_cast<int>(left.count())) > 0) {
                std::array<char, 4096> events;
                while (read(changes, events.data(), events.size()) > 0) {
                }
            }
        }
    }

private:
    int changes;
    int log;
    bool opened = false;
    std::string unread;
    std::size_t lineStart = 0;
};

// Waits for the first frame; returns its time since start by the log's
// stamp, or nothing by the deadline.
std::optional<FirstFrame> waitForFirstCommit(ProtocolLog &log, const StartTime &start,
                                             std::chrono::steady_clock::time_point deadline)
{
    FirstFrameSpotter spotter(start.wall);
    while (const auto line = log.nextLine(deadline)) {
        if (const auto frame = spotter.frameAt(*line))
            return FirstFrame{*frame, std::nullopt};
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char *argv[])
{
    const int patienceSeconds = argc < 4 ? 0 : std::atoi(argv[1]);
    if (patienceSeconds <= 0) {
        std::fprintf(stderr, "usage: commitwatch SECONDS PROTOCOL-LOG PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    ProtocolLog log(argv[2]);
    if (!log.isOpen()) {
        std::fprintf(stderr, "commitwatch: cannot follow the protocol log %s\n", argv[2]);
        return 2;
    }
    return timeFirstFrame("commitwatch", patienceSeconds, argv + 3,
                          [&](const StartTime &start, std::chrono::steady_clock::time_point deadline) {
                              return waitForFirstCommit(log, start, deadline);
                          });
}
