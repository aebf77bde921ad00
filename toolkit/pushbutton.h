// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QPushButton>

// A push button that Enter presses while it has the focus, as Space does, and
// whose access key presses it at once, in order with the keys around it. It
// is never a default button, so Enter elsewhere presses nothing.
class PushButton : public QPushButton {
    Q_OBJECT

public:
    explicit PushButton(QWidget *parent);

protected:
    bool event(QEvent *received) override;
    void keyPressEvent(QKeyEvent *keyEvent) override;
};
