// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#pragma once

#include "layout.h"

#include <QFont>

// The font a layout names, with families this system lacks mapped to
// free ones of the same metrics.
QFont fontFor(const layout::Font &font);
