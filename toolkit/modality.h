// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#pragma once

class QWidget;

// Whether an open modal dialog blocks WINDOW: one modal to the whole program,
// or one modal to WINDOW itself (or to a window inside it).
bool blockedByModalDialog(const QWidget *window);
