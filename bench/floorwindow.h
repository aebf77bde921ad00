// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#pragma once

class QWidget;

// Fills the window with the floor's controls. The widgets a channel's change
// would update are named "swatch", "redDecimal" and "redHex".
void buildFloor(QWidget &window);
