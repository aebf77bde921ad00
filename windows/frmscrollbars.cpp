// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "frmscrollbars.h"

#include "accessibility.h"
#include "colourrules.h"
#include "commondialog.h"
#include "frmscrollbarslayout.h"
#include "palettetable.h"
#include "pushbutton.h"
#include "scrollbar.h"
#include "textbox.h"

namespace {

QString qText(const std::string &text)
{
    return QString::fromStdString(text);
}

} // namespace

// Members are initialised in the order the header declares them, so channels has to stay declared
// after the bars and boxes whose pointers it copies. The decimal boxes run backwards, Text3 for
// red down to Text1 for blue, while the hex boxes run forwards from Text4 to Text6.
frmScrollBars::frmScrollBars()
    : Form(frmScrollBarsLayout::window, frmScrollBarsLayout::controls),
      hsbRed(control<ScrollBar>("hsbRed")),
      hsbGreen(control<ScrollBar>("hsbGreen")),
      hsbBlue(control<ScrollBar>("hsbBlue")),
      txtColor(control<TextBox>("txtColor")),
      Text1(control<TextBox>("Text1")),
      Text2(control<TextBox>("Text2")),
      Text3(control<TextBox>("Text3")),
      Text4(control<TextBox>("Text4")),
      Text5(control<TextBox>("Text5")),
      Text6(control<TextBox>("Text6")),
      Text7(control<TextBox>("Text7")),
      cmdClose(control<PushButton>("cmdClose")),
      Command1(control<PushButton>("Command1")),
      Command2(control<PushButton>("Command2")),
      Command3(control<PushButton>("Command3")),
      CommonDialog1(new CommonDialog(this)),
      channels{{{hsbRed, Text3, Text4}, {hsbGreen, Text2, Text5}, {hsbBlue, Text1, Text6}}}
{
    for (const Channel &channel : channels) {
        // The captured reference is to an element of the channels member, not to a loop copy, so
        // it stays valid as long as the window does.
        connect(channel.bar, &ScrollBar::Scroll, this, [this, &channel] { channelScroll(channel); });
        connect(channel.bar, &ScrollBar::Change, this, [this, &channel] { channelChange(channel); });
    }
    connect(Command1, &QPushButton::clicked, this, &frmScrollBars::Command1_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmScrollBars::cmdClose_Click);
    connect(Command2, &QPushButton::clicked, this, &frmScrollBars::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmScrollBars::Command3_Click);
    // The dialog has no row in the layout table, so its name is set by hand.
    CommonDialog1->setObjectName(QStringLiteral("CommonDialog1"));
}

// Each set repaints the swatch from all three bars, so it passes through (1, 0, 1) and (1, 0, 0)
// before it ends at (0, 0, 0).
void frmScrollBars::Load()
{
    // The bars are created at 1, so each set is a change and fills its boxes.
    hsbGreen->setValue(0);
    hsbBlue->setValue(0);
    hsbRed->setValue(0);
}

// The casts do no range check; they rely on the layout keeping each bar within 0 to 255.
void frmScrollBars::PaintSwatch()
{
    const auto red = static_cast<ChannelValue>(hsbRed->value());
    const auto green = static_cast<ChannelValue>(hsbGreen->value());
    const auto blue = static_cast<ChannelValue>(hsbBlue->value());
    txtColor->setBackColor(ColourValue(red, green, blue));
}

// The swatch depends on all three bars, but only the boxes of the bar that moved are rewritten.
void frmScrollBars::channelScroll(const Channel &channel)
{
    PaintSwatch();
    const auto value = static_cast<ChannelValue>(channel.bar->value());
    channel.decimalText->setText(qText(DecimalText(value)));
    channel.hexPair->setText(qText(HexPair(value)));
}

// Also runs when code sets a bar to a new value, which is why Load and UpDate write no boxes
// themselves.
void frmScrollBars::channelChange(const Channel &channel)
{
    channelScroll(channel);
    // The decimal text once more, as the window has always done: the same text again.
    channel.decimalText->setText(qText(DecimalText(static_cast<ChannelValue>(channel.bar->value()))));
}

// Builds the code from the hex boxes, not from the bars. Text7 then keeps that code until the next
// click, even if the bars move.
void frmScrollBars::Command1_Click()
{
    Text7->setText(
        qText(HtmlCode(Text4->text().toStdString(), Text5->text().toStdString(), Text6->text().toStdString())));
    announce(Text7, Text7->text());
}

void frmScrollBars::cmdClose_Click()
{
    Unload();
}

void frmScrollBars::Command2_Click()
{
    // The flags have to be in place before setAction shows the dialog.
    CommonDialog1->setFlags(CommonDialog::preventFullOpen);
    CommonDialog1->setAction(CommonDialog::showColor);
    // A Cancel leaves the window as it was: repainting it with the last OK's
    // colour would throw away the mix made since.
    if (!CommonDialog1->closedWithOk())
        return;
    // UpDate reads its colour back from the swatch, so the swatch has to be painted first.
    txtColor->setBackColor(CommonDialog1->Color());
    UpDate();
}

void frmScrollBars::Command3_Click()
{
    // aboutWindow is a QPointer, so it becomes null by itself when the About window is deleted.
    ShowModeless(aboutWindow);
}

void frmScrollBars::UpDate()
{
    // One reading: the change handlers repaint the swatch as the bars move.
    const ColourValueType chosen = txtColor->backColor();
    // With the bars at 0, a row of (255, 128, 0) repaints the swatch as (255, 0, 0) after the
    // first set and reaches the full colour after the second. A colour without a row leaves the
    // bars and boxes at the earlier mix.
    if (const std::optional<Channels> row = PaletteLookup(chosen)) {
        hsbRed->setValue(row->red);
        hsbGreen->setValue(row->green);
        hsbBlue->setValue(row->blue);
    }
}
