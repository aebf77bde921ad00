// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "xdamage.h"

#include <xcb/damage.h>

#include <cstdlib>

namespace xdamage {

std::optional<uint8_t> start(xcb_connection_t *connection)
{
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(connection, &xcb_damage_id);
    if (!extension || !extension->present)
        return std::nullopt;
    xcb_generic_error_t *error = nullptr;
    xcb_damage_query_version_reply_t *reply = xcb_damage_query_version_reply(
        connection, xcb_damage_query_version(connection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION), &error);
    const bool agreed = reply && !error;
    std::free(reply);
    std::free(error);
    if (!agreed)
        return std::nullopt;
    return static_cast<uint8_t>(extension->first_event + XCB_DAMAGE_NOTIFY);
}

void watch(xcb_connection_t *connection, xcb_window_t window)
{
    // One event as the window goes from undrawn to drawn; none after, as the
    // damage is never taken away.
    xcb_damage_create(connection, xcb_generate_id(connection), window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    xcb_flush(connection);
}

xcb_window_t drawnWindow(const xcb_generic_event_t *notify)
{
    return reinterpret_cast<const xcb_damage_notify_event_t *>(notify)->drawable;
}

} // namespace xdamage
