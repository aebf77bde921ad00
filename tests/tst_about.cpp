// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "eventloop.h"
#include "form1.h"
#include "frame.h"
#include "mainwindowfixture.h"
#include "modaldriver.h"
#include "scrollbardriver.h"
#include "windowclick.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFontInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTimer>
#include <QWindow>

// Drives the About window as a user would and checks how it opens, closes, takes keys and lives
// beside the main window. Around each test row, init builds and shows a fresh main window and
// cleanup deletes what is left, so rows share the fixture member but no window. The tests reach
// About through openAbout, which gives null on failure, so its result has to be checked before
// use. A closed About goes by a deferred deletion, so tests that watch it go hold a QPointer and
// wait, or run the pending deletions themselves.
class AboutTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aboutTwiceLeavesOneRaised();
    void aboutComesBackFromMinimized_data();
    void aboutComesBackFromMinimized();
    void aboutStaysUsableWhileTheChooserIsOpen();
    void afterClosingAboutCreatesItAfresh();
    void closeReleasedOutsideKeepsAboutOpen();
    void aboutRightAfterCloseIsANewWindow();
    void bothWindowsTakeInput();
    void eachWindowKeepsTheProgramRunning_data();
    void eachWindowKeepsTheProgramRunning();
    void keysOnTheAboutWindow_data();
    void keysOnTheAboutWindow();
    void textsAreTheProgramsOwn();
    void theBannerHasAFontOfItsOwn();
    void isAnIndependentFixedWindowWithOnlyACloseBox();

private:
    Form1 *openAbout();
    MainWindowFixture main;
};

void AboutTest::init()
{
    main.create();
    QVERIFY(main.show());
}

// About has no parent to delete it, so it goes separately from the main window. A test may have
// closed either already: deleting null and an empty list does nothing, and the last step runs
// deletions still queued.
void AboutTest::cleanup()
{
    main.destroy();
    qDeleteAll(MainWindowFixture::aboutWindows());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Gives the one About window once it is active, or null when there is not exactly one or it does
// not become active in time. The count comes first, so nothing is waited for when no window
// opened.
Form1 *AboutTest::openAbout()
{
    Form1 *about = main.clickAbout();
    if (MainWindowFixture::aboutWindows().size() != 1 || !QTest::qWaitForWindowActive(about))
        return nullptr;
    return about;
}

void AboutTest::aboutTwiceLeavesOneRaised()
{
    Form1 *first = openAbout();
    QVERIFY(first);
    main.window->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), main.window.data());

    const Form1 *second = openAbout();
    QCOMPARE(second, first);
    QCOMPARE(MainWindowFixture::aboutWindows().size(), 1);
    QTRY_COMPARE(QApplication::activeWindow(), first);
}

void AboutTest::aboutComesBackFromMinimized_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("About clicked") << false;
    QTest::newRow("Alt+A") << true;
}

void AboutTest::aboutComesBackFromMinimized()
{
    QFETCH(bool, byKey);
    Form1 *about = openAbout();
    QVERIFY(about);
    about->showMinimized();
    QTRY_VERIFY(about->windowHandle()->windowState() == Qt::WindowMinimized);
    main.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main.window));

    if (byKey)
        QTest::keyClick(main.window, Qt::Key_A, Qt::AltModifier);
    else
        QTest::mouseClick(main.button("Command3"), Qt::LeftButton);

    // In front: the active window (the stacking itself is checked on a real X server).
    QTRY_COMPARE(QApplication::activeWindow(), about);
    QCOMPARE(MainWindowFixture::aboutWindows(), QList<Form1 *>{about});
    QCOMPARE(about->windowState(), Qt::WindowNoState);
    QCOMPARE(about->windowHandle()->windowState(), Qt::WindowNoState);
    QVERIFY(about->windowHandle()->isExposed());
}

void AboutTest::aboutStaysUsableWhileTheChooserIsOpen()
{
    QPointer<Form1> about = openAbout();
    QVERIFY(about);
    ScrollBar *red = main.bar("hsbRed");
    const QPoint redArrow = scrollbardriver::centreOf(red, QStyle::SC_ScrollBarAddLine);
    const QStringList before = main.visibleState();
    QStringList afterClicksOnMain;
    bool chooserOpenAfterAboutClosed = false;

    // The action runs inside the click on Command2 below, which returns once the chooser has
    // closed. It captures locals by reference; that holds because ran is declared after them, and
    // once ran is gone the watch calls no action.
    const auto ran = modaldriver::whenModalOpens([&](QDialog *dialog) {
        // The chooser is modal, so these two clicks on the main window must change nothing it
        // shows.
        clickThroughWindow(red, redArrow);
        clickThroughWindow(main.button("Command1"));
        afterClicksOnMain = main.visibleState();
        clickThroughWindow(about->findChild<QPushButton *>(QStringLiteral("Command1")));
        // If this check fails it leaves the action early with the chooser open, and the driver
        // then cancels it.
        QTRY_VERIFY(MainWindowFixture::aboutWindows().isEmpty());
        chooserOpenAfterAboutClosed = dialog->isVisible();
        QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    QTest::mouseClick(main.button("Command2"), Qt::LeftButton);
    QVERIFY(*ran);
    QCOMPARE(afterClicksOnMain, before);
    QVERIFY(chooserOpenAfterAboutClosed);
    QTRY_VERIFY(about.isNull());

    // The same clicks reach the main window once the chooser has gone.
    clickThroughWindow(red, redArrow);
    clickThroughWindow(main.button("Command1"));
    // One arrow click takes red from 0 to 1, and the code joins the pairs red first: 01, 00 and 00
    // make 010000.
    QCOMPARE(red->value(), 1);
    QCOMPARE(main.text("Text7"), QStringLiteral("010000"));
}

void AboutTest::afterClosingAboutCreatesItAfresh()
{
    QPointer<Form1> first = openAbout();
    QVERIFY(first);
    // Moved away from its opening place, so that an old window shown again, or a new one that
    // remembers the position, would miss the geometry expected below.
    first->move(400, 300);
    QTest::mouseClick(first->findChild<QPushButton *>("Command1"), Qt::LeftButton);
    QTRY_VERIFY(first.isNull());

    Form1 *second = openAbout();
    QVERIFY(second);
    QCOMPARE(second->geometry(), QRect(151, 114, 444, 258));
}

void AboutTest::closeReleasedOutsideKeepsAboutOpen()
{
    // A user who presses Close and drags off it before letting go keeps About.
    Form1 *opened = openAbout();
    QVERIFY(opened);
    const QPointer<Form1> about = opened;
    auto *close = opened->findChild<QPushButton *>("Command1");
    // Half-way across Close and one full button height above its top edge, so outside the button.
    // The next check makes sure that the point still lies within About.
    const QPoint aboveClose(close->width() / 2, -close->height());
    QVERIFY(opened->rect().contains(close->mapTo(opened, aboveClose)));
    QTest::mousePress(close, Qt::LeftButton);
    // Closing may only queue the deletion, so the pending ones are run before looking whether the
    // window has gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(!about.isNull() && opened->isVisible(), "About closed on the press of Close");
    QTest::mouseMove(close, aboveClose);
    QTest::mouseRelease(close, Qt::LeftButton, {}, aboveClose);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(!about.isNull() && opened->isVisible(), "About closed on a release outside Close");
    // Pressed and released on it, Close closes About.
    QTest::mouseClick(close, Qt::LeftButton);
    QTRY_VERIFY(about.isNull());
}

void AboutTest::aboutRightAfterCloseIsANewWindow()
{
    // The closed window's deletion is still pending when the button is pressed.
    QPointer<Form1> first = openAbout();
    QVERIFY(first);
    QTest::keyClick(first->findChild<QPushButton *>("Command1"), Qt::Key_Space);
    Form1 *second = openAbout();
    QVERIFY(second);
    // If the wait in openAbout has already run the deletion, first is null here and the comparison
    // still holds.
    QVERIFY(second != first.data());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(first.isNull());
    QCOMPARE(MainWindowFixture::aboutWindows(), QList<Form1 *>{second});
}

void AboutTest::bothWindowsTakeInput()
{
    QVERIFY(openAbout());
    main.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main.window));
    main.bar("hsbRed")->setFocus();
    // End takes the bar to its top, 255, which is 15 times 16 plus 15 and so shows as FF.
    QTest::keyClick(main.bar("hsbRed"), Qt::Key_End);
    QCOMPARE(main.text("Text4"), QStringLiteral("FF"));
    QCOMPARE(MainWindowFixture::aboutWindows().size(), 1);
}

void AboutTest::eachWindowKeepsTheProgramRunning_data()
{
    QTest::addColumn<bool>("mainFirst");
    QTest::newRow("main window closed first") << true;
    QTest::newRow("About window closed first") << false;
}

void AboutTest::eachWindowKeepsTheProgramRunning()
{
    QFETCH(bool, mainFirst);
    QPointer<Form1> about = openAbout();
    QVERIFY(about);
    QWidget *first = mainFirst ? static_cast<QWidget *>(main.window.data()) : about.data();
    QWidget *second = mainFirst ? static_cast<QWidget *>(about.data()) : main.window.data();
    QPointer<QWidget> survivor = second;
    bool runningAfterFirst = false;

    int programEnded = 0;
    // The connections end with this test: they hold its locals.
    const QObject thisTest;
    connect(qApp, &QGuiApplication::lastWindowClosed, &thisTest, [&] { ++programEnded; });
    // Once the first window is gone, the program must still be running with
    // the other one on the screen; then that one is closed too.
    connect(first, &QObject::destroyed, &thisTest, [&] {
        runningAfterFirst = programEnded == 0 && survivor && survivor->isVisible();
        if (survivor)
            survivor->windowHandle()->close();
    });
    // Queued so that the close happens once the event loop runs; it goes to the platform window,
    // as a close from the window system does.
    QTimer::singleShot(0, &thisTest, [&] { first->windowHandle()->close(); });
    // Zero means that the program quit by itself; the helper returns 1 when it gives up after its
    // timeout.
    QCOMPARE(runEventLoop(), 0);

    QVERIFY(runningAfterFirst);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(main.window.isNull());
    QVERIFY(about.isNull());
}

// Keys and modifiers are stored as ints and turned back into Qt's types in the test. Return and
// the keypad's Enter have different key codes, so each has its own row.
void AboutTest::keysOnTheAboutWindow_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << true;
    QTest::newRow("Alt+C") << int(Qt::Key_C) << int(Qt::AltModifier) << true;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << false;
    QTest::newRow("Tab") << int(Qt::Key_Tab) << int(Qt::NoModifier) << false;
}

void AboutTest::keysOnTheAboutWindow()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, closes);
    Form1 *opened = openAbout();
    QVERIFY(opened);
    QWidget *close = opened->findChild<QPushButton *>("Command1");
    const QPointer<Form1> about = opened;
    // About can be active before its button has the focus, and the key below goes to whichever
    // widget has it.
    QTRY_COMPARE(QApplication::focusWidget(), close);

    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
    if (closes) {
        QTRY_VERIFY(about.isNull());
    } else {
        // A key that pressed Close would have closed About at once.
        QVERIFY(!qobject_cast<QPushButton *>(close)->isDown());
        QCOMPARE(MainWindowFixture::aboutWindows(), QList<Form1 *>{opened});
        // Tab too leaves the focus here, as Command1 is the one widget in the window that takes it
        // by Tab.
        QCOMPARE(QApplication::focusWidget(), close);
    }
    QVERIFY(main.window && main.window->isVisible());
}

void AboutTest::textsAreTheProgramsOwn()
{
    Form1 *about = openAbout();
    QVERIFY(about);
    QCOMPARE(about->windowTitle(), QStringLiteral("About!"));
    QCOMPARE(about->findChild<Frame *>("Frame1")->caption(), QStringLiteral("About Tintsmith!"));
    QCOMPARE(about->findChild<Frame *>("Frame2")->caption(), QStringLiteral("Author Info:"));
    // The ampersand makes C the access key, which the Alt+C row relies on.
    QCOMPARE(about->findChild<QPushButton *>("Command1")->text(), QStringLiteral("&Close"));
    const QString description = about->findChild<QLabel *>("Label1")->text();
    QVERIFY(description.startsWith(QStringLiteral("   Tintsmith is a simple program")));
    QVERIFY(description.endsWith(QStringLiteral("dramatic effect to your HTML page!")));
    QCOMPARE(about->findChild<QLabel *>("Label2")->text(), QStringLiteral("Please support Donation-ware!!"));

    const QString contact = about->findChild<QLabel *>("Label3")->text();
    QVERIFY(contact.contains(QStringLiteral("@example.org")));
    QVERIFY(contact.contains(QStringLiteral("555-01")));
    QVERIFY(contact.contains(QStringLiteral("responsibility")));
    QVERIFY(about->findChild<QLabel *>("Label4")->text().contains(QStringLiteral("donation")));
}

void AboutTest::theBannerHasAFontOfItsOwn()
{
    Form1 *about = openAbout();
    QVERIFY(about);
    const QLabel *banner = about->findChild<QLabel *>("Label2");
    // QFontInfo tells the font really used after matching, not the one asked for, so this fails
    // where Liberation Sans is not installed.
    QCOMPARE(QFontInfo(banner->font()).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(banner->font().pointSize(), 12);
    QVERIFY(banner->font().bold());
    QVERIFY(banner->alignment() & Qt::AlignHCenter);
    QVERIFY(!about->findChild<QLabel *>("Label1")->font().bold());
}

void AboutTest::isAnIndependentFixedWindowWithOnlyACloseBox()
{
    Form1 *about = openAbout();
    QVERIFY(about);
    // With neither a parent nor a transient parent, About is not closed, hidden or kept on top
    // along with the main window.
    QVERIFY(!about->parentWidget());
    QVERIFY(!about->windowHandle()->transientParent());
    // With this attribute an open About counts when Qt decides whether the last window has closed.
    QVERIFY(about->testAttribute(Qt::WA_QuitOnClose));
    const Qt::WindowFlags flags = about->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QCOMPARE(about->minimumSize(), about->maximumSize());

    QStringList focusable;
    // The search goes through all descendants, so widgets inside the frames count too. StrongFocus
    // contains the TabFocus bit and is caught by this test; ClickFocus alone is not.
    for (QWidget *widget : about->findChildren<QWidget *>()) {
        if (widget->focusPolicy() & Qt::TabFocus)
            focusable << widget->objectName();
    }
    QCOMPARE(focusable, QStringList{"Command1"});
}

QTEST_MAIN(AboutTest)
#include "tst_about.moc"
