// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

// Times a program from exec to the X server's MapNotify of its first
// top-level window (startwatch.h says what it prints).
// Usage: mapwatch SECONDS PROGRAM [ARGUMENTS...]   (DISPLAY names the X server)

#include "startwatch.h"

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <poll.h>

namespace {

// Waits for the first top-level window to be mapped; returns the time since
// start, or nothing when none was by the deadline.
std::optional<std::chrono::duration<double, std::milli>>
waitForMap(xcb_connection_t *connection, const StartTime &start, std::chrono::steady_clock::time_point deadline)
{
    pollfd connectionFd{xcb_get_file_descriptor(connection), POLLIN, 0};
    for (;;) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                                !reinterpret_cast<xcb_map_notify_event_t *>(event)->override_redirect;
            std::free(event);
            if (mapped)
                return std::chrono::steady_clock::now() - start.steady;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || xcb_connection_has_error(connection))
            return std::nullopt;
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

    const int status = timeFirstFrame("mapwatch", patienceSeconds, argv + 2,
                                      [&](const StartTime &start, std::chrono::steady_clock::time_point deadline) {
                                          return waitForMap(connection, start, deadline);
                                      });
    xcb_disconnect(connection);
    return status;
}
