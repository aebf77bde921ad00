// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#pragma once

#include "layout.h"

#include <QFont>

// The font a layout names, its family's stand-in taking its place where the
// system lacks it.
QFont fontFor(const layout::Font &font);
