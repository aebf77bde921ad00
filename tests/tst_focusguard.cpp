// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

// How long a window keeps its keyboard once a dialog it blocked has closed,
// on an X server whose window manager, as kwin_x11 does after a click on the
// blocked window, leaves the X focus there and heeds no request to move it.
// A stand-in takes that part: it tells Qt that it handles _NET_ACTIVE_WINDOW,
// moves the X focus itself, and counts the requests the program sends it.
// Qt is told it lost the keyboard by a FocusIn and a FocusOut sent through
// the X server, as a window manager's focus changes reach it. Within the
// guard's half second the window asks for the keyboard back; a second after
// the dialog closed, it no longer does. And the X focus moved from the
// blocked window into the dialog brings no request for the keyboard for the
// dialog, which has it: sent by a program held up just then, such a request
// reached the window manager after the user's click on another program.
// Runs on Xvfb with no window manager (tests/e2e/test_focus_guard.py).

#include "keyboardkeeper.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// The guard's half second, as the user's machine gives it.
constexpr qint64 guardMs = 500;

template <typename Reply> using XReply = std::unique_ptr<Reply, decltype(&std::free)>;

class WindowManagerStandIn {
public:
    WindowManagerStandIn()
        : connection(xcb_connect(nullptr, nullptr))
    {
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        activeWindow = atom("_NET_ACTIVE_WINDOW");
        const xcb_atom_t supported = atom("_NET_SUPPORTED");
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, root, supported, XCB_ATOM_ATOM, 32, 1, &activeWindow);
        // Qt sends its requests for StructureNotify and SubstructureRedirect.
        const quint32 mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
        roundTrip();
    }

    ~WindowManagerStandIn() { xcb_disconnect(connection); }

    WindowManagerStandIn(const WindowManagerStandIn &) = delete;
    WindowManagerStandIn &operator=(const WindowManagerStandIn &) = delete;

    // The X focus moved to WINDOW, as the window manager moves it: FocusOut
    // and FocusIn come from the X server.
    void giveFocus(const QWidget &window)
    {
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_POINTER_ROOT, window.winId(), XCB_CURRENT_TIME);
        roundTrip();
    }

    // A FocusIn or FocusOut of WINDOW, sent through the X server.
    void tell(const QWidget &window, quint8 type)
    {
        xcb_focus_in_event_t event{};
        event.response_type = type;
        event.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
        event.event = window.winId();
        event.mode = XCB_NOTIFY_MODE_NORMAL;
        xcb_send_event(connection, 0, window.winId(), XCB_EVENT_MASK_FOCUS_CHANGE,
                       reinterpret_cast<const char *>(&event));
        roundTrip();
    }

    // The requests to make WINDOW active received so far; what the program
    // has sent before this call is among them.
    int requestsFor(const QWidget &window)
    {
        roundTrip();
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            const auto *message = reinterpret_cast<const xcb_client_message_event_t *>(event);
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE && message->type == activeWindow)
                ++requests[message->window];
            std::free(event);
        }
        return requests.value(static_cast<xcb_window_t>(window.winId()));
    }

private:
    xcb_atom_t atom(const char *name)
    {
        const XReply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, qstrlen(name), name), nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    void roundTrip() { std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr)); }

    xcb_connection_t *connection;
    xcb_window_t root = XCB_NONE;
    xcb_atom_t activeWindow = XCB_ATOM_NONE;
    QHash<xcb_window_t, int> requests;
};

// Whether the program has read a FocusIn of WINDOW, and so every event the
// X server sent it before.
class FocusInRead : public QAbstractNativeEventFilter {
public:
    explicit FocusInRead(const QWidget &window)
        : window(window.winId())
    {
        qApp->installNativeEventFilter(this);
    }

    ~FocusInRead() override { qApp->removeNativeEventFilter(this); }

    FocusInRead(const FocusInRead &) = delete;
    FocusInRead &operator=(const FocusInRead &) = delete;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if (eventType == "xcb_generic_event_t" && (event->response_type & 0x7f) == XCB_FOCUS_IN &&
            reinterpret_cast<const xcb_focus_in_event_t *>(event)->event == window)
            read = true;
        return false;
    }

    bool read = false;

private:
    xcb_window_t window;
};

// A window-modal dialog over WINDOW, opened as the colour chooser is: kept
// from losing the keyboard to the window it blocks.
QDialog *openKeptDialog(QWidget &window)
{
    auto *dialog = new QDialog(&window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    keepKeyboardWhileOpen(dialog);
    dialog->open();
    return dialog;
}

// Returns once the X server has taken every request the program has sent.
void roundTripOfTheProgram()
{
    xcb_connection_t *connection = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

} // namespace

class FocusGuardTest : public QObject {
    Q_OBJECT

public:
    explicit FocusGuardTest(WindowManagerStandIn &standIn)
        : standIn(standIn)
    {
    }

private slots:
    void keyboardAskedBackWithinTheGuardOnly_data();
    void keyboardAskedBackWithinTheGuardOnly();
    void noRequestForTheKeyboardTheDialogHas();

private:
    WindowManagerStandIn &standIn;
};

void FocusGuardTest::keyboardAskedBackWithinTheGuardOnly_data()
{
    QTest::addColumn<int>("msAfterClosing");
    QTest::addColumn<bool>("askedBack");
    QTest::newRow("at once") << 0 << true;
    // Twice the guard's half second.
    QTest::newRow("a second later") << 1000 << false;
}

void FocusGuardTest::keyboardAskedBackWithinTheGuardOnly()
{
    QFETCH(int, msAfterClosing);
    QFETCH(bool, askedBack);

    QWidget window;
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QDialog *dialog = openKeptDialog(window);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // The click on the blocked window: the X focus goes there and stays. Qt,
    // reading the FocusIn, asks for the keyboard for the dialog, in vain.
    const int relays = standIn.requestsFor(*dialog);
    standIn.giveFocus(window);
    QTRY_VERIFY2(standIn.requestsFor(*dialog) > relays, "Qt asking for the keyboard for the dialog");
    QElapsedTimer sinceClosing;
    sinceClosing.start();
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTRY_VERIFY2(!dialog->isVisible(), "the dialog closing on Escape");

    QTest::qWait(msAfterClosing);
    standIn.tell(window, XCB_FOCUS_IN);
    QTRY_COMPARE(QGuiApplication::focusWindow(), window.windowHandle());
    const int before = standIn.requestsFor(window);
    // Qt lets the window go 100 ms after the FocusOut, when no FocusIn came;
    // a guard asks for the keyboard back as it does.
    QSignalSpy focusChanges(qGuiApp, &QGuiApplication::focusWindowChanged);
    standIn.tell(window, XCB_FOCUS_OUT);
    QTRY_VERIFY2(std::ranges::any_of(focusChanges,
                                     [](const QList<QVariant> &change) { return !change.at(0).value<QWindow *>(); }),
                 "Qt counting no window focused after the FocusOut");
    QVERIFY2(askedBack == (sinceClosing.elapsed() < guardMs),
             qPrintable(QStringLiteral("Qt let the window go %1 ms after the dialog closed: this run did not test the "
                                       "guard's half second")
                            .arg(sinceClosing.elapsed())));
    QCOMPARE(standIn.requestsFor(window) > before, askedBack);
}

void FocusGuardTest::noRequestForTheKeyboardTheDialogHas()
{
    QWidget window;
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    standIn.giveFocus(window);
    QTRY_COMPARE(QGuiApplication::focusWindow(), window.windowHandle());
    QDialog *dialog = openKeptDialog(window);
    // Qt asks for the keyboard for the dialog once it has read it mapped.
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    roundTripOfTheProgram();

    // The window manager hands the dialog the X focus, as openbox and mutter
    // do for a new dialog. Qt reads the window's FocusOut before the
    // dialog's FocusIn, and would answer it by asking for the keyboard again.
    const int before = standIn.requestsFor(*dialog);
    FocusInRead dialogFocused(*dialog);
    standIn.giveFocus(*dialog);
    QTRY_VERIFY2(dialogFocused.read, "the program reading the dialog's FocusIn");
    roundTripOfTheProgram();
    QCOMPARE(standIn.requestsFor(*dialog), before);
    dialog->close();
}

int main(int argc, char **argv)
{
    // Made before the application, which reads what the window manager
    // handles once, as it connects.
    WindowManagerStandIn windowManager;
    QApplication app(argc, argv);
    FocusGuardTest test(windowManager);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_focusguard.moc"
