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
    setAccessibleDescription(QString::fromStdString(HtmlCode(channels)));
}

ColourValueType TextBox::backColor() const
{
    const QColor base = palette().color(QPalette::Base);
    return ColourValue(static_cast<ChannelValue>(base.red()), static_cast<ChannelValue>(base.green()),
                       static_cast<ChannelValue>(base.blue()));
}

void TextBox::focusInEvent(QFocusEvent *event)
{
    // QLineEdit selects its whole text when Tab, Backtab or an access key
    // brings the focus, inside this event; QWidget::setFocus tells screen
    // readers of the focus only after it (Qt 6.4 and 6.8 alike). Orca then
    // hears of a selection in a box that is not yet focused, and reads the box
    // as fragments (" 0" as " ", "00" as "0 selected"). So the focus comes
    // without the selection, and the selection follows from the event loop,
    // once the focus has been told.
    const Qt::FocusReason reason = event->reason();
    const bool selects =
        reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    if (!selects) {
        QLineEdit::focusInEvent(event);
        return;
    }
    QFocusEvent withoutSelecting(event->type(), Qt::OtherFocusReason);
    QLineEdit::focusInEvent(&withoutSelecting);
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (hasFocus() && !hasSelectedText())
                selectAll();
        },
        Qt::QueuedConnection);
}

void TextBox::focusOutEvent(QFocusEvent *event)
{
    // QLineEdit drops its selection as it loses the focus, and tells screen
    // readers so; Orca (43 and 48) then says "Text unselected." of the box
    // being left, whatever has the focus by then. The selection that Tab
    // made is not the user's own, so it goes without a word: with the
    // signals of QLineEdit's inner line control (a private class of Qt 6.4
    // and 6.8) held back, and the box repainted by hand.
    if (hasSelectedText() && event->reason() != Qt::ActiveWindowFocusReason &&
        event->reason() != Qt::PopupFocusReason) {
        QObject *lineControl = nullptr;
        for (QObject *child : children()) {
            if (child->inherits("QWidgetLineControl"))
                lineControl = child;
        }
        const QSignalBlocker silently(lineControl);
        deselect();
        update();
    }
    QLineEdit::focusOutEvent(event);
}
