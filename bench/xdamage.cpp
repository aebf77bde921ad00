// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "xdamage.h"

#include <xcb/xcbext.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <sys/uio.h>

namespace xdamage {
namespace {

xcb_extension_t damageExtension{"DAMAGE", 0};

// The minor opcodes and the report level used, from the DAMAGE protocol.
constexpr uint8_t queryVersionOpcode = 0;
constexpr uint8_t createOpcode = 1;
constexpr uint8_t reportNonEmpty = 3;
// The version whose requests these are.
constexpr uint32_t majorVersion = 1;
constexpr uint32_t minorVersion = 1;

// The requests as they go on the wire. Their first four bytes (opcodes and
// length) are filled in by libxcb; those and the padding only hold places.
struct QueryVersionRequest {
    // cppcheck-suppress unusedStructMember ; libxcb writes it
    std::array<uint8_t, 4> header{};
    uint32_t clientMajor = majorVersion;
    uint32_t clientMinor = minorVersion;
};

struct CreateRequest {
    // cppcheck-suppress unusedStructMember ; libxcb writes it
    std::array<uint8_t, 4> header{};
    uint32_t damage = 0;
    uint32_t drawable = 0;
    uint8_t level = reportNonEmpty;
    // cppcheck-suppress unusedStructMember ; the wire's padding
    std::array<uint8_t, 3> padding{};
};

template <typename Request> unsigned int send(xcb_connection_t *connection, Request &request, uint8_t opcode)
{
    static_assert(sizeof(Request) % 4 == 0, "X requests are whole 4-byte units");
    // Of the two, only QueryVersion has a reply.
    const xcb_protocol_request_t description{1, &damageExtension, opcode, opcode != queryVersionOpcode};
    // libxcb uses the two entries before the request's own.
    std::array<iovec, 3> parts{};
    parts[2] = {&request, sizeof(Request)};
    return xcb_send_request(connection, 0, parts.data() + 2, &description);
}

} // namespace

std::optional<uint8_t> start(xcb_connection_t *connection)
{
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(connection, &damageExtension);
    if (!extension || !extension->present)
        return std::nullopt;
    QueryVersionRequest request;
    xcb_generic_error_t *error = nullptr;
    void *reply = xcb_wait_for_reply(connection, send(connection, request, queryVersionOpcode), &error);
    const bool agreed = reply && !error;
    std::free(reply);
    std::free(error);
    if (!agreed)
        return std::nullopt;
    return extension->first_event;
}

void watch(xcb_connection_t *connection, xcb_window_t window)
{
    CreateRequest request;
    request.damage = xcb_generate_id(connection);
    request.drawable = window;
    send(connection, request, createOpcode);
    xcb_flush(connection);
}

xcb_window_t drawnWindow(const xcb_generic_event_t *notify)
{
    // DamageNotify: code, level, sequence, then the drawable.
    xcb_window_t drawable = 0;
    std::memcpy(&drawable, reinterpret_cast<const uint8_t *>(notify) + 4, sizeof drawable);
    return drawable;
}

} // namespace xdamage
