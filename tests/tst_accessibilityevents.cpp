// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

// What Qt tells assistive technology on its own, as the program runs: value
// changes and spoken messages. Qt sends these only while accessibility is
// active, which on X needs the AT-SPI bus (tests/e2e/with-atspi.sh), so this
// is an e2e test. Its update handler takes each event in the bridge's place:
// it checks what Qt sends, not what the AT-SPI bridge makes of it, which
// e2e_atspi_names and e2e_orca_speech check. The interfaces themselves are
// tst_accessibility's.

#include "mainwindowfixture.h"
#include "patience.h"
#include "scrollbardriver.h"

#include <QAccessible>

namespace {

// Value changes that assistive technology would hear of, as (object, value).
QList<QPair<QString, QVariant>> announcedValues;
// Messages given to screen readers to speak wherever the focus is.
QStringList spokenMessages;
// Text selection changes, as "object start-end", and focus changes, as "focus object".
QStringList selectionsAndFocus;

void recordAnnouncements(QAccessibleEvent *event)
{
    if (event->type() == QAccessible::TextSelectionChanged) {
        const auto *selection = static_cast<QAccessibleTextSelectionEvent *>(event);
        selectionsAndFocus << QStringLiteral("%1 %2-%3")
                                  .arg(event->object()->objectName())
                                  .arg(selection->selectionStart())
                                  .arg(selection->selectionEnd());
    }
    if (event->type() == QAccessible::Focus)
        selectionsAndFocus << QStringLiteral("focus ") + event->object()->objectName();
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
}

} // namespace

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
};

void AccessibilityEventsTest::initTestCase()
{
    QAccessible::installUpdateHandler(recordAnnouncements);
    QAccessible::setActive(true);
    QTRY_VERIFY(QAccessible::isActive());
}

void AccessibilityEventsTest::init()
{
    main.create();
    QVERIFY(main.show());
    announcedValues.clear();
    spokenMessages.clear();
    selectionsAndFocus.clear();
}

void AccessibilityEventsTest::cleanup()
{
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
    selectionsAndFocus.clear();
    QTest::keyClick(main.box("txtColor"), Qt::Key_Tab);
    QVERIFY(main.box("Text1")->hasSelectedText());
    QTest::keyClick(main.box("Text1"), Qt::Key_Tab);
    QVERIFY(main.box("Text2")->hasSelectedText());
    const QStringList told{QStringLiteral("focus Text1"), QStringLiteral("Text1 0-2"), QStringLiteral("focus Text2"),
                           QStringLiteral("Text2 0-2")};
    QCOMPARE(selectionsAndFocus, told);
    QVERIFY(!main.box("Text1")->hasSelectedText());
    // A box's news held for its focus goes at the latest a turn of the event
    // loop later; told with its focus, it must not go again then. A call
    // queued after the Tabs runs after every call they queued.
    bool turned = false;
    QMetaObject::invokeMethod(
        this, [&turned] { turned = true; }, Qt::QueuedConnection);
    QTRY_VERIFY_WITH_TIMEOUT(turned, patienceMs);
    QCOMPARE(selectionsAndFocus, told);
}

QTEST_MAIN(AccessibilityEventsTest)
#include "tst_accessibilityevents.moc"
