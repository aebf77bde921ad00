// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#pragma once

#include "layout.h"

namespace windowFonts {

// The Windows bitmap font the windows were measured with. Liberation Sans has
// Arial's metrics, the closest free match.
inline constexpr layout::Family msSansSerif{.name = "MS Sans Serif", .standIn = "Liberation Sans"};

// The dialog font of a window that sets none of its own.
inline constexpr layout::Font dialogFont{.family = msSansSerif, .points = 8, .bold = false};

} // namespace windowFonts
