// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#pragma once

#include "colourrules.h"

#include <QString>

#include <array>

// The rules by which the windows show channel values, stated here on their
// own so that a slip in the program's rules cannot agree with itself: the
// tests take their expected values from these, never from the program's.

// A colour value: red in the lowest byte, then green, then blue.
ColourValueType colourOf(int red, int green, int blue);
// A channel in decimal, after one blank where a sign would stand.
QString decimalText(int channel);
// A channel as two upper-case hexadecimal digits.
QString hexPair(int channel);
// The red, green and blue pairs, in that order and nothing between them.
QString htmlCode(int red, int green, int blue);
// The channels of a colour value, read back byte by byte: red, green, blue.
std::array<int, 3> channelsOf(ColourValueType colour);
