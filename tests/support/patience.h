// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#pragma once

// How long a test waits for something the program or the window system is to
// do before it fails; set once, in tests/patience.env, for every test.
inline constexpr int patienceMs = TINTSMITH_PATIENCE_SECONDS * 1000;
