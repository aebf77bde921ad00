// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#pragma once

#include "icons.h"
#include "layout.h"
#include "windowfonts.h"

#include <array>

namespace frmScrollBarsLayout {

using namespace layout;

// Used for this window in place of windowFonts::dialogFont: bold at 8.25 points against regular at
// 8.
inline constexpr Font msSansSerifBold{windowFonts::msSansSerif, 8.25, true};
// The range must stay within 0 to 255, because frmScrollBars casts a bar's value to a channel
// value without checking it. The starting value must differ from the 0 that Load sets: a bar
// already at 0 would not change, and its decimal and hex boxes would stay empty.
inline constexpr Bar channelBar{.minimum = 0, .maximum = 255, .smallChange = 1, .largeChange = 10, .value = 1};
// Only Label7, which holds the instructions, uses this; settings not named here keep their
// defaults.
inline constexpr Settings wordWrap{.wordWrap = true};

// Gives the three bars one shared range and step, so a change to channelBar reaches them all. The
// bars have empty captions, so the spoken name is what tells them apart. It has to be constexpr
// because the controls table is.
constexpr Settings channelBarCalled(const char *name)
{
    return {.bar = channelBar, .spokenName = name};
}
// For the boxes that only the program fills, Text1 to Text7; setText still works on a read-only
// line edit. Command1_Click builds the HTML code from the text in Text4 to Text6, so typing there
// would otherwise end up in the code. The swatch, txtColor, sets only a spoken name and does not
// go through here.
constexpr Settings readOnlyCalled(const char *name)
{
    return {.readOnly = true, .spokenName = name};
}

// The first string is the window's name and the second its title. The icon is passed as a function
// and not called, since a QIcon cannot be built in a constant expression. No role is given, unlike
// in the About window, so the default applies.
inline constexpr Window window{"frmScrollBars", "Tintsmith!",    2760, 540, 5685, 6105, TitleButtons::MinimizeAndClose,
                               msSansSerifBold, icons::lightning};

// Quotes the caption of Command1, so the two have to change together. Label7 shows it from 3960
// down to 3960 + 615 = 4575, and Command1 starts at 4680, so only 105 is left for a taller label.
inline constexpr const char *instructions =
    "After you have adjusted the red, green and blue slide bars to the color you what, click the "
    "\"SHOW ME CODE\" button to see the number code.";

// clang-format off
inline constexpr std::array controls{
//           tab  name        kind              inside    caption                 left   top width height settings
    Control{  0, "lblRed",   Kind::Label,      nullptr,  "&Red",                  240, 1200,  735,  255},
    Control{  1, "hsbRed",   Kind::HScrollBar, nullptr,  "",                      840, 1200, 4575,  255, channelBarCalled("Red")},
    Control{  2, "lblGreen", Kind::Label,      nullptr,  "&Green",                240, 1560,  735,  255},
    Control{  3, "hsbGreen", Kind::HScrollBar, nullptr,  "",                      840, 1560, 4575,  255, channelBarCalled("Green")},
    Control{  4, "lblBlue",  Kind::Label,      nullptr,  "&Blue",                 240, 1920,  735,  255},
    Control{  5, "hsbBlue",  Kind::HScrollBar, nullptr,  "",                      840, 1920, 4575,  255, channelBarCalled("Blue")},
    Control{  6, "cmdClose", Kind::PushButton, nullptr,  "&Close",                120, 5400, 1455,  495},
    Control{  7, "txtColor", Kind::TextBox,    nullptr,  "",                      240,  240, 5175,  855, {.spokenName = "Mixed colour"}},
    Control{  8, "Frame1",   Kind::Frame,      nullptr,  "Current RGB Values:",   360, 2400, 2415, 1335},
    Control{  9, "Label1",   Kind::Label,      "Frame1", "Blue  ",                120,  960,  615,  255},
    Control{ 10, "Label2",   Kind::Label,      "Frame1", "Green",                 120,  600,  615,  255},
    Control{ 11, "Label3",   Kind::Label,      "Frame1", "Red   ",                120,  240,  495,  255},
    Control{ 12, "Text1",    Kind::TextBox,    "Frame1", "",                      720,  960, 1215,  285, readOnlyCalled("Blue decimal value")},
    Control{ 13, "Text2",    Kind::TextBox,    "Frame1", "",                      720,  600, 1215,  285, readOnlyCalled("Green decimal value")},
    Control{ 14, "Text3",    Kind::TextBox,    "Frame1", "",                      720,  240, 1215,  285, readOnlyCalled("Red decimal value")},
    Control{ 15, "Command1", Kind::PushButton, nullptr,  "&SHOW ME CODE",         120, 4680, 2055,  375},
    Control{ 16, "Frame2",   Kind::Frame,      nullptr,  "Current Hex Value:",   3000, 2400, 2295, 1335},
    Control{ 17, "Text4",    Kind::TextBox,    "Frame2", "",                      720,  240, 1095,  285, readOnlyCalled("Red hex pair")},
    Control{ 18, "Text5",    Kind::TextBox,    "Frame2", "",                      720,  600, 1095,  285, readOnlyCalled("Green hex pair")},
    Control{ 19, "Text6",    Kind::TextBox,    "Frame2", "",                      720,  960, 1095,  285, readOnlyCalled("Blue hex pair")},
    Control{ 20, "Label4",   Kind::Label,      "Frame2", "Red",                   120,  240,  495,  255},
    Control{ 21, "Label5",   Kind::Label,      "Frame2", "Green",                 120,  600,  615,  255},
    Control{ 22, "Label6",   Kind::Label,      "Frame2", "Blue",                  120,  960,  495,  255},
    Control{ 23, "Label7",   Kind::Label,      nullptr,  instructions,            120, 3960, 5415,  615, wordWrap},
    Control{ 24, "Label8",   Kind::Label,      nullptr,  "HTML Code:",           2400, 4800, 1095,  255},
    Control{ 25, "Text7",    Kind::TextBox,    nullptr,  "",                     3480, 4800, 1575,  285, readOnlyCalled("HTML code")},
    Control{ 26, "Command2", Kind::PushButton, nullptr,  "Color &Palette",       2040, 5400, 1575,  495},
    Control{ 27, "Command3", Kind::PushButton, nullptr,  "&About",               4080, 5400, 1455,  495},
    line("Line1", 120, 3840, 5520, 3840),
    line("Line2", 120, 5160, 5520, 5160),
};
// clang-format on

} // namespace frmScrollBarsLayout
