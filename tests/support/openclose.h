// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#pragma once

struct MainWindowFixture;

// One round of what leaks would pile up on: the About window opened and
// closed, and the colour dialog opened and cancelled, both by the user's
// clicks; then the event loop's pending deletions are run.
bool openAndCloseAboutAndChooser(const MainWindowFixture &main);
