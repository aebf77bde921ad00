// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "platformchoice.h"

#include <algorithm>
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

// GNOME's own sessions, by the XDG_CURRENT_DESKTOP their session files set:
// GNOME, GNOME Classic, GNOME Flashback and Ubuntu's GNOME, those on Wayland
// all gnome-shell on mutter. Other desktops name GNOME after their own
// ("Budgie:GNOME") and run compositors of their own, such as Budgie's labwc
// on Wayland, whose title bars fit.
constexpr std::array gnomeSessions{"GNOME", "GNOME-Classic:GNOME", "GNOME-Flashback:GNOME", "ubuntu:GNOME"};

bool onGnome(const Environment &environment)
{
    const auto found = environment.find("XDG_CURRENT_DESKTOP");
    if (found == environment.end())
        return false;
    // Iterators, not ranges: clang 14 with libstdc++ 12 takes no ranges algorithm here.
    return std::any_of(gnomeSessions.begin(), gnomeSessions.end(), // NOLINT(modernize-use-ranges)
                       [&found](std::string_view session) { return found->second == session; });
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
