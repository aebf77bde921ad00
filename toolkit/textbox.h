// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#pragma once

#include "colourrules.h"

#include <QLineEdit>

// A single-line text box whose background is set as a colour value, spoken as
// its HTML code. Tab gives it the focus without selecting its text.
class TextBox : public QLineEdit {
    Q_OBJECT

public:
    explicit TextBox(QWidget *parent);

    void setBackColor(ColourValueType colour);
    ColourValueType backColor() const;

protected:
    void focusInEvent(QFocusEvent *event) override;
};
