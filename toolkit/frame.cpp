// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "frame.h"

#include <QPainter>
#include <QStyle>
#include <qdrawutil.h>

#include <cmath>

// Paints a group box by hand: each paint measures the current font, draws the border with a gap,
// then the caption in that gap.
Frame::Frame(const QString &caption, QWidget *parent)
    : QGroupBox(parent),
      captionText(caption)
{
    setAccessibleName(caption);
}

void Frame::paintEvent(QPaintEvent *)
{
    const QFontMetricsF metrics(font(), this);
    // The border's top edge lies half a capital's height above the baseline: an ascent of 12 and
    // capitals 8 high put it at y = 8.
    const int borderTop = static_cast<int>(std::lround(metrics.ascent() - metrics.capHeight() / 2));
    const int indent = static_cast<int>(std::lround(metrics.averageCharWidth()));
    const int gap = static_cast<int>(std::lround(metrics.horizontalAdvance(QLatin1Char(' ')) / 2));
    const QRect captionArea(indent + gap, 0, static_cast<int>(std::ceil(metrics.horizontalAdvance(captionText))),
                            static_cast<int>(std::ceil(metrics.height())));

    QPainter painter(this);
    // Leaves out the caption and half a space on either side; clipping must end before the text is
    // drawn there.
    painter.setClipRegion(QRegion(rect()) - captionArea.adjusted(-gap, 0, gap, 0));
    qDrawShadeRect(&painter, rect().adjusted(0, borderTop, 0, 0), palette(), true, 1, 0);
    painter.setClipping(false);
    style()->drawItemText(&painter, captionArea, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, palette(),
                          isEnabled(), captionText, QPalette::WindowText);
}
