// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#pragma once

// How long a test waits for something the program or the window system is to
// do (a window shown, a dialog open, the program ending) before it fails:
// long enough for a loaded two-core machine, while a working program needs a
// moment; a wait ends as soon as the thing has happened.
inline constexpr int patienceMs = 30000;
