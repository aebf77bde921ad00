// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#pragma once

#include "palettetable.h"

#include <QAbstractButton>

// One palette colour in the colour dialog: a checkable swatch, marked when
// selected and when focused, named for tooltips and screen readers by its HTML
// code and channels.
class PaletteSwatch : public QAbstractButton {
    Q_OBJECT

public:
    PaletteSwatch(const PaletteRow &row, QSize size, QWidget *parent);

    ColourValueType colour() const { return row.colour; }
    QSize sizeHint() const override { return size; }

signals:
    void arrowPressed(int key);
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    PaletteRow row;
    QSize size;
};
