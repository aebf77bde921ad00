// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#pragma once

#include "colourrules.h"

#include <QLineEdit>

// A single-line text box whose background is set as a colour value, spoken as
// its HTML code; what screen readers hear of it is in accessibility.cpp.
class TextBox : public QLineEdit {
    Q_OBJECT

public:
    explicit TextBox(QWidget *parent);

    void setBackColor(ColourValueType colour);
    ColourValueType backColor() const;

    // Where the box draws character OFFSET of its text, in its own
    // coordinates, scrolled as it is shown; null past the end.
    QRect characterRect(int offset) const;
    // The part of the box that shows text.
    QRect textArea() const;
};
