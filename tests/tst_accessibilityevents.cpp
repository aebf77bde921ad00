// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

// What Qt tells assistive technology on its own, as the program runs: value
// changes, spoken messages, focus and selection. Qt sends these only while
// accessibility is active, which on X needs the AT-SPI bus
// (tests/e2e/test_accessibilityevents.py), so this is an e2e test. The interfaces
// themselves are tst_accessibility's.
//
// The test's update handler, the recorder, is installed in one of two places,
// one for each run (TINTSMITH_RECORDER_INSTALLED; Tintsmith's own handler is
// installed once in a process, and keeps what came before it):
// - first (the default): Tintsmith's handler hands its events on to the
//   recorder, which takes them in the bridge's place;
// - afterwards: the recorder is handed Qt's events first and passes them on
//   to Tintsmith's handler, which then has no handler before it and tells
//   the bridge itself, as in the program. What the bridge tells is then read
//   from the AT-SPI bus, as a screen reader hears it.
// What the bridge makes of the rest, e2e_atspi_names and e2e_orca_speech check.

#include "accessibility.h"
#include "mainwindowfixture.h"
#include "patience.h"
#include "scrollbardriver.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QRegularExpression>

namespace {

const bool recorderFirst = qEnvironmentVariable("TINTSMITH_RECORDER_INSTALLED") != QLatin1String("afterwards");

// Value changes that assistive technology would hear of, as (object, value).
QList<QPair<QString, QVariant>> announcedValues;
// Messages given to screen readers to speak wherever the focus is.
QStringList spokenMessages;
// Focus changes, as "focus object", and text selection changes, as "object
// start-end", that the recorder is handed.
QStringList handed;
// Focus and selection as the bridge tells them: the recorder's, where it is
// in the bridge's place; else as read from the AT-SPI bus ("object selection").
QStringList told;
// The handler the recorder passes events on to, where it has one.
QAccessible::UpdateHandler passedOn = nullptr;

void recordAnnouncements(QAccessibleEvent *event)
{
    QStringList selectionOrFocus;
    if (event->type() == QAccessible::TextSelectionChanged) {
        const auto *selection = static_cast<QAccessibleTextSelectionEvent *>(event);
        selectionOrFocus << QStringLiteral("%1 %2-%3")
                                .arg(event->object()->objectName())
                                .arg(selection->selectionStart())
                                .arg(selection->selectionEnd());
    }
    if (event->type() == QAccessible::Focus)
        selectionOrFocus << QStringLiteral("focus ") + event->object()->objectName();
    handed << selectionOrFocus;
    if (recorderFirst)
        told << selectionOrFocus;
    if (event->type() == QAccessible::ValueChanged)
        announcedValues << qMakePair(event->object()->objectName(),
                                     static_cast<QAccessibleValueChangeEvent *>(event)->value());
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (event->type() == QAccessible::Announcement)
        spokenMessages << static_cast<QAccessibleAnnouncementEvent *>(event)->message();
#else
    // Screen readers speak a notification as it appears.
    if (event->type() == QAccessible::ObjectShow) {
        QAccessibleInterface *shown = event->accessibleInterface();
        if (shown && shown->role() == QAccessible::Notification)
            spokenMessages << shown->text(QAccessible::Name);
    }
#endif
    if (passedOn)
        passedOn(event);
}

} // namespace

// Listens on the AT-SPI bus, as a screen reader does, to the focus and the
// text selections the bridge tells of, and records them in told.
class BridgeListener : public QObject {
    Q_OBJECT

public:
    // Connects to the bus and asks the registry for the events; false, with
    // the reason in failure, where that cannot be done.
    bool listen();
    QString failure;

    // Whether the program has come onto the bus, where it tells the bridge's
    // events: the session is its own, so the only program there is this one.
    bool programOnTheBus() const;

private slots:
    void stateChanged(const QDBusMessage &message);
    void textSelectionChanged(const QDBusMessage &message);

private:
    QDBusConnection bus{QString()};
};

namespace {

const QString registryService = QStringLiteral("org.a11y.atspi.Registry");
const QString objectEvents = QStringLiteral("org.a11y.atspi.Event.Object");

// The object a bridge's path names: Qt's bridge ends it with the object's
// QAccessible::uniqueId.
QString objectAt(const QString &path)
{
    QAccessibleInterface *face = QAccessible::accessibleInterface(path.section(QLatin1Char('/'), -1).toUInt());
    return face && face->object() ? face->object()->objectName() : path;
}

} // namespace

bool BridgeListener::listen()
{
    const QDBusMessage address = QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                       QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
    if (address.type() != QDBusMessage::ReplyMessage || address.arguments().isEmpty()) {
        failure = QStringLiteral("no AT-SPI bus address: ") + address.errorMessage();
        return false;
    }
    bus = QDBusConnection::connectToBus(address.arguments().constFirst().toString(),
                                        QStringLiteral("tst_accessibilityevents listener"));
    if (!bus.isConnected()) {
        failure = QStringLiteral("the AT-SPI bus does not answer: ") + bus.lastError().message();
        return false;
    }
    if (!bus.connect(QString(), QString(), objectEvents, QStringLiteral("StateChanged"), this,
                     SLOT(stateChanged(QDBusMessage))) ||
        !bus.connect(QString(), QString(), objectEvents, QStringLiteral("TextSelectionChanged"), this,
                     SLOT(textSelectionChanged(QDBusMessage)))) {
        failure = QStringLiteral("the bridge's events cannot be listened to: ") + bus.lastError().message();
        return false;
    }
    // Qt's bridge tells only of the events some listener has asked the registry for.
    for (const char *event : {"object:", "focus:"}) {
        QDBusMessage registration =
            QDBusMessage::createMethodCall(registryService, QStringLiteral("/org/a11y/atspi/registry"), registryService,
                                           QStringLiteral("RegisterEvent"));
        registration << QString::fromLatin1(event) << QStringList() << QString();
        const QDBusMessage reply = bus.call(registration);
        if (reply.type() != QDBusMessage::ReplyMessage) {
            failure = QStringLiteral("the registry refused %1: %2").arg(QLatin1String(event), reply.errorMessage());
            return false;
        }
    }
    return true;
}

bool BridgeListener::programOnTheBus() const
{
    QDBusMessage asked =
        QDBusMessage::createMethodCall(registryService, QStringLiteral("/org/a11y/atspi/accessible/root"),
                                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    asked << QStringLiteral("org.a11y.atspi.Accessible") << QStringLiteral("ChildCount");
    const QDBusMessage reply = bus.call(asked);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().constFirst().value<QDBusVariant>().variant().toInt() > 0;
}

void BridgeListener::stateChanged(const QDBusMessage &message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() >= 2 && arguments.at(0).toString() == QLatin1String("focused") && arguments.at(1).toInt() == 1)
        told << QStringLiteral("focus ") + objectAt(message.path());
}

void BridgeListener::textSelectionChanged(const QDBusMessage &message)
{
    told << objectAt(message.path()) + QStringLiteral(" selection");
}

// Whether a key's release has reached a window.
class KeyWatch : public QObject {
public:
    KeyWatch(QObject *window, Qt::Key key)
        : key(key)
    {
        window->installEventFilter(this);
    }
    bool released = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent *>(event)->key() == key)
            released = true;
        return false;
    }

private:
    Qt::Key key;
};

class AccessibilityEventsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void aBarsValueChangeIsAnnounced();
    void showMeCodeSpeaksTheCodeWhereverTheFocusIs();
    void everyPressOfShowMeCodeIsSpoken();
    void tabTellsTheFocusBeforeTheSelection();

private:
    MainWindowFixture main;
    BridgeListener listener;
};

void AccessibilityEventsTest::initTestCase()
{
    if (recorderFirst) {
        QAccessible::installUpdateHandler(recordAnnouncements);
    } else {
        // Asked before Qt's bridge is on the bus, which reads the events asked for as it comes on.
        QVERIFY2(listener.listen(), qPrintable(listener.failure));
        // As the program's start-up does, before the recorder comes.
        installAccessibility();
        passedOn = QAccessible::installUpdateHandler(recordAnnouncements);
        QVERIFY(passedOn);
    }
    QAccessible::setActive(true);
    QTRY_VERIFY(QAccessible::isActive());
    if (!recorderFirst)
        QTRY_VERIFY2_WITH_TIMEOUT(listener.programOnTheBus(), "the program never came onto the AT-SPI bus", patienceMs);
}

void AccessibilityEventsTest::init()
{
    main.create();
    QVERIFY(main.show());
    // The window's focus, told as it was shown.
    QTRY_VERIFY2_WITH_TIMEOUT(told.contains(QStringLiteral("focus hsbRed")), "the focus on hsbRed was never told",
                              patienceMs);
    announcedValues.clear();
    spokenMessages.clear();
    handed.clear();
    told.clear();
}

void AccessibilityEventsTest::cleanup()
{
    // Where a listener asked for events, Qt's bridge holds each key until the
    // AT-SPI registry has seen it, and never frees one whose window has gone
    // meanwhile. The keys are handed on in order: once one pressed now has
    // reached the window, none is held.
    KeyWatch watch(main.window, Qt::Key_F35);
    QTest::keyClick(main.window, Qt::Key_F35);
    QTRY_VERIFY2_WITH_TIMEOUT(watch.released, "the last key never reached the window", patienceMs);
    main.destroy();
}

void AccessibilityEventsTest::aBarsValueChangeIsAnnounced()
{
    scrollbardriver::click(main.bar("hsbBlue"), QStyle::SC_ScrollBarAddLine);
    QVERIFY(announcedValues.contains(qMakePair(QStringLiteral("hsbBlue"), QVariant(1))));
}

void AccessibilityEventsTest::showMeCodeSpeaksTheCodeWhereverTheFocusIs()
{
    main.bar("hsbRed")->setFocus();
    QTest::keyClick(main.bar("hsbRed"), Qt::Key_End);
    // A key reaches the bar once the AT-SPI registry has seen it, where a
    // listener asked for events, and an access key at once.
    QTRY_COMPARE_WITH_TIMEOUT(main.bar("hsbRed")->value(), 255, patienceMs);
    QVERIFY(spokenMessages.isEmpty());
    QTest::keyClick(main.window, Qt::Key_S, Qt::AltModifier);
    QTRY_COMPARE(spokenMessages, QStringList{QStringLiteral("FF0000")});
    QCOMPARE(QApplication::focusWidget(), main.bar("hsbRed"));
}

void AccessibilityEventsTest::everyPressOfShowMeCodeIsSpoken()
{
    main.bar("hsbRed")->setFocus();
    QTest::keyClick(main.window, Qt::Key_S, Qt::AltModifier);
    QTRY_COMPARE(spokenMessages.size(), 1);
    QTest::keyClick(main.window, Qt::Key_S, Qt::AltModifier);
    QTRY_COMPARE(spokenMessages.size(), 2);
    QTest::keyClick(main.bar("hsbRed"), Qt::Key_End);
    QTRY_COMPARE_WITH_TIMEOUT(main.bar("hsbRed")->value(), 255, patienceMs);
    QTest::keyClick(main.window, Qt::Key_S, Qt::AltModifier);
    QTRY_COMPARE(spokenMessages,
                 (QStringList{QStringLiteral("000000"), QStringLiteral("000000"), QStringLiteral("FF0000")}));
}

void AccessibilityEventsTest::tabTellsTheFocusBeforeTheSelection()
{
    // Told of a selection in a box not yet focused, Orca reads the box as
    // fragments; told of the selection dropped in the box being left, it
    // says "Text unselected.".
    main.box("txtColor")->setFocus();
    QTRY_VERIFY2_WITH_TIMEOUT(told.endsWith(QStringLiteral("focus txtColor")), "the focus on txtColor was never told",
                              patienceMs);
    handed.clear();
    told.clear();
    QTest::keyClick(main.box("txtColor"), Qt::Key_Tab);
    QTRY_VERIFY_WITH_TIMEOUT(main.box("Text1")->hasFocus() && main.box("Text1")->hasSelectedText(), patienceMs);
    QTest::keyClick(main.box("Text1"), Qt::Key_Tab);
    QTRY_VERIFY_WITH_TIMEOUT(main.box("Text2")->hasFocus() && main.box("Text2")->hasSelectedText(), patienceMs);
    QVERIFY(!main.box("Text1")->hasSelectedText());
    // A box's news held for its focus goes at the latest a turn of the event
    // loop later; told with its focus, it must not go again then. A call
    // queued after the Tabs runs after every call they queued.
    bool turned = false;
    const auto turn = [&turned] { turned = true; };
    QMetaObject::invokeMethod(this, turn, Qt::QueuedConnection);
    QTRY_VERIFY_WITH_TIMEOUT(turned, patienceMs);
    // Whatever was told before the focus leaves the box has been heard once that has.
    main.bar("hsbRed")->setFocus();
    QTRY_VERIFY2_WITH_TIMEOUT(told.endsWith(QStringLiteral("focus hsbRed")), "the focus on hsbRed was never told",
                              patienceMs);
    // The AT-SPI bus tells that a selection changed, not what it is.
    const QString text1Selected = recorderFirst ? QStringLiteral("Text1 0-2") : QStringLiteral("Text1 selection");
    const QString text2Selected = recorderFirst ? QStringLiteral("Text2 0-2") : QStringLiteral("Text2 selection");
    QCOMPARE(told, (QStringList{QStringLiteral("focus Text1"), text1Selected, QStringLiteral("focus Text2"),
                                text2Selected, QStringLiteral("focus hsbRed")}));
    // A recorder installed afterwards is still handed every event.
    QCOMPARE(
        handed.filter(QRegularExpression(QStringLiteral("^focus "))),
        (QStringList{QStringLiteral("focus Text1"), QStringLiteral("focus Text2"), QStringLiteral("focus hsbRed")}));
}

QTEST_MAIN(AccessibilityEventsTest)
#include "tst_accessibilityevents.moc"
