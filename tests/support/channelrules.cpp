// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "channelrules.h"

// Works out the expected colour values and texts by other means than the program's rules: Qt's
// number formatting instead of a digit loop, and shifts and masks instead of division.
ColourValueType colourOf(int red, int green, int blue)
{
    return static_cast<ColourValueType>(red + 256 * green + 65536 * blue);
}

QString decimalText(int channel)
{
    return QLatin1Char(' ') + QString::number(channel);
}

QString hexPair(int channel)
{
    // Base 16 gives lower-case digits, hence toUpper: 10 becomes "0a", then "0A".
    return QStringLiteral("%1").arg(channel, 2, 16, QLatin1Char('0')).toUpper();
}

QString htmlCode(int red, int green, int blue)
{
    return hexPair(red) + hexPair(green) + hexPair(blue);
}

std::array<int, 3> channelsOf(ColourValueType colour)
{
    return {static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
            static_cast<int>((colour >> 16) & 0xFF)};
}
