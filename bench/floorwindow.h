// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#pragma once

class QWidget;

// The floor's window: the least Qt Widgets window with the main window's
// controls, size and font and no behaviour, that Tintsmith is measured against.
// Fills the window with the floor's controls. The widgets a channel's change
// would update are named "swatch", "redDecimal" and "redHex".
void buildFloor(QWidget &window);
