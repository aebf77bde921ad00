// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "keyboardkeeper.h"

#include "modality.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

QWidget *blockedWindow(const QDialog *dialog)
{
    return dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
}

// An xcb reply, freed with free() as xcb asks.
template <typename Reply> using XReply = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply> XReply<Reply> owned(Reply *reply)
{
    return {reply, &std::free};
}

// Who has the keyboard, as the X server tells it: the window the window
// manager names active (_NET_ACTIVE_WINDOW) and the X input focus. Windows
// are this program's if they were when the watch began (the colour chooser,
// gone since) or are now.
class XKeyboardOwner {
public:
    explicit XKeyboardOwner(xcb_connection_t *connection)
        : connection(connection),
          root(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root),
          activeWindowAtom(internAtom("_NET_ACTIVE_WINDOW")),
          clientListAtom(internAtom("_NET_CLIENT_LIST")),
          protocolsAtom(internAtom("WM_PROTOCOLS")),
          takeFocusAtom(internAtom("WM_TAKE_FOCUS"))
    {
        for (const QWindow *window : QGuiApplication::allWindows()) {
            if (window->handle())
                ours.push_back(static_cast<xcb_window_t>(window->winId()));
        }
        // Qt may not listen to the root window's properties; add them to what
        // this client listens to there, keeping the rest.
        const auto attributes =
            owned(xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, root), nullptr));
        if (attributes) {
            const quint32 mask = attributes->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
            xcb_flush(connection);
        }
    }

    bool isOurs(xcb_window_t window) const
    {
        if (std::ranges::find(ours, window) != ours.end())
            return true;
        const QWindowList windows = QGuiApplication::allWindows();
        return std::ranges::any_of(windows, [window](const QWindow *each) {
            return each->handle() && static_cast<xcb_window_t>(each->winId()) == window;
        });
    }

    bool anotherProgramHasIt() const
    {
        // The window manager may name the window it has given the keyboard
        // active only a moment after X has moved the focus there.
        return isAnotherProgramsWindow(activeWindow()) || isAnotherProgramsWindow(inputFocus());
    }

    // Whether EVENT says the window manager has named another window active.
    bool activeWindowChanged(const xcb_generic_event_t *event) const
    {
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        return notify->window == root && notify->atom == activeWindowAtom;
    }

    // The window of this program's that loses the keyboard by EVENT, a
    // FocusOut, or XCB_NONE.
    xcb_window_t keyboardLeft(const xcb_generic_event_t *event) const { return keyboardMoved(event, XCB_FOCUS_OUT); }

    // The window of this program's that gets the keyboard by EVENT, a
    // FocusIn, or XCB_NONE.
    xcb_window_t keyboardArrived(const xcb_generic_event_t *event) const { return keyboardMoved(event, XCB_FOCUS_IN); }

    // Whether EVENT is the window manager's WM_TAKE_FOCUS for one of this
    // program's windows.
    bool takeFocusMessage(const xcb_generic_event_t *event) const
    {
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE || takeFocusAtom == XCB_ATOM_NONE)
            return false;
        const auto *message = reinterpret_cast<const xcb_client_message_event_t *>(event);
        return message->format == 32 && message->type == protocolsAtom && message->data.data32[0] == takeFocusAtom &&
               isOurs(message->window);
    }

    bool anotherProgramHasTheFocus() const { return isAnotherProgramsWindow(inputFocus()); }

    bool thisProgramHasTheFocus() const { return isOurs(inputFocus()); }

private:
    // The window of this program's that EVENT, a FocusIn or FocusOut as TYPE
    // says, moves the keyboard into or out of: not into or out of a window
    // inside it, not where only the pointer is, not for a grab that gives it
    // back. XCB_NONE for any other event.
    xcb_window_t keyboardMoved(const xcb_generic_event_t *event, quint8 type) const
    {
        if ((event->response_type & 0x7f) != type)
            return XCB_NONE;
        // xcb_focus_out_event_t is the same struct.
        const auto *focus = reinterpret_cast<const xcb_focus_in_event_t *>(event);
        const bool moved = focus->detail != XCB_NOTIFY_DETAIL_INFERIOR && focus->detail != XCB_NOTIFY_DETAIL_POINTER &&
                           focus->mode != XCB_NOTIFY_MODE_GRAB && focus->mode != XCB_NOTIFY_MODE_UNGRAB;
        return moved && isOurs(focus->event) ? focus->event : xcb_window_t{XCB_NONE};
    }

    xcb_atom_t internAtom(const char *name) const
    {
        const auto reply = owned(xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 1, static_cast<quint16>(qstrlen(name)), name), nullptr));
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    // Whether WINDOW is, or lies inside, a window the window manager lists
    // among its clients (_NET_CLIENT_LIST) that is not this program's; where
    // it lists none, any window but the root. Its own windows, such as the
    // one it focuses while no client has the keyboard, are no program's.
    bool isAnotherProgramsWindow(xcb_window_t window) const
    {
        const QList<xcb_window_t> clients = windowsOfRootProperty(clientListAtom, 0xffff);
        for (int depth = 0; window != XCB_NONE && window != root && depth < maxDepth; ++depth) {
            if (isOurs(window))
                return false;
            if (clients.isEmpty() || clients.contains(window))
                return true;
            window = parentOf(window);
        }
        return false;
    }

    xcb_window_t parentOf(xcb_window_t window) const
    {
        const auto tree = owned(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
        return tree ? tree->parent : xcb_window_t{XCB_NONE};
    }

    xcb_window_t inputFocus() const
    {
        const auto focus = owned(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        if (!focus || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT)
            return XCB_NONE;
        return focus->focus;
    }

    xcb_window_t activeWindow() const
    {
        const QList<xcb_window_t> active = windowsOfRootProperty(activeWindowAtom, 1);
        return active.empty() ? xcb_window_t{XCB_NONE} : active.front();
    }

    QList<xcb_window_t> windowsOfRootProperty(xcb_atom_t property, quint32 most) const
    {
        if (property == XCB_ATOM_NONE)
            return {};
        const auto reply = owned(xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, root, property, XCB_ATOM_WINDOW, 0, most), nullptr));
        if (!reply || reply->format != 32)
            return {};
        const auto *windows = static_cast<const xcb_window_t *>(xcb_get_property_value(reply.get()));
        return {windows, windows + xcb_get_property_value_length(reply.get()) / 4};
    }

    // Deeper than any window manager nests a client's windows.
    static constexpr int maxDepth = 16;

    xcb_connection_t *connection;
    xcb_window_t root;
    xcb_atom_t activeWindowAtom;
    xcb_atom_t clientListAtom;
    xcb_atom_t protocolsAtom;
    xcb_atom_t takeFocusAtom;
    std::vector<xcb_window_t> ours;
};

// How long a window that a dialog blocked guards its keyboard once the dialog
// has closed. Qt's own clearing comes 100 ms after the dialog hid; five times
// that leaves room for a busy machine.
constexpr int guardMs = 500;

// Where the window manager left the X focus on the window a dialog blocked
// (kwin_x11 5.27 and 6.3, after a click on that window or once the dialog took
// the keyboard back), Qt's xcb platform (6.4.2 and 6.8.2) takes the dialog for
// focused on its own say. Once the dialog is gone Qt counts no window focused,
// and 100 ms after the dialog hid it clears its focus window once more, since
// no X FocusIn comes: the X focus is still on the window, but its access keys
// are dead until a click. So the window asks for the focus at once, and again
// whenever Qt lets it go in the next half second while the X focus is this
// program's. Where the dialog had the X focus last (openbox, mutter), the
// window manager hands the keyboard on itself and there is no guard: a
// request of ours could reach it after the user's click on another program. Once
// another program has had the keyboard, as the X server tells it, the guard
// ends for good: that hand-over is the user's, whichever of this program's
// windows it came from.
class FocusReturn : public QObject, public QAbstractNativeEventFilter {
public:
    FocusReturn(QWidget *window, xcb_connection_t *connection)
        : QObject(window),
          window(window),
          keyboardOwner(connection)
    {
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &FocusReturn::focusChanged);
        qApp->installNativeEventFilter(this);
        QTimer::singleShot(guardMs, this, &QObject::deleteLater);
        QMetaObject::invokeMethod(this, &FocusReturn::takeFocus, Qt::QueuedConnection);
    }

private:
    void takeFocus()
    {
        if (handedOver || !window->isVisible() || QGuiApplication::focusWindow() == window->windowHandle())
            return;
        // The keys that gave another program the keyboard may have come while
        // this program was busy, their events still unread: ask the server.
        if (keyboardOwner.anotherProgramHasIt())
            standDown();
        else if (keyboardOwner.thisProgramHasTheFocus())
            window->activateWindow();
    }

    void focusChanged(const QWindow *focused)
    {
        if (!focused)
            takeFocus();
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (handedOver || eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((keyboardOwner.keyboardLeft(event) != XCB_NONE || keyboardOwner.activeWindowChanged(event)) &&
            keyboardOwner.anotherProgramHasIt())
            standDown();
        return false;
    }

    void standDown()
    {
        handedOver = true;
        deleteLater();
    }

    QWidget *window;
    XKeyboardOwner keyboardOwner;
    bool handedOver = false;
};

// The window manager gives a window the X focus itself and tells it so with
// WM_TAKE_FOCUS, and the X server with FocusIn and FocusOut; Qt's xcb
// platform answers each, for a window a dialog blocks, by asking for the
// keyboard for the dialog. A program busy for a moment reads them late:
// where the user has meanwhile clicked another program, the answer would
// take the keyboard back from it. Such late news of a blocked window is
// dropped, the X server saying the focus is elsewhere now; the dialog's own
// news still reaches Qt, which sends keys to the window it counts focused.
// So is a FocusOut of a blocked window while the X focus is this program's:
// the dialog has the keyboard already, and the request for it, sent just
// as the program is kept from the processor, would reach the window manager
// after the user's click on another program.
class LateFocusMessages : public QObject, public QAbstractNativeEventFilter {
public:
    LateFocusMessages(QObject *owner, xcb_connection_t *connection)
        : QObject(owner),
          keyboardOwner(connection)
    {
        qApp->installNativeEventFilter(this);
    }

    // Whether the last of this program's windows to get the X focus, as far
    // as this has seen, is WINDOW.
    bool lastFocusedWas(const QWidget *window) const
    {
        return lastFocused == static_cast<xcb_window_t>(window->winId());
    }

private:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        const xcb_window_t window = newsWindow(event);
        if (window == XCB_NONE)
            return false;
        const QWidget *widget = QWidget::find(window);
        if (widget && blockedByModalDialog(widget) &&
            (keyboardOwner.anotherProgramHasTheFocus() ||
             (keyboardOwner.keyboardLeft(event) != XCB_NONE && keyboardOwner.thisProgramHasTheFocus())))
            return true;
        if (keyboardOwner.keyboardArrived(event) != XCB_NONE)
            lastFocused = window;
        return false;
    }

    // The window EVENT tells of, where it is focus news of one of this
    // program's windows: a FocusIn, a FocusOut or WM_TAKE_FOCUS.
    xcb_window_t newsWindow(const xcb_generic_event_t *event) const
    {
        if (const xcb_window_t window = keyboardOwner.keyboardArrived(event))
            return window;
        if (const xcb_window_t window = keyboardOwner.keyboardLeft(event))
            return window;
        if (keyboardOwner.takeFocusMessage(event))
            return reinterpret_cast<const xcb_client_message_event_t *>(event)->window;
        return XCB_NONE;
    }

    XKeyboardOwner keyboardOwner;
    xcb_window_t lastFocused = XCB_NONE;
};

xcb_connection_t *xConnection()
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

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
    xcb_connection_t *connection = xConnection();
    if (!connection)
        return;
    auto *whileOpen = new LateFocusMessages(dialog, connection);
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, connection, whileOpen] {
        QWidget *blocked = blockedWindow(dialog);
        if (blocked && whileOpen->lastFocusedWas(blocked))
            new FocusReturn(blocked, connection);
    });
}
