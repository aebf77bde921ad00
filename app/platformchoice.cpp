// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "platformchoice.h"

#include <array>
#include <cstdlib>
#include <string_view>

namespace {

constexpr std::array readVariables{"XDG_CURRENT_DESKTOP", "WAYLAND_DISPLAY", "DISPLAY", "QT_QPA_PLATFORM",
                                   "QT_WAYLAND_DECORATION"};

// Set and not empty, as Qt counts its own variables.
bool isSet(const Environment &environment, const std::string &variable)
{
    const auto found = environment.find(variable);
    return found != environment.end() && !found->second.empty();
}

// XDG_CURRENT_DESKTOP is a colon-separated list of names ("ubuntu:GNOME").
bool onGnome(const Environment &environment)
{
    const auto found = environment.find("XDG_CURRENT_DESKTOP");
    if (found == environment.end())
        return false;
    std::string_view names = found->second;
    while (true) {
        const std::size_t colon = names.find(':');
        if (names.substr(0, colon) == "GNOME")
            return true;
        if (colon == std::string_view::npos)
            return false;
        names.remove_prefix(colon + 1);
    }
}

} // namespace

Environment platformEnvironment()
{
    Environment environment;
    for (const char *variable : readVariables) {
        if (const char *value = std::getenv(variable))
            environment[variable] = value;
    }
    return environment;
}

// GNOME on Wayland draws no title bars for Wayland windows, and the bar Qt
// draws instead does not fit: Qt 6.4's always has minimize, maximize and
// close, and its maximize moves a fixed window; Qt 6.8's and 6.11's draw
// every button GNOME's button layout names, maximize too (gnome-shell 48 and
// 50). Through Xwayland mutter draws its own bar with the buttons each window
// asks for.
// A platform or decoration the user chose stays the user's.
std::string platformChoice(const Environment &environment)
{
    const bool chosenByUser = isSet(environment, "QT_QPA_PLATFORM") || isSet(environment, "QT_WAYLAND_DECORATION");
    if (onGnome(environment) && isSet(environment, "WAYLAND_DISPLAY") && isSet(environment, "DISPLAY") && !chosenByUser)
        return "xcb;wayland";
    return {};
}
