// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "modaldriver.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QTest>
#include <QTimer>

namespace modaldriver {

std::shared_ptr<bool> whenModalOpens(std::function<void(QDialog *)> action, int giveUpAfterMs)
{
    auto ran = std::make_shared<bool>(false);
    auto *poll = new QTimer;
    poll->setInterval(1);
    QDeadlineTimer deadline(giveUpAfterMs);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, ran, deadline, action = std::move(action)] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (deadline.hasExpired()) {
            // No dialog came: stop, so as not to act on a later test's dialog.
            poll->deleteLater();
            poll->stop();
            return;
        }
        if (!dialog || !dialog->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        // Keys go where the user's would only once the focus has moved in.
        const bool focused = QTest::qWaitFor(
            [dialog] { return QApplication::focusWidget() && dialog->isAncestorOf(QApplication::focusWidget()); });
        if (QTest::qWaitForWindowActive(dialog) && focused)
            action(dialog);
        *ran = true;
        // An action cut short by a failed check must not leave the test
        // waiting forever in the dialog's event loop.
        if (dialog->isVisible())
            dialog->reject();
    });
    poll->start();
    return ran;
}

} // namespace modaldriver
