// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "startup.h"

int main(int /*argc*/, char *argv[])
{
    return runTintsmith(argv[0]);
}
