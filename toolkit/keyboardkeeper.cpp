// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "keyboardkeeper.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWindow>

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
            focusTakenFrom(*static_cast<const XcbFocusOut *>(message), window->windowHandle()->winId())) {
            handedOver = true;
            deleteLater();
        }
        return false;
    }

    // The start of an X event as xcb hands it over; a FocusOut event
    // (xcb_focus_out_event_t) is laid out so.
    struct XcbFocusOut {
        quint8 responseType;
        quint8 detail;
        quint16 sequence;
        quint32 window;
        quint8 mode;
    };

    // Whether X moved the keyboard focus from WINDOW to another window for
    // good: not into a window inside it, not where only the pointer is, not
    // for a grab that gives it back.
    static bool focusTakenFrom(const XcbFocusOut &event, WId window)
    {
        constexpr quint8 focusOut = 10;
        constexpr quint8 notifyInferior = 2;
        constexpr quint8 notifyPointer = 5;
        constexpr quint8 notifyGrab = 1;
        constexpr quint8 notifyUngrab = 2;
        return (event.responseType & 0x7f) == focusOut && event.window == window && event.detail != notifyInferior &&
               event.detail != notifyPointer && event.mode != notifyGrab && event.mode != notifyUngrab;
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
