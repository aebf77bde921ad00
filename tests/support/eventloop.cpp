// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "eventloop.h"

#include <QApplication>
#include <QTimer>

// Runs the event loop under a single-shot guard timer which, if it expires first, logs a warning
// and ends the loop with 1.
int runEventLoop(int timeoutMs)
{
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [timeoutMs] {
        qWarning("The program did not end by itself within %d ms", timeoutMs);
        QCoreApplication::exit(1);
    });
    guard.start(timeoutMs);
    return QApplication::exec();
}
