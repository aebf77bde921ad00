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

#include "startwatch.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// A line of libwayland's protocol log: "[4012345.678] wl_surface@7.commit()"
// (from libwayland 1.22 on "wl_surface#7"). The stamp is the wall clock in
// microseconds, kept to 32 bits, printed as milliseconds.
struct SurfaceRequest {
    std::uint32_t stampMicroseconds;
    std::string surface;
    bool commit;          // else an attach
    bool attachesBuffer;  // an attach of a buffer, not of nil
};

std::optional<SurfaceRequest> surfaceRequest(std::string_view line)
{
    unsigned milliseconds = 0;
    unsigned microseconds = 0;
    int stampLength = 0;
    if (std::sscanf(std::string(line.substr(0, 24)).c_str(), "[%u.%3u]%n", &milliseconds, &microseconds,
                    &stampLength) != 2 ||
        stampLength == 0)
        return std::nullopt;
    std::string_view request = line.substr(static_cast<std::size_t>(stampLength));
    request.remove_prefix(std::min(request.find_first_not_of(' '), request.size()));
    constexpr std::string_view interface = "wl_surface";
    if (!request.starts_with(interface) || request.size() <= interface.size() ||
        (request[interface.size()] != '@' && request[interface.size()] != '#'))
        return std::nullopt;
    const std::size_t dot = request.find('.');
    if (dot == std::string_view::npos)
        return std::nullopt;
    const std::string_view name = request.substr(dot + 1);
    const bool commit = name.starts_with("commit(");
    if (!commit && !name.starts_with("attach("))
        return std::nullopt;
    return SurfaceRequest{static_cast<std::uint32_t>(milliseconds * 1000U + microseconds),
                          std::string(request.substr(interface.size() + 1, dot - interface.size() - 1)), commit,
                          !commit && !name.substr(7).starts_with("nil")};
}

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
            if (const std::size_t end = unread.find('\n'); end != std::string::npos) {
                std::string line = unread.substr(0, end);
                unread.erase(0, end + 1);
                return line;
            }
            char buffer[65536];
            const ssize_t got = read(log, buffer, sizeof buffer);
            if (got > 0) {
                unread.append(buffer, static_cast<std::size_t>(got));
                continue;
            }
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return std::nullopt;
            pollfd changed{changes, POLLIN, 0};
            if (poll(&changed, 1, static_cast<int>(left.count())) > 0) {
                char events[4096];
                while (read(changes, events, sizeof events) > 0) {
                }
            }
        }
    }

private:
    int changes;
    int log;
    bool opened = false;
    std::string unread;
};

// Waits for the first commit of a surface that has a buffer attached; returns
// its time since start by the log's stamp, or nothing by the deadline.
std::optional<std::chrono::duration<double, std::milli>>
waitForFirstCommit(ProtocolLog &log, const StartTime &start, std::chrono::steady_clock::time_point deadline)
{
    const auto startMicroseconds = static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(start.wall.time_since_epoch()).count());
    std::map<std::string, bool> bufferAttached;
    while (const auto line = log.nextLine(deadline)) {
        const auto request = surfaceRequest(*line);
        if (!request)
            continue;
        // Unsigned, so that the stamp's wrap every 71 minutes does not matter;
        // a line from before the start comes out as a huge time.
        const std::uint32_t sinceStart = request->stampMicroseconds - startMicroseconds;
        if (sinceStart > UINT32_MAX / 2)
            continue;
        if (!request->commit)
            bufferAttached[request->surface] = request->attachesBuffer;
        else if (bufferAttached[request->surface])
            return std::chrono::microseconds(sinceStart);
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
                          [&](auto &start, auto deadline) { return waitForFirstCommit(log, start, deadline); });
}
