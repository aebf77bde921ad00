// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#pragma once

// The 62 colours whose values the program turns back into channel values,
// in the order they are tested. Any other colour value is not taken apart.

#include "colourrules.h"

#include <algorithm>
#include <array>
#include <optional>

// Takes colour values apart by looking them up rather than by arithmetic: each row holds a packed
// value beside its three channels, and PaletteLookup searches the packed values and hands back the
// channels of the row it finds. The two checks in palettechecks run at compile time over the whole
// table, so a wrong or repeated row stops the build of whatever includes this header.
struct PaletteRow {
    ColourValueType colour;
    ChannelValue red;
    ChannelValue green;
    ChannelValue blue;
};

// clang-format off
inline constexpr std::array<PaletteRow, 62> paletteTable{{
//   colour     red green blue     row
    { 8421631, 255, 128, 128},  // 1
    {     255, 255,   0,   0},  // 2
    { 4210816, 128,  64,  64},  // 3
    {     128, 128,   0,   0},  // 4
    {      64,  64,   0,   0},  // 5
    {       0,   0,   0,   0},  // 6
    { 8454143, 255, 255, 128},  // 7
    {   65535, 255, 255,   0},  // 8
    { 4227327, 255, 128,  64},  // 9
    {   33023, 255, 128,   0},  // 10
    {   16512, 128,  64,   0},  // 11
    {   32896, 128, 128,   0},  // 12
    { 8454016, 128, 255, 128},  // 13
    {   65408, 128, 255,   0},  // 14
    {   65280,   0, 255,   0},  // 15
    {   32768,   0, 128,   0},  // 16
    {   16384,   0,  64,   0},  // 17
    { 4227200, 128, 128,  64},  // 18
    { 8453888,   0, 255, 128},  // 19
    { 4259584,   0, 255,  64},  // 20
    { 8421376,   0, 128, 128},  // 21
    { 4227072,   0, 128,  64},  // 22
    { 4210688,   0,  64,  64},  // 23
    { 8421504, 128, 128, 128},  // 24
    {16777088, 128, 255, 255},  // 25
    {16776960,   0, 255, 255},  // 26
    { 8404992,   0,  64, 128},  // 27
    {16711680,   0,   0, 255},  // 28
    { 8388608,   0,   0, 128},  // 29
    { 8421440,  64, 128, 128},  // 30
    {16744448,   0, 128, 255},  // 31
    {12615680,   0, 128, 192},  // 32
    {16744576, 128, 128, 255},  // 33
    {10485760,   0,   0, 160},  // 34
    { 4194304,   0,   0,  64},  // 35
    {12632256, 192, 192, 192},  // 36
    {12615935, 255, 128, 192},  // 37
    {12615808, 128, 128, 192},  // 38
    { 4194432, 128,   0,  64},  // 39
    { 8388736, 128,   0, 128},  // 40
    { 4194368,  64,   0,  64},  // 41
    {16744703, 255, 128, 255},  // 42
    {16711935, 255,   0, 255},  // 43
    { 8388863, 255,   0, 128},  // 44
    {16711808, 128,   0, 255},  // 45
    { 8388672,  64,   0, 128},  // 46
    {16777215, 255, 255, 255},  // 47
    {15724527, 239, 239, 239},  // 48
    {14671839, 223, 223, 223},  // 49
    {13619151, 207, 207, 207},  // 50
    {12566463, 191, 191, 191},  // 51
    {11513775, 175, 175, 175},  // 52
    {10461087, 159, 159, 159},  // 53
    { 9408399, 143, 143, 143},  // 54
    { 8355711, 127, 127, 127},  // 55
    { 7303023, 111, 111, 111},  // 56
    { 6250335,  95,  95,  95},  // 57
    { 5197647,  79,  79,  79},  // 58
    { 4144959,  63,  63,  63},  // 59
    { 3092271,  47,  47,  47},  // 60
    { 2039583,  31,  31,  31},  // 61
    {  986895,  15,  15,  15},  // 62
}};
// clang-format on

// Exact equality only: a value next to a row is not found.
constexpr std::optional<Channels> PaletteLookup(ColourValueType colour)
{
    // The projection compares only the colour of a row, from the first row on, and the search
    // stops at the first match: 33023 stops at row 10, while 33024 runs through to the end and
    // gives nothing.
    const auto *row = std::ranges::find(paletteTable, colour, &PaletteRow::colour);
    if (row == paletteTable.end())
        return std::nullopt;
    return Channels{row->red, row->green, row->blue};
}

namespace palettechecks {

// Works out each row's channels again from its packed value, so a slip in either shows: 12615680
// is 0 + 256 * 128 + 65536 * 192, so its row must read 0, 128, 192.
constexpr bool rowsAreTheirColoursBytes()
{
    return std::ranges::all_of(paletteTable, [](const PaletteRow &row) {
        const Channels bytes = ChannelsOf(row.colour);
        return bytes.red == row.red && bytes.green == row.green && bytes.blue == row.blue;
    });
}

// Sorts a copy of the values, as the table itself is constant, so that equal ones become
// neighbours for adjacent_find. A repeated value would leave its later row out of the lookup's
// reach.
constexpr bool coloursAreDistinct()
{
    std::array<ColourValueType, paletteTable.size()> colours{};
    std::ranges::transform(paletteTable, colours.begin(), &PaletteRow::colour);
    std::ranges::sort(colours);
    return std::ranges::adjacent_find(colours) == colours.end();
}

static_assert(rowsAreTheirColoursBytes(), "every row's channels must be the bytes of its colour value");
// Also catches a row left out: the array's size is fixed at 62, so a missing row is filled with
// zeros, which passes the check above but repeats the colour value 0 of row 6.
static_assert(coloursAreDistinct(), "the palette's colour values must be distinct");

} // namespace palettechecks
