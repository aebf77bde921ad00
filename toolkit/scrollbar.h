// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QScrollBar>

// A horizontal scroll bar that reports its value the way the windows expect:
// Scroll while the thumb is dragged, with the value at the thumb; Change after
// every other change of value, and once when a dragged thumb is let go
// somewhere new. A change made by the program is reported inside the set.
class ScrollBar : public QScrollBar {
    Q_OBJECT

public:
    explicit ScrollBar(QWidget *parent);

signals:
    void Change();
    void Scroll();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int valueAtPress = 0;
};
