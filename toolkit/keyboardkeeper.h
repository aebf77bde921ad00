// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#pragma once

class QDialog;

// Keeps the keyboard with DIALOG, modal to the window it belongs to, while it
// is open, and leaves that window with the keyboard once it has closed.
void keepKeyboardWhileOpen(QDialog *dialog);
