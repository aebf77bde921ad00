// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "firstframespotter.h"

#include <algorithm>
#include <cstdint>

namespace {

using std::chrono::microseconds;

// A stamp: where its clock's hand stood, how long the clock takes to go round,
// and how many characters the stamp takes, brackets included.
struct Stamp {
    microseconds reading{};
    microseconds round{};
    std::size_t length = 0;
};

// The number of exactly COUNT digits at the start of TEXT, or -1.
std::int64_t digits(std::string_view text, std::size_t count)
{
    if (text.size() < count)
        return -1;
    std::int64_t number = 0;
    for (const char digit : text.substr(0, count)) {
        if (digit < '0' || digit > '9')
            return -1;
        number = number * 10 + (digit - '0');
    }
    return number;
}

// "[HH:MM:SS.uuuuuu]": the time of day in UTC.
std::optional<Stamp> timeOfDayStamp(std::string_view line)
{
    constexpr std::string_view shape = "[00:00:00.000000]";
    if (line.size() < shape.size() || line[3] != ':' || line[6] != ':' || line[9] != '.' || line[16] != ']')
        return std::nullopt;
    const std::int64_t hours = digits(line.substr(1), 2);
    const std::int64_t minutes = digits(line.substr(4), 2);
    const std::int64_t seconds = digits(line.substr(7), 2);
    const std::int64_t fraction = digits(line.substr(10), 6);
    if (hours < 0 || minutes < 0 || seconds < 0 || fraction < 0)
        return std::nullopt;
    const auto reading = std::chrono::hours(hours) + std::chrono::minutes(minutes) + std::chrono::seconds(seconds) +
                         microseconds(fraction);
    return Stamp{reading, std::chrono::days(1), shape.size()};
}

// "[4012345.678]", the digits before the point padded with spaces: the wall
// clock's microseconds, kept to 32 bits, as milliseconds.
std::optional<Stamp> millisecondStamp(std::string_view line)
{
    if (!line.starts_with('['))
        return std::nullopt;
    const std::size_t point = line.find('.');
    if (point == std::string_view::npos || point > 11 || line.size() < point + 5 || line[point + 4] != ']')
        return std::nullopt;
    std::string_view whole = line.substr(1, point - 1);
    whole.remove_prefix(std::min(whole.find_first_not_of(' '), whole.size()));
    const std::int64_t milliseconds = digits(whole, whole.size());
    const std::int64_t fraction = digits(line.substr(point + 1), 3);
    if (whole.empty() || milliseconds < 0 || fraction < 0)
        return std::nullopt;
    return Stamp{microseconds(milliseconds * 1000 + fraction), microseconds(std::int64_t{1} << 32), point + 5};
}

std::optional<Stamp> stampOf(std::string_view line)
{
    if (auto stamp = timeOfDayStamp(line))
        return stamp;
    return millisecondStamp(line);
}

} // namespace

FirstFrameSpotter::FirstFrameSpotter(std::chrono::system_clock::time_point startTime)
    : start(startTime)
{
}

std::optional<std::chrono::microseconds> FirstFrameSpotter::frameAt(std::string_view line)
{
    const std::optional<Stamp> stamp = stampOf(line);
    if (!stamp)
        return std::nullopt;
    // Where the stamp's clock stood at the start (the system clock counts
    // from midnight UTC and has no leap seconds), and how far it has gone on.
    const microseconds startReading = std::chrono::duration_cast<microseconds>(start.time_since_epoch()) % stamp->round;
    microseconds sinceStart = (stamp->reading - startReading) % stamp->round;
    if (sinceStart < microseconds(0))
        sinceStart += stamp->round;
    if (sinceStart > stamp->round / 2)
        return std::nullopt;

    std::string_view request = line.substr(stamp->length);
    request.remove_prefix(std::min(request.find_first_not_of(' '), request.size()));
    constexpr std::string_view interface = "wl_surface";
    const std::size_t dot = request.find('.');
    if (!request.starts_with(interface) || dot == std::string_view::npos || dot <= interface.size() ||
        (request[interface.size()] != '@' && request[interface.size()] != '#'))
        return std::nullopt;
    const std::string surface(request.substr(interface.size() + 1, dot - interface.size() - 1));
    const std::string_view name = request.substr(dot + 1);
    if (name.starts_with("attach("))
        bufferAttached[surface] = !name.starts_with("attach(nil");
    else if (name.starts_with("commit(") && bufferAttached[surface])
        return sinceStart;
    return std::nullopt;
}
