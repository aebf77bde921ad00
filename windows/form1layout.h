// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#pragma once

#include "icons.h"
#include "layout.h"
#include "windowfonts.h"

#include <array>

namespace form1Layout {

using namespace layout;

// Shared by the three long labels, Label1, Label3 and Label4; Label2 takes donationBanner instead.
inline constexpr Settings wordWrap{.wordWrap = true};
// Makes Label2 stand out from the window's dialogFont: 12 points bold against 8 points regular.
inline constexpr Settings donationBanner{.centred = true, .font = Font{windowFonts::msSansSerif, 12, true}};

// The icon is given as the function icons::cup, without calling it: a QIcon cannot be part of a
// constexpr object, and its pixmaps need a running Qt application.
inline constexpr Window window{
    "Form1",    "About!",    2265, 1710, 6660, 3870, TitleButtons::CloseOnly, windowFonts::dialogFont,
    icons::cup, Role::Dialog}; // read out whole as it opens

// The leading spaces are part of the shown text. The compiler joins the pieces as they stand, so
// each needs its trailing space to keep words apart.
inline constexpr const char *description =
    "   Tintsmith is a simple program to get the HEX value used in HTML pages. You can set either the background "
    "color or the text color with the different HTML code. Different colors can add a dramatic effect to your HTML "
    "page!";

// Shown in Label3, whose box is fixed at 5415 by 615, so a longer text has to be checked against
// that room.
inline constexpr const char *contactNote =
    "Send problems and suggestions by e-mail to tintsmith@example.org, or leave a message on our bulletin board "
    "system at 555-0142. We take no responsibility for any problem this software may cause.";

// Shown in Label4, which comes last in the table but starts above Frame2, at 1560 against 2160.
inline constexpr const char *donationNote =
    "If Tintsmith saves you time, please send a donation of any size to: Tintsmith Donations, 12 Sample Street, "
    "Exampleton EX1 2MP.";

// clang-format off
inline constexpr std::array controls{
//           tab  name        kind              inside    caption                           left   top width height settings
    Control{  0, "Frame1",   Kind::Frame,      nullptr,  "About Tintsmith!",                 240,  120, 6015, 3255},
    Control{  1, "Label1",   Kind::Label,      "Frame1", description,                      240,  360, 5535,  855, wordWrap},
    Control{  2, "Label2",   Kind::Label,      "Frame1", "Please support Donation-ware!!", 240, 1200, 5415,  375, donationBanner},
    Control{  3, "Frame2",   Kind::Frame,      "Frame1", "Author Info:",                   120, 2160, 5655,  975},
    Control{  4, "Label3",   Kind::Label,      "Frame2", contactNote,                      120,  240, 5415,  615, wordWrap},
    Control{  5, "Command1", Kind::PushButton, nullptr,  "&Close",                        2040, 3480, 2535,  375},
    Control{  6, "Label4",   Kind::Label,      "Frame1", donationNote,                     240, 1560, 5655,  615, wordWrap},
};
// clang-format on

} // namespace form1Layout
