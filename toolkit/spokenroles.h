// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#pragma once

// Tells Qt's accessibility what our windows and palette swatches are, so that
// screen readers take each for what it is: a window by the role it asks for,
// a swatch as one choice among many (a radio button). Safe to call again.
void installSpokenRoles();
