// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "textbox.h"

TextBox::TextBox(QWidget *parent)
    : QLineEdit(parent)
{
}

void TextBox::setBackColor(ColourValueType colour)
{
    const Channels channels = ChannelsOf(colour);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, QColor(channels.red, channels.green, channels.blue));
    setPalette(colours);
}

ColourValueType TextBox::backColor() const
{
    const QColor base = palette().color(QPalette::Base);
    return ColourValue(static_cast<ChannelValue>(base.red()), static_cast<ChannelValue>(base.green()),
                       static_cast<ChannelValue>(base.blue()));
}
