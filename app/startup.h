// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#pragma once

#include <functional>

class QWidget;

// Tintsmith's whole run: the main window shown, the event loop until the last
// window is unloaded, and the exit status. onShown, when given, gets the main
// window once it is shown (a benchmark's copy quits after its first paint).
int runTintsmith(char *programName, const std::function<void(QWidget &)> &onShown = {});
