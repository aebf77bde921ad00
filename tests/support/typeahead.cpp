// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "typeahead.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <QWindow>

namespace typeahead {

// Turns each stroke into a queued press and a queued release on the application object, then
// queues a marker behind them, so that the order of posting alone tells when the last key has been
// handed over.
std::shared_ptr<bool> typeAhead(QWindow *window, const Strokes &strokes)
{
    const QPointer<QWindow> target = window;
    for (const Stroke &stroke : strokes) {
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QMetaObject::invokeMethod(
                qApp,
                [target, type, stroke] {
                    if (target)
                        qt_handleKeyEvent(target, type, stroke.key, stroke.modifiers);
                },
                Qt::QueuedConnection);
        }
    }
    // Shared with the queued marker, which may run after the caller has let go.
    auto handled = std::make_shared<bool>(false);
    const auto markHandled = [handled] { *handled = true; };
    QMetaObject::invokeMethod(qApp, markHandled, Qt::QueuedConnection);
    return handled;
}

} // namespace typeahead
