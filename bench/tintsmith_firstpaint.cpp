// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

// Tintsmith's own start-up, quitting after the main window's first paint:
// what the instruction count of start-up measures.

#include "firstpaint.h"
#include "startup.h"

int main(int /*argc*/, char *argv[])
{
    return runTintsmith(argv[0], quitAfterFirstPaint);
}
