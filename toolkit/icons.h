// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QIcon>

// The windows' icons, compiled in: built from their pictures directly, they
// need no image-format plugin lookup at start-up.
namespace icons {

QIcon lightning(); // the main window's and the program's
QIcon cup();       // the About window's

} // namespace icons
