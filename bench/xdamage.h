// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#pragma once

#include <xcb/xcb.h>

#include <optional>

// The X server's DAMAGE extension, through libxcb-damage, as far as the
// start-up watcher needs it: to be told when something is first drawn into a
// window.
namespace xdamage {

// Agrees the extension's version with the server, which takes no other
// damage request before; gives the code of its DamageNotify event, or nothing
// when the server has no DAMAGE extension.
std::optional<uint8_t> start(xcb_connection_t *connection);

// Asks to be told, once, when something is drawn into WINDOW.
void watch(xcb_connection_t *connection, xcb_window_t window);

// The window a DamageNotify event is about.
xcb_window_t drawnWindow(const xcb_generic_event_t *notify);

} // namespace xdamage
