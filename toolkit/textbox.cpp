// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "textbox.h"

#include <QFocusEvent>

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
    // What a sighted user sees of the colour, a screen reader user hears as its code.
    setAccessibleDescription(
        QString::fromStdString(HtmlCode(HexPair(channels.red), HexPair(channels.green), HexPair(channels.blue))));
}

ColourValueType TextBox::backColor() const
{
    const QColor base = palette().color(QPalette::Base);
    return ColourValue(static_cast<ChannelValue>(base.red()), static_cast<ChannelValue>(base.green()),
                       static_cast<ChannelValue>(base.blue()));
}

void TextBox::focusInEvent(QFocusEvent *event)
{
    // On Tab, QLineEdit selects the whole text before the focus is announced;
    // a screen reader then takes the box for focused without presenting it,
    // or reads it as fragments of the selection.
    const bool byTab = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    if (!byTab) {
        QLineEdit::focusInEvent(event);
        return;
    }
    QFocusEvent withoutSelecting(event->type(), Qt::OtherFocusReason);
    QLineEdit::focusInEvent(&withoutSelecting);
}
