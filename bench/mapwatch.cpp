// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

// Times a program on X11 from exec to its first frame: the first drawing into
// the first top-level window the window manager framed, as the X server's
// DAMAGE extension reports it; and to the X server's MapNotify of that frame,
// which comes before anything is drawn (startwatch.h says what it prints).
// Usage: mapwatch SECONDS PROGRAM [ARGUMENTS...]   (DISPLAY names the X server,
// which runs a reparenting window manager)

#include "startwatch.h"
#include "xdamage.h"

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <poll.h>
#include <set>

namespace {

struct FreeEvent {
    void operator()(xcb_generic_event_t *event) const { std::free(event); }
};
using Event = std::unique_ptr<xcb_generic_event_t, FreeEvent>;

// Follows the root's children from the program's start: each gets a damage
// record as it is made, before its owner can draw in it; the windows the
// window manager frames are the program's top-levels.
class FrameWatch {
public:
    FrameWatch(xcb_connection_t *connection, uint8_t damageEvent, const StartTime &start)
        : connection(connection),
          start(start),
          damageEvent(damageEvent)
    {
    }

    std::optional<FirstFrame> waitForDrawing(std::chrono::steady_clock::time_point deadline)
    {
        pollfd connectionFd{xcb_get_file_descriptor(connection), POLLIN, 0};
        for (;;) {
            while (Event event{xcb_poll_for_event(connection)}) {
                take(event.get());
                if (drawn)
                    return FirstFrame{*drawn, mapped};
            }
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || xcb_connection_has_error(connection))
                return std::nullopt;
            poll(&connectionFd, 1, static_cast<int>(left.count()));
        }
    }

private:
    // Takes one event in.
    void take(const xcb_generic_event_t *event)
    {
        const auto type = static_cast<uint8_t>(event->response_type & 0x7f);
        if (type == XCB_CREATE_NOTIFY) {
            const auto *created = reinterpret_cast<const xcb_create_notify_event_t *>(event);
            if (!created->override_redirect)
                xdamage::watch(connection, created->window);
        } else if (type == XCB_REPARENT_NOTIFY) {
            const auto *reparented = reinterpret_cast<const xcb_reparent_notify_event_t *>(event);
            if (!reparented->override_redirect) {
                framed.insert(reparented->window);
                frames.insert(reparented->parent);
            }
        } else if (type == XCB_MAP_NOTIFY) {
            const auto *map = reinterpret_cast<const xcb_map_notify_event_t *>(event);
            if (!mapped && frames.contains(map->window))
                mapped = now();
        } else if (type == damageEvent) {
            if (mapped && framed.contains(xdamage::drawnWindow(event)))
                drawn = now();
        }
    }

    Milliseconds now() const { return std::chrono::steady_clock::now() - start.steady; }

    xcb_connection_t *connection;
    const StartTime &start;
    uint8_t damageEvent;
    std::set<xcb_window_t> framed;
    std::set<xcb_window_t> frames;
    std::optional<Milliseconds> mapped;
    std::optional<Milliseconds> drawn;
};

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
    const std::optional<uint8_t> damageNotify = xdamage::start(connection);
    if (!damageNotify) {
        std::fprintf(stderr, "mapwatch: the X server has no DAMAGE extension\n");
        return 2;
    }
    const uint8_t damageEvent = *damageNotify;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    const int status = timeFirstFrame("mapwatch", patienceSeconds, argv + 2,
                                      [&](const StartTime &start, std::chrono::steady_clock::time_point deadline) {
                                          return FrameWatch(connection, damageEvent, start).waitForDrawing(deadline);
                                      });
    xcb_disconnect(connection);
    return status;
}
