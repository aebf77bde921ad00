// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "colourrules.h"

#include <array>

namespace {

// Upper-case hexadecimal without leading zeros, as a general number-to-hex
// conversion gives it.
std::string HexText(int value)
{
    constexpr std::string_view digits = "0123456789ABCDEF";
    std::string text;
    do {
        text.insert(text.begin(), digits[static_cast<std::size_t>(value % 16)]);
        value /= 16;
    } while (value > 0);
    return text;
}

} // namespace

std::string DecimalText(ChannelValue channel)
{
    // Appended rather than " " + std::to_string(...), on which GCC 12 at -O3
    // gives a false -Wrestrict warning.
    std::string text(" ");
    text += std::to_string(channel);
    return text;
}

std::string HexPair(ChannelValue channel)
{
    // Below 16 the general conversion gives one digit, hence the table.
    static constexpr std::array<std::string_view, 16> belowSixteen{"00", "01", "02", "03", "04", "05", "06", "07",
                                                                   "08", "09", "0A", "0B", "0C", "0D", "0E", "0F"};
    if (channel < 16)
        return std::string(belowSixteen[static_cast<std::size_t>(channel)]);
    return HexText(channel);
}

std::string HtmlCode(std::string_view redText, std::string_view greenText, std::string_view blueText)
{
    std::string code;
    code.reserve(redText.size() + greenText.size() + blueText.size());
    code.append(redText).append(greenText).append(blueText);
    return code;
}

std::string HtmlCode(Channels channels)
{
    return HtmlCode(HexPair(channels.red), HexPair(channels.green), HexPair(channels.blue));
}
