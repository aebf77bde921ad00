// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "keyboardkeeper.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QWindow>

namespace {

QWidget *blockedWindow(const QDialog *dialog)
{
    return dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
}

// Where the window manager left the X focus on the window a dialog blocked
// (KWin on X11, also when the dialog took the keyboard back), Qt's xcb
// platform (6.4 and 6.8) takes the dialog for focused on its own say. Once
// the dialog is gone Qt counts no window focused, and 100 ms later clears its
// focus window once more, since no X FocusIn comes: the X focus is still on
// the window, but its access keys are dead until a click. So the window asks
// for the focus at once, and again if Qt lets it go, until the focus goes
// elsewhere or the user presses a key or a button.
class FocusReturn : public QObject {
public:
    explicit FocusReturn(QWidget *window)
        : QObject(window),
          window(window)
    {
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &FocusReturn::focusChanged);
        qApp->installEventFilter(this);
        const auto activate = [window] { window->activateWindow(); };
        QMetaObject::invokeMethod(this, activate, Qt::QueuedConnection);
    }

private:
    void focusChanged(const QWindow *focused)
    {
        if (focused == window->windowHandle())
            return;
        if (!focused && window->isVisible())
            window->activateWindow();
        deleteLater();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress)
            deleteLater();
        return QObject::eventFilter(watched, event);
    }

    QWidget *window;
};

} // namespace

void keepKeyboardWhileOpen(QDialog *dialog)
{
    // A desktop may still hand the keyboard to the window the dialog blocks
    // (KWin, and mutter on Wayland, after a click on it), where every key is
    // lost: the dialog takes the keyboard back.
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, dialog, [dialog](const QWindow *focused) {
        const QWidget *blocked = blockedWindow(dialog);
        if (focused && blocked && dialog->isVisible() && focused == blocked->windowHandle())
            dialog->activateWindow();
    });
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog] {
        QWidget *blocked = blockedWindow(dialog);
        if (blocked && QGuiApplication::platformName() == QLatin1String("xcb"))
            new FocusReturn(blocked);
    });
}
