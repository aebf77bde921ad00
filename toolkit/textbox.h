// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#pragma once

#include "colourrules.h"

#include <QLineEdit>

// A single-line text box whose background is set as a colour value, spoken as
// its HTML code. Tab selects its whole text, as in QLineEdit, but only once
// screen readers have heard of the focus, and leaving it drops the selection
// only once they have heard of the focus elsewhere.
class TextBox : public QLineEdit {
    Q_OBJECT

public:
    explicit TextBox(QWidget *parent);

    void setBackColor(ColourValueType colour);
    ColourValueType backColor() const;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};
