// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

// Quits the program once the window has been painted the first time, so that
// an instruction count covers start-up and nothing after it.
inline void quitAfterFirstPaint(QWidget &window)
{
    struct FirstPaint : QObject {
        using QObject::QObject;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            return false;
        }
    };
    window.installEventFilter(new FirstPaint(&window));
}
