// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

// Starts a program and times it from exec to the X server's MapNotify of its
// first top-level window, then reads its resident memory a second later.
// Prints: map_ms=<ms> rss_kib=<KiB> hwm_kib=<KiB>
// Gives up, saying so, when nothing is mapped within SECONDS.
// Usage: mapwatch SECONDS PROGRAM [ARGUMENTS...]   (DISPLAY names the X server)

#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <poll.h>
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

// Waits for the first top-level window to be mapped; returns the time since
// start in milliseconds, or -1 when none was by the deadline.
double waitForMap(xcb_connection_t *connection, std::chrono::steady_clock::time_point start,
                  std::chrono::steady_clock::time_point deadline)
{
    pollfd connectionFd{xcb_get_file_descriptor(connection), POLLIN, 0};
    for (;;) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                                !reinterpret_cast<xcb_map_notify_event_t *>(event)->override_redirect;
            std::free(event);
            if (mapped)
                return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || xcb_connection_has_error(connection))
            return -1;
        poll(&connectionFd, 1, static_cast<int>(left.count()));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    const int patienceSeconds = argc < 3 ? 0 : std::atoi(argv[1]);
    if (patienceSeconds <= 0) {
        std::fprintf(stderr, "usage: mapwatch SECONDS PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "mapwatch: cannot open the display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }

    const auto finish = [&](int status) {
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
        xcb_disconnect(connection);
        return status;
    };
    const double mapMs = waitForMap(connection, start, start + std::chrono::seconds(patienceSeconds));
    if (mapMs < 0) {
        std::fprintf(stderr, "mapwatch: %s mapped no window within %d s\n", argv[2], patienceSeconds);
        return finish(1);
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    std::printf("map_ms=%.2f rss_kib=%ld hwm_kib=%ld\n", mapMs, statusKiB(child, "VmRSS"), statusKiB(child, "VmHWM"));
    return finish(0);
}
