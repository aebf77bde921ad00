// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "captionsfit.h"

#include "frame.h"
#include <QFontMetricsF>

#include <QLabel>
#include <QPushButton>

namespace {

// Gathers the object names of a window's labels, push buttons and frames whose text is too large
// for them. Labels are measured as a wrapped rectangle, the other two as one line's width against
// the widget's, and a widget is reported when either the whole-pixel or the fractional measure
// overflows.
constexpr int margin = 8;

// Measured both in whole pixels, as the text is laid out, and in fractions,
// as it is drawn at a scale factor.
bool labelFits(const QLabel *label)
{
    const int flags = Qt::TextWordWrap | Qt::TextShowMnemonic;
    const QRect whole = QFontMetrics(label->font(), label).boundingRect(label->contentsRect(), flags, label->text());
    const QRectF fraction =
        QFontMetricsF(label->font(), label).boundingRect(label->contentsRect(), flags, label->text());
    return label->contentsRect().contains(whole) && QRectF(label->contentsRect()).contains(fraction);
}

bool textFits(const QWidget *widget, const QString &text)
{
    // The ampersand that marks a shortcut letter is not drawn, but horizontalAdvance would count
    // its width.
    const QString shown = QString(text).remove(QLatin1Char('&'));
    // The margin is for both sides together: a widget 60 wide takes text up to 52.
    return QFontMetrics(widget->font(), widget).horizontalAdvance(shown) + margin <= widget->width() &&
           QFontMetricsF(widget->font(), widget).horizontalAdvance(shown) + margin <= widget->width();
}

} // namespace

QStringList captionsThatDoNotFit(const QWidget *window)
{
    QStringList misfits;
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        if (!labelFits(label))
            misfits << label->objectName();
    }
    for (const QPushButton *button : window->findChildren<QPushButton *>()) {
        if (!textFits(button, button->text()))
            misfits << button->objectName();
    }
    for (const Frame *frame : window->findChildren<Frame *>()) {
        if (!textFits(frame, frame->caption()))
            misfits << frame->objectName();
    }
    return misfits;
}
