// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#pragma once

#include "form.h"
#include "form1.h"

#include <array>

class CommonDialog;
class ScrollBar;
class TextBox;
class PushButton;

// The main window: three scroll bars mix a colour into the swatch, each
// channel is shown in decimal and as a hex pair, and "SHOW ME CODE" puts the
// HTML code into its box; "Color Palette" takes a colour from the colour
// dialog, and "About" shows the About window. The window keeps no state beyond
// its controls.
class frmScrollBars : public Form {
    Q_OBJECT

public:
    frmScrollBars();

    // Moves the bars to the swatch's colour when it is a palette colour.
    void UpDate();

protected:
    void Load() override;

private:
    // Which boxes a channel's bar writes.
    struct Channel {
        ScrollBar *bar;
        TextBox *decimalText;
        TextBox *hexPair;
    };

    void channelScroll(const Channel &channel);
    void channelChange(const Channel &channel);
    void PaintSwatch();
    void Command1_Click();
    void cmdClose_Click();
    void Command2_Click();
    void Command3_Click();

    ScrollBar *hsbRed;
    ScrollBar *hsbGreen;
    ScrollBar *hsbBlue;
    TextBox *txtColor;
    TextBox *Text1;
    TextBox *Text2;
    TextBox *Text3;
    TextBox *Text4;
    TextBox *Text5;
    TextBox *Text6;
    TextBox *Text7;
    PushButton *cmdClose;
    PushButton *Command1;
    PushButton *Command2;
    PushButton *Command3;
    CommonDialog *CommonDialog1;
    QPointer<Form1> aboutWindow; // not a child: it outlives this window
    std::array<Channel, 3> channels;
};
