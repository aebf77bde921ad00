// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// Spots a program's first frame in a Wayland compositor's protocol log
// (WAYLAND_DEBUG=server), line by line: the first commit of a surface with a
// buffer attached, among the requests stamped after the start. A request reads
// "[4012345.678] wl_surface#7.commit()" ("wl_surface@7" before libwayland
// 1.22). Up to libwayland 1.25 the stamp is the wall clock in microseconds,
// kept to 32 bits, printed as milliseconds; from 1.26 on it is the time of
// day in UTC, to the microsecond: "[09:33:52.794667]". Both are clocks that go
// round, every 71 minutes or every day; a stamp up to half a round after the
// start counts as after it.
class FirstFrameSpotter {
public:
    explicit FirstFrameSpotter(std::chrono::system_clock::time_point start);

    // The time from the start to the commit on this line, when it is the first frame.
    std::optional<std::chrono::microseconds> frameAt(std::string_view line);

private:
    std::chrono::system_clock::time_point start;
    std::map<std::string, bool> bufferAttached;
};
