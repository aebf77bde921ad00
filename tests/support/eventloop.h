// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#pragma once

#include "patience.h"

// Runs the application's event loop as main() does, until the program quits
// by itself, and returns its exit code; gives up with 1 after the timeout.
int runEventLoop(int timeoutMs = patienceMs);
