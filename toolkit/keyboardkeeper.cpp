// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "keyboardkeeper.h"

#include <QDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#include <memory>

namespace {

QWidget *blockedWindow(const QDialog *dialog)
{
    return dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
}

// Gives WINDOW the focus back, and again when Qt's xcb platform, a moment
// later, clears the program's focus window because no X FocusIn came.
void takeFocusBack(QWidget *window)
{
    auto watch = std::make_shared<QMetaObject::Connection>();
    *watch = QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, window,
                              [window, watch](const QWindow *focused) {
                                  if (focused == window->windowHandle())
                                      return;
                                  QObject::disconnect(*watch);
                                  if (!focused)
                                      window->activateWindow();
                              });
    const auto activate = [window] { window->activateWindow(); };
    QMetaObject::invokeMethod(window, activate, Qt::QueuedConnection);
}

} // namespace

void keepKeyboardWhileOpen(QDialog *dialog)
{
    // A desktop may still hand the keyboard to the window the dialog blocks
    // (KWin, and mutter on Wayland, after a click on it), where every key is
    // lost: the dialog takes the keyboard back.
    auto tookItBack = std::make_shared<bool>(false);
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, dialog,
                     [dialog, tookItBack](const QWindow *focused) {
                         const QWidget *blocked = blockedWindow(dialog);
                         if (focused && blocked && dialog->isVisible() && focused == blocked->windowHandle()) {
                             *tookItBack = true;
                             dialog->activateWindow();
                         }
                     });
    // Where the window manager left the X focus on the blocked window (KWin on
    // X11), Qt's xcb platform (6.4 and 6.8) takes the dialog for focused on
    // its own request alone. Once the dialog is gone Qt counts no window
    // focused, and clears its focus window once more 100 ms later, since no X
    // FocusIn comes: the X focus is still on the blocked window, but its access
    // keys are dead until a click. So the blocked window takes the focus back,
    // until the focus next goes elsewhere.
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, tookItBack] {
        QWidget *blocked = blockedWindow(dialog);
        if (blocked && *tookItBack && QGuiApplication::platformName() == QLatin1String("xcb"))
            takeFocusBack(blocked);
    });
}
