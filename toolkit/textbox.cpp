// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "textbox.h"

#include <QStyle>
#include <QStyleOptionFrame>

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
    setAccessibleDescription(QString::fromStdString(HtmlCode(channels)));
}

ColourValueType TextBox::backColor() const
{
    const QColor base = palette().color(QPalette::Base);
    return ColourValue(static_cast<ChannelValue>(base.red()), static_cast<ChannelValue>(base.green()),
                       static_cast<ChannelValue>(base.blue()));
}

QRect TextBox::characterRect(int offset) const
{
    const QString shown = displayText();
    if (offset < 0 || offset >= shown.size())
        return {};
    // QLineEdit tells where it draws the caret, scrolled and aligned as shown:
    // in the middle of cursorRect() (Qt 6.4.2, 6.8.2). Where the text starts
    // follows from it, and each character from there.
    const QRect caret = cursorRect();
    const QFontMetrics metrics = fontMetrics();
    const int caretX = qRound(QRectF(caret).center().x());
    const int origin = caretX - metrics.horizontalAdvance(shown.left(cursorPosition()));
    const int left = origin + metrics.horizontalAdvance(shown.left(offset));
    const int right = origin + metrics.horizontalAdvance(shown.left(offset + 1));
    return {left, caret.top(), right - left, caret.height()};
}

QRect TextBox::textArea() const
{
    QStyleOptionFrame frame;
    initStyleOption(&frame);
    return style()->subElementRect(QStyle::SE_LineEditContents, &frame, this).marginsRemoved(textMargins());
}
