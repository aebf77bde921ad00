// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "modaldriver.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace modaldriver {

namespace {

QString describe(const QWidget &window)
{
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(window.metaObject()->className()), window.windowTitle());
}

// Where the test armed a watch, for its failures to point at.
struct Where {
    const char *file;
    int line;
};

// Fails the running test at the line that armed the watch, then hides every
// modal window, innermost first, so that no event loop of theirs holds the
// test up.
void failAndCloseModals(const QString &message, const Where &armedAt)
{
    QTest::qFail(qPrintable(message), armedAt.file, armedAt.line);
    while (QWidget *modal = QApplication::activeModalWidget())
        modal->hide();
}

// Calls check every millisecond, from whichever event loop runs, until it
// returns true. The application owns the timer, so that one still waiting
// when the test ends goes with it.
void poll(std::function<bool()> check)
{
    auto *timer = new QTimer(qApp);
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, check = std::move(check)] {
        if (!check())
            return;
        timer->stop();
        timer->deleteLater();
    });
    timer->start();
}

bool hasFocusInside(const QDialog &dialog)
{
    return QTest::qWaitFor(
        [&dialog] { return QApplication::focusWidget() && dialog.isAncestorOf(QApplication::focusWidget()); },
        patienceMs);
}

void act(QDialog &dialog, const std::function<void(QDialog *)> &action, bool &ran, const Where &armedAt)
{
    const QString name = describe(dialog);
    // Keys go where the user's would only once the focus has moved in.
    if (!QTest::qWaitForWindowActive(&dialog, patienceMs) || !hasFocusInside(dialog)) {
        failAndCloseModals(name + QStringLiteral(" opened but never took the focus"), armedAt);
        return;
    }
    // An action stuck in a dialog of its own that nothing closes must not
    // leave the test waiting forever.
    QTimer stuck;
    stuck.setSingleShot(true);
    QObject::connect(&stuck, &QTimer::timeout, [&name, &armedAt] {
        failAndCloseModals(name + QStringLiteral(": the action on it never finished"), armedAt);
    });
    stuck.start(patienceMs);
    const QPointer<QDialog> open = &dialog;
    action(&dialog);
    stuck.stop();
    ran = true;
    // The action may have closed and deleted the dialog, which nulls the pointer.
    // cppcheck-suppress knownConditionTrueFalse
    if (!open || !open->isVisible())
        return;
    // An action cut short by a failed check leaves the dialog open: cancel it.
    open->reject();
    if (open->isVisible())
        failAndCloseModals(name + QStringLiteral(" stays open after a cancel"), armedAt);
}

} // namespace

std::shared_ptr<bool> whenModalOpens(std::function<void(QDialog *)> action, int giveUpAfterMs, const char *file,
                                     int line)
{
    const Where armedAt{file, line};
    auto ran = std::make_shared<bool>(false);
    const std::weak_ptr<bool> caller = ran;
    const QDeadlineTimer deadline(giveUpAfterMs);
    poll([caller, deadline, giveUpAfterMs, action = std::move(action), armedAt] {
        const std::shared_ptr<bool> flag = caller.lock();
        if (!flag)
            return true; // the caller no longer waits: act on no later test's dialog
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible()) {
            act(*dialog, action, *flag, armedAt);
            return true;
        }
        if (deadline.hasExpired()) {
            failAndCloseModals(QStringLiteral("no modal dialog opened within %1 ms").arg(giveUpAfterMs), armedAt);
            return true;
        }
        return false;
    });
    return ran;
}

std::shared_ptr<bool> closeAnyModalOpening()
{
    auto opened = std::make_shared<bool>(false);
    const std::weak_ptr<bool> caller = opened;
    poll([caller] {
        const std::shared_ptr<bool> flag = caller.lock();
        if (!flag)
            return true;
        if (QWidget *modal = QApplication::activeModalWidget()) {
            *flag = true;
            modal->hide();
            return true;
        }
        return false;
    });
    return opened;
}

} // namespace modaldriver
