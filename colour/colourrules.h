// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#pragma once

// The rules that turn channel values into what the windows show. A channel
// value is 0..255 (a scroll bar's 16-bit value); a colour value packs the
// three channels with red in the lowest byte.

#include <cstdint>
#include <string>
#include <string_view>

using ChannelValue = std::int16_t;
using ColourValueType = std::int32_t;

struct Channels {
    ChannelValue red;
    ChannelValue green;
    ChannelValue blue;
};

constexpr ColourValueType ColourValue(ChannelValue red, ChannelValue green, ChannelValue blue)
{
    return ColourValueType{red} + 256 * ColourValueType{green} + 65536 * ColourValueType{blue};
}

// The inverse of ColourValue: the three bytes of a colour value.
constexpr Channels ChannelsOf(ColourValueType colour)
{
    return {static_cast<ChannelValue>(colour % 256), static_cast<ChannelValue>(colour / 256 % 256),
            static_cast<ChannelValue>(colour / 65536)};
}

// The channel with a blank in the place of the sign: " 0", " 128".
std::string DecimalText(ChannelValue channel);

// Two upper-case hexadecimal digits: "00", "0F", "AB".
std::string HexPair(ChannelValue channel);

// The six-digit HTML code from the texts of the three hex pairs, red first,
// as the main window joins the texts of its hex-pair boxes.
std::string HtmlCode(std::string_view redText, std::string_view greenText, std::string_view blueText);

// The HTML code of three channels: the same joining of their hex pairs.
std::string HtmlCode(Channels channels);
