// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "keyboardkeeper.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWindow>
#include <QtEndian>

namespace {

QWidget *blockedWindow(const QDialog *dialog)
{
    return dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
}

// Where the window manager left the X focus on the window a dialog blocked
// (kwin_x11 5.27 and 6.3, after a click on that window or once the dialog took
// the keyboard back), Qt's xcb platform (6.4.2 and 6.8.2) takes the dialog for
// focused on its own say. Once the dialog is gone Qt counts no window focused,
// and 100 ms after the dialog hid it clears its focus window once more, since
// no X FocusIn comes: the X focus is still on the window, but its access keys
// are dead until a click. So the window asks for the focus at once, and again
// whenever Qt lets it go in the next half second. A focus that X hands to
// another program ends the guard at once: that loss is real, and stays.
class FocusReturn : public QObject, public QAbstractNativeEventFilter {
public:
    explicit FocusReturn(QWidget *window)
        : QObject(window),
          window(window)
    {
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &FocusReturn::focusChanged);
        qApp->installNativeEventFilter(this);
        QTimer::singleShot(guardMs, this, &QObject::deleteLater);
        QMetaObject::invokeMethod(this, &FocusReturn::takeFocus, Qt::QueuedConnection);
    }

private:
    // Qt's own clearing comes 100 ms after the dialog hid; five times that
    // leaves room for a busy machine.
    static constexpr int guardMs = 500;

    void takeFocus()
    {
        if (!handedOver && window->isVisible() && QGuiApplication::focusWindow() != window->windowHandle())
            window->activateWindow();
    }

    void focusChanged(const QWindow *focused)
    {
        if (!focused)
            takeFocus();
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType == "xcb_generic_event_t" && window->windowHandle() &&
            focusTakenFrom(static_cast<const uchar *>(message), window->windowHandle()->winId())) {
            handedOver = true;
            deleteLater();
        }
        return false;
    }

    // Whether the X event, as xcb hands it over, is a FocusOut that moves the
    // keyboard focus from WINDOW to another window for good: not into a window
    // inside it, not where only the pointer is, not for a grab that gives it
    // back. The X protocol lays a FocusOut out so: its code, the detail, two
    // bytes of sequence number, the window, the mode.
    static bool focusTakenFrom(const uchar *event, WId window)
    {
        constexpr uchar focusOut = 10;
        constexpr uchar notifyInferior = 2;
        constexpr uchar notifyPointer = 5;
        constexpr uchar notifyGrab = 1;
        constexpr uchar notifyUngrab = 2;
        const uchar code = event[0] & 0x7f;
        const uchar detail = event[1];
        const uchar mode = event[8];
        return code == focusOut && qFromUnaligned<quint32>(event + 4) == window && detail != notifyInferior &&
               detail != notifyPointer && mode != notifyGrab && mode != notifyUngrab;
    }

    QWidget *window;
    bool handedOver = false;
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
