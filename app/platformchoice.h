// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#pragma once

#include <map>
#include <string>

// The environment variables the choice reads, by name, with their values;
// a variable that is not set is not there.
using Environment = std::map<std::string, std::string>;

// The variables platformChoice reads, from this process's environment.
Environment platformEnvironment();

// The Qt platform Tintsmith asks for ("xcb;wayland": X11 through Xwayland,
// Wayland should it not answer), or "" to leave Qt its own choice.
std::string platformChoice(const Environment &environment);
