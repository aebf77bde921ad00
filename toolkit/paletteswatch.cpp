// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "paletteswatch.h"

#include <QKeyEvent>
#include <QPainter>

PaletteSwatch::PaletteSwatch(const PaletteRow &row, QSize size, QWidget *parent)
    : QAbstractButton(parent),
      row(row),
      size(size)
{
    setCheckable(true);
    // Qt's own accessibility then speaks it as a radio button, one choice
    // among many, checked or not, with its action; in the dialog's
    // QButtonGroup the exclusivity is the group's either way.
    setAutoExclusive(true);
    setFixedSize(size);
    const QString code = QString::fromStdString(HtmlCode({row.red, row.green, row.blue}));
    const QString channels = QStringLiteral("red %1, green %2, blue %3").arg(row.red).arg(row.green).arg(row.blue);
    setObjectName(QStringLiteral("swatch ") + code);
    setToolTip(code + QStringLiteral(": ") + channels);
    // Named by its code and described by its channels, it is spoken once:
    // undescribed, Qt would give its tooltip, which repeats the name, as the
    // description.
    setAccessibleName(code);
    setAccessibleDescription(channels);
}

void PaletteSwatch::paintEvent(QPaintEvent *)
{
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // One-pixel rings from the edge in, then the colour. On any colour black or
    // white stands out, so each mark has both: the selection is a black ring
    // with a white line inside; the focus is three lines of the two in turn,
    // the outer one whichever stands out on the window, and a fourth on the
    // selected swatch.
    QList<QColor> rings{palette().color(QPalette::Shadow)};
    if (hasFocus()) {
        const bool darkWindow = qGray(palette().color(QPalette::Window).rgb()) < 128;
        const QColor edge = darkWindow ? white : black;
        const QColor other = darkWindow ? black : white;
        rings = {edge, other, edge};
        if (isChecked())
            rings << other;
    } else if (isChecked()) {
        rings = {black, black, white};
    }

    QPainter painter(this);
    QRect area = rect();
    for (const QColor &ring : std::as_const(rings)) {
        painter.fillRect(area, ring);
        area.adjust(1, 1, -1, -1);
    }
    painter.fillRect(area, QColor(row.red, row.green, row.blue));
}

void PaletteSwatch::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        emit arrowPressed(event->key());
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter is the dialog's, for its OK button; under GNOME Qt's theme
        // makes it press a focused button instead (QPlatformTheme::ButtonPressKeys,
        // seen on Qt 6.4 and 6.8), which would only select the swatch again.
        event->ignore();
        return;
    default:
        QAbstractButton::keyPressEvent(event);
    }
}

void PaletteSwatch::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setChecked(true);
    emit doubleClicked();
}
