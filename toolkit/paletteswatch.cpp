// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "paletteswatch.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

QString describe(const PaletteRow &row)
{
    const std::string code = HtmlCode(HexPair(row.red), HexPair(row.green), HexPair(row.blue));
    return QStringLiteral("%1: red %2, green %3, blue %4")
        .arg(QString::fromStdString(code))
        .arg(row.red)
        .arg(row.green)
        .arg(row.blue);
}

} // namespace

PaletteSwatch::PaletteSwatch(const PaletteRow &row, QSize size, QWidget *parent)
    : QAbstractButton(parent),
      row(row),
      size(size)
{
    setCheckable(true);
    setFixedSize(size);
    setObjectName(QStringLiteral("swatch ") +
                  QString::fromStdString(HtmlCode(HexPair(row.red), HexPair(row.green), HexPair(row.blue))));
    setToolTip(describe(row));
    setAccessibleName(describe(row));
}

void PaletteSwatch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect outer = rect();
    painter.fillRect(outer, palette().color(QPalette::Shadow));
    painter.fillRect(outer.adjusted(1, 1, -1, -1), QColor(row.red, row.green, row.blue));
    if (isChecked()) {
        // Black and white rings stand out on every colour, dark or light.
        painter.setPen(QPen(Qt::black, 2));
        painter.drawRect(outer.adjusted(1, 1, -1, -1));
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(outer.adjusted(2, 2, -3, -3));
    }
    if (hasFocus()) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawRect(outer.adjusted(3, 3, -4, -4));
    }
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
