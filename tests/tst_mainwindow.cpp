// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "channelrules.h"
#include "eventloop.h"
#include "mainwindowfixture.h"
#include "scrollbardriver.h"

#include <QClipboard>
#include <QFontInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTimer>
#include <QWindow>

#include <memory>
#include <vector>

// Drives the main window with real mouse and key events and compares what it shows with values
// worked out by hand. Qt Test calls init() and cleanup() around each test function and each data
// row, so a test starts from a newly created window that is not yet shown. The tests call
// main.show() themselves, which leaves room to attach a recorder first. From there a bar's value
// is followed into the swatch colour, its decimal box (Text1 to Text3) and its hex box (Text4 to
// Text6), while Text7 must change only when Command1 is pressed.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startState();
    void loadFillsGreenThenBlueThenRed();
    void rightArrowOnRed();
    void troughClicksStopAtTheMaximum();
    void dragOnBlueIsFollowedBySwatchAndBoxes();
    void keysOnAFocusedBarMoveItsChannel();
    void showMeCodeJoinsTheHexPairs();
    void theCodeCanBeCopiedButNotEdited();
    void typingIntoTheSwatchChangesNothingElse();
    void accessKeysOfLabelsFocusTheirBars_data();
    void accessKeysOfLabelsFocusTheirBars();
    void accessKeyPressesShowMeCode();
    void enterAndSpacePressTheFocusedButton_data();
    void enterAndSpacePressTheFocusedButton();
    void noButtonIsDefaultOrCancel_data();
    void noButtonIsDefaultOrCancel();
    void tabWalksTheTabOrder();
    void windowIsFixedWithMinimizeButNoMaximize();
    void barsAndBoxesAreDrawnOverLabels_data();
    void barsAndBoxesAreDrawnOverLabels();
    void everyCaptionIsInTheWindowsBoldFont();
    void closingEndsTheEventLoop_data();
    void closingEndsTheEventLoop();

private:
    void focusOn(const char *name);
    MainWindowFixture main;
};

// Creates the window without showing it: loadFillsGreenThenBlueThenRed() needs to listen to the
// bars before show() sets their first values.
void MainWindowTest::init()
{
    main.create();
}

// Runs after a failed test too. The clipboard belongs to the whole application, so it is emptied
// here to keep a copied code from reaching a later test. After closingEndsTheEventLoop() the
// window is already gone when destroy() is called.
void MainWindowTest::cleanup()
{
    main.destroy();
    QApplication::clipboard()->clear();
}

// Gives the control the focus without pressing it, as a start for a key.
void MainWindowTest::focusOn(const char *name)
{
    // The window must be shown and active before this is called: in an inactive window setFocus()
    // is only remembered, and hasFocus() stays false.
    auto *widget = main.get<QWidget>(name);
    widget->setFocus();
    QVERIFY(widget->hasFocus());
}

void MainWindowTest::startState()
{
    QVERIFY(main.show());
    QCOMPARE(main.swatch(), 0);
    for (const char *name : {"hsbRed", "hsbGreen", "hsbBlue"})
        QCOMPARE(main.bar(name)->value(), 0);
    // Decimal boxes carry a leading space before the number, and hex boxes are padded to two
    // digits, so zero reads " 0" in one and "00" in the other.
    for (const char *name : {"Text1", "Text2", "Text3"})
        QCOMPARE(main.text(name), QStringLiteral(" 0"));
    for (const char *name : {"Text4", "Text5", "Text6"})
        QCOMPARE(main.text(name), QStringLiteral("00"));
    QCOMPARE(main.text("Text7"), QString());
    QCOMPARE(main.text("txtColor"), QString());
    // The focus starts on the first control of the order that tabWalksTheTabOrder() checks.
    QCOMPARE(QApplication::focusWidget(), main.bar("hsbRed"));
    QCOMPARE(main.window->windowTitle(), QStringLiteral("Tintsmith!"));
}

// Checks the order in which showing the window fills it, through a snapshot taken at each Change.
// In the first one only green's boxes, at indexes 1 and 4, are filled, and the swatch still counts
// red and blue as 1. Blue then fills indexes 0 and 5 and leaves colourOf(1, 0, 0), and red fills 2
// and 3 and brings the swatch to 0.
void MainWindowTest::loadFillsGreenThenBlueThenRed()
{
    QList<Seen> seen;
    // Has to come before show(), because the changes under test happen while the window is being
    // shown.
    main.record(this, seen, &ScrollBar::Change);
    QVERIFY(main.show());

    const QList<Seen> expected{
        {"hsbGreen", colourOf(1, 0, 1), {"", " 0", "", "", "00", ""}},
        {"hsbBlue", colourOf(1, 0, 0), {" 0", " 0", "", "", "00", "00"}},
        {"hsbRed", 0, {" 0", " 0", " 0", "00", "00", "00"}},
    };
    // Compares the whole list at once, so an extra, missing or reordered Change fails as well, and
    // the message lists what was seen.
    QVERIFY2(seen == expected, qPrintable(describe(seen)));
}

void MainWindowTest::rightArrowOnRed()
{
    QVERIFY(main.show());
    scrollbardriver::click(main.bar("hsbRed"), QStyle::SC_ScrollBarAddLine);

    QCOMPARE(main.bar("hsbRed")->value(), 1);
    // Red sits in the lowest byte of the colour, so red 1 with green and blue at 0 is the number
    // 1.
    QCOMPARE(main.swatch(), 1);
    QCOMPARE(main.text("Text3"), QStringLiteral(" 1"));
    QCOMPARE(main.text("Text4"), QStringLiteral("01"));
    QCOMPARE(main.text("Text1"), QStringLiteral(" 0"));
    QCOMPARE(main.text("Text2"), QStringLiteral(" 0"));
    QCOMPARE(main.text("Text5"), QStringLiteral("00"));
    QCOMPARE(main.text("Text6"), QStringLiteral("00"));
}

// A trough click moves the bar by 10. From 0, 25 clicks give 250; the next would give 260 and is
// held at 255.
void MainWindowTest::troughClicksStopAtTheMaximum()
{
    QVERIFY(main.show());
    ScrollBar *red = main.bar("hsbRed");
    for (int i = 0; i < 25; ++i)
        scrollbardriver::click(red, QStyle::SC_ScrollBarAddPage);
    QCOMPARE(red->value(), 250);
    QCOMPARE(main.text("Text3"), QStringLiteral(" 250"));

    // Recording starts only now, so the 25 earlier clicks do not count towards the single Change
    // expected below.
    QList<Seen> seen;
    main.record(this, seen, &ScrollBar::Change);
    scrollbardriver::click(red, QStyle::SC_ScrollBarAddPage);
    QCOMPARE(red->value(), 255);
    QCOMPARE(main.text("Text3"), QStringLiteral(" 255"));
    QCOMPARE(main.text("Text4"), QStringLiteral("FF"));
    QCOMPARE(main.swatch(), 255);

    // At 255 neither a page nor a line step can move the bar, and a value that stays the same must
    // raise no Change. The count therefore remains 1, from the step from 250 to 255.
    scrollbardriver::click(red, QStyle::SC_ScrollBarAddPage);
    scrollbardriver::click(red, QStyle::SC_ScrollBarAddLine);
    QCOMPARE(seen.size(), 1);
}

// Checks that the window follows the thumb during the drag and not just at its end: Scroll comes
// while the thumb moves, and Change once when it is let go.
void MainWindowTest::dragOnBlueIsFollowedBySwatchAndBoxes()
{
    QVERIFY(main.show());
    QList<Seen> scrolls;
    QList<Seen> changes;
    main.record(this, scrolls, &ScrollBar::Scroll);
    main.record(this, changes, &ScrollBar::Change);
    // Holds blue's own value at each Scroll, index for index with scrolls. The expected texts are
    // made from it, because a pixel position need not land exactly on 40, 100 or 200.
    QList<int> blueAtScroll;
    connect(main.bar("hsbBlue"), &ScrollBar::Scroll, this, [&] { blueAtScroll << main.bar("hsbBlue")->value(); });

    scrollbardriver::dragThumbThrough(main.bar("hsbBlue"), {40, 100, 200});

    // There is at least one Scroll for each of the three points; a drag may raise more on the way.
    QVERIFY(scrolls.size() >= 3);
    // Index 0 of the boxes is blue's decimal text and index 5 its hex pair. Both must already
    // match when Scroll arrives, not one event later.
    for (qsizetype i = 0; i < scrolls.size(); ++i) {
        const int blue = blueAtScroll[i];
        QCOMPARE(scrolls[i].bar, QStringLiteral("hsbBlue"));
        QCOMPARE(scrolls[i].swatch, colourOf(0, 0, blue));
        QCOMPARE(scrolls[i].boxes[0], decimalText(blue));
        QCOMPARE(scrolls[i].boxes[5], hexPair(blue));
    }
    QCOMPARE(changes.size(), 1);
    // The closing Change must find the same bar, swatch and boxes as the last Scroll, so letting
    // go of the thumb alters nothing more.
    QCOMPARE(changes.first(), scrolls.last());
    QCOMPARE(main.swatch(), main.mix());
}

// End goes to 255, Page Up lowers that by 10 to 245, and Left by 1 to 244, which is F4 in hex.
void MainWindowTest::keysOnAFocusedBarMoveItsChannel()
{
    QVERIFY(main.show());
    ScrollBar *green = main.bar("hsbGreen");
    focusOn("hsbGreen");
    QTest::keyClick(green, Qt::Key_End);
    QTest::keyClick(green, Qt::Key_PageUp);
    QTest::keyClick(green, Qt::Key_Left);
    QCOMPARE(green->value(), 244);
    QCOMPARE(main.text("Text2"), QStringLiteral(" 244"));
    QCOMPARE(main.text("Text5"), QStringLiteral("F4"));
    QCOMPARE(main.swatch(), colourOf(0, 244, 0));
}

// 255, 128 and 0 become FF, 80 and 00, joined in the order red, green, blue.
void MainWindowTest::showMeCodeJoinsTheHexPairs()
{
    QVERIFY(main.show());
    main.bar("hsbRed")->setValue(255);
    main.bar("hsbGreen")->setValue(128);
    QTest::mouseClick(main.button("Command1"), Qt::LeftButton);
    QCOMPARE(main.text("Text7"), QStringLiteral("FF8000"));

    // Moving bars must leave the shown code as it was until the button is pressed again.
    scrollbardriver::click(main.bar("hsbBlue"), QStyle::SC_ScrollBarAddPage);
    scrollbardriver::dragThumbThrough(main.bar("hsbGreen"), {10});
    QCOMPARE(main.text("Text7"), QStringLiteral("FF8000"));

    QTest::mouseClick(main.button("Command1"), Qt::LeftButton);
    // Green's pair is read from its box since the drag to 10 may stop a step away from it. Blue
    // went up by exactly one trough click, to 10, which is 0A.
    QCOMPARE(main.text("Text7"), QStringLiteral("FF") + main.text("Text5") + QStringLiteral("0A"));
}

// Blue 171 is AB in hex, so the code is 0000AB. Letters and Backspace must leave it alone, while
// selecting all and copying must still work in the read-only box.
void MainWindowTest::theCodeCanBeCopiedButNotEdited()
{
    QVERIFY(main.show());
    main.bar("hsbBlue")->setValue(171);
    QTest::mouseClick(main.button("Command1"), Qt::LeftButton);
    TextBox *code = main.box("Text7");
    QTest::mouseClick(code, Qt::LeftButton);
    QTest::keyClicks(code, QStringLiteral("xyz"));
    QTest::keyClick(code, Qt::Key_Backspace);
    QTest::keyClick(code, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(code, Qt::Key_C, Qt::ControlModifier);

    QCOMPARE(code->text(), QStringLiteral("0000AB"));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("0000AB"));
}

// The swatch is a text box whose text and colour are independent: typing leaves the colour and the
// channels at 0, and a later colour change leaves the typed text in place.
void MainWindowTest::typingIntoTheSwatchChangesNothingElse()
{
    QVERIFY(main.show());
    TextBox *swatch = main.box("txtColor");
    QTest::mouseClick(swatch, Qt::LeftButton);
    QTest::keyClicks(swatch, QStringLiteral("my colour"));
    QCOMPARE(swatch->text(), QStringLiteral("my colour"));
    QCOMPARE(main.mix(), 0);
    QCOMPARE(main.swatch(), 0);
    for (const char *name : {"Text1", "Text2", "Text3"})
        QCOMPARE(main.text(name), QStringLiteral(" 0"));

    scrollbardriver::click(main.bar("hsbGreen"), QStyle::SC_ScrollBarAddLine);
    QCOMPARE(main.swatch(), colourOf(0, 1, 0));
    QCOMPARE(swatch->text(), QStringLiteral("my colour"));
    QCOMPARE(main.text("Text7"), QString());
}

void MainWindowTest::accessKeysOfLabelsFocusTheirBars_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("bar");
    QTest::newRow("Alt+R") << int(Qt::Key_R) << "hsbRed";
    QTest::newRow("Alt+G") << int(Qt::Key_G) << "hsbGreen";
    QTest::newRow("Alt+B") << int(Qt::Key_B) << "hsbBlue";
}

void MainWindowTest::accessKeysOfLabelsFocusTheirBars()
{
    QFETCH(int, key);
    QFETCH(QString, bar);
    QVERIFY(main.show());
    // The focus starts on hsbRed, so without moving it away first the Alt+R row would pass even if
    // the key did nothing.
    focusOn("Text7");
    QTest::keyClick(main.window, static_cast<Qt::Key>(key), Qt::AltModifier);
    // Retries for a while, since the focus may move only after keyClick() has returned.
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), bar);
}

// Green 15 is 0F, so the code is 000F00. The box is compared with no waiting, unlike the focus in
// accessKeysOfLabelsFocusTheirBars().
void MainWindowTest::accessKeyPressesShowMeCode()
{
    QVERIFY(main.show());
    main.bar("hsbGreen")->setValue(15);
    QTest::keyClick(main.window, Qt::Key_S, Qt::AltModifier);
    // At once, before any later key is handled.
    QCOMPARE(main.text("Text7"), QStringLiteral("000F00"));
}

void MainWindowTest::enterAndSpacePressTheFocusedButton_data()
{
    // Keys travel through the data table as int and are cast back to Qt::Key in the test. Return
    // is the main key and Enter the one on the keypad.
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

// Red is set to 1 first, so that a press shows as 010000 and cannot be mistaken for the empty box
// of the start state.
void MainWindowTest::enterAndSpacePressTheFocusedButton()
{
    QFETCH(int, key);
    QVERIFY(main.show());
    main.bar("hsbRed")->setValue(1);
    focusOn("Command1");
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
    QCOMPARE(main.text("Text7"), QStringLiteral("010000"));
}

void MainWindowTest::noButtonIsDefaultOrCancel_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::newRow("Enter on a bar") << "hsbRed" << int(Qt::Key_Return);
    QTest::newRow("Enter in the swatch") << "txtColor" << int(Qt::Key_Return);
    QTest::newRow("Enter in a read-only box") << "Text3" << int(Qt::Key_Enter);
    QTest::newRow("Escape on a bar") << "hsbRed" << int(Qt::Key_Escape);
    QTest::newRow("Escape on Close") << "cmdClose" << int(Qt::Key_Escape);
    QTest::newRow("Escape on SHOW ME CODE") << "Command1" << int(Qt::Key_Escape);
}

// Sends Enter or Escape to a control that must not react to it, and watches all four buttons for a
// click, not just the focused one.
void MainWindowTest::noButtonIsDefaultOrCancel()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QVERIFY(main.show());
    QList<PushButton *> buttons = main.window->findChildren<PushButton *>();
    QCOMPARE(buttons.size(), 4);
    // A QSignalSpy can be neither copied nor moved, so the vector holds pointers to them.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (PushButton *button : buttons) {
        QVERIFY(!button->isDefault() && !button->autoDefault());
        spies.push_back(std::make_unique<QSignalSpy>(button, &QPushButton::clicked));
    }
    focusOn(focus.toLatin1().constData());
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
    // A key that pressed a button would have clicked it at once.
    for (PushButton *button : buttons)
        QVERIFY2(!button->isDown(), qPrintable(button->objectName()));
    for (const auto &spy : spies)
        QCOMPARE(spy->count(), 0);
    // The window pointer turns null when the window is destroyed, so this also catches a key that
    // closed it.
    QVERIFY(main.window && main.window->isVisible());
}

void MainWindowTest::tabWalksTheTabOrder()
{
    QVERIFY(main.show());
    // Fifteen controls, with the first repeated at the end to show that Tab wraps round. The
    // read-only boxes are stops too.
    const QStringList order{"hsbRed", "hsbGreen", "hsbBlue",  "cmdClose", "txtColor", "Text1",
                            "Text2",  "Text3",    "Command1", "Text4",    "Text5",    "Text6",
                            "Text7",  "Command2", "Command3", "hsbRed"};
    QStringList visited{QApplication::focusWidget()->objectName()};
    // Starts at 1 because the first entry is the control that had the focus before any Tab.
    for (qsizetype i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, order);

    // The walk has ended on hsbRed again, so one step back must wrap the other way, to the last
    // control.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Command3"));
}

void MainWindowTest::windowIsFixedWithMinimizeButNoMaximize()
{
    QVERIFY(main.show());
    const Qt::WindowFlags flags = main.window->windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(main.window->minimumSize(), QSize(379, 407));
    QCOMPARE(main.window->maximumSize(), QSize(379, 407));
    QVERIFY(!main.window->parentWidget());
}

void MainWindowTest::barsAndBoxesAreDrawnOverLabels_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("over");
    QTest::newRow("lblRed under hsbRed") << "lblRed"
                                         << "hsbRed";
    QTest::newRow("lblGreen under hsbGreen") << "lblGreen"
                                             << "hsbGreen";
    QTest::newRow("lblBlue under hsbBlue") << "lblBlue"
                                           << "hsbBlue";
    QTest::newRow("Label1 under Text1") << "Label1"
                                        << "Text1";
    QTest::newRow("Label2 under Text2") << "Label2"
                                        << "Text2";
    QTest::newRow("Label5 under Text5") << "Label5"
                                        << "Text5";
}

// Takes a point that lies in both widgets and asks the parent which child is on top there. Both
// rectangles are in the parent's coordinates, which is what allows them to be intersected.
void MainWindowTest::barsAndBoxesAreDrawnOverLabels()
{
    QFETCH(QString, label);
    QFETCH(QString, over);
    QVERIFY(main.show());
    const QWidget *below = main.get<QLabel>(label.toLatin1().constData());
    auto *above = main.get<QWidget>(over.toLatin1().constData());
    const QRect overlap = below->geometry().intersected(above->geometry());
    // Without an overlap there would be no shared point, and the stacking check below would prove
    // nothing.
    QVERIFY(!overlap.isEmpty());
    QCOMPARE(above->parentWidget()->childAt(overlap.center()), above);
}

void MainWindowTest::everyCaptionIsInTheWindowsBoldFont()
{
    QVERIFY(main.show());
    // QFontInfo reports the font really in use after matching, whereas QFont would only repeat the
    // family that was asked for.
    QCOMPARE(QFontInfo(main.window->font()).family(), QStringLiteral("Liberation Sans"));
    QVERIFY(QFontInfo(main.window->font()).bold());
    for (const QWidget *child : main.window->findChildren<QWidget *>())
        QVERIFY2(child->font() == main.window->font(), qPrintable(child->objectName()));
}

void MainWindowTest::closingEndsTheEventLoop_data()
{
    QTest::addColumn<bool>("byCloseButton");
    QTest::newRow("&Close") << true;
    QTest::newRow("close box") << false;
}

void MainWindowTest::closingEndsTheEventLoop()
{
    QFETCH(bool, byCloseButton);
    QVERIFY(main.show());
    // Collects both signals of the bars, to show at the end that closing the window moves none of
    // them.
    QList<Seen> events;
    main.record(this, events, &ScrollBar::Change);
    main.record(this, events, &ScrollBar::Scroll);

    // Queued so that the close happens inside the running event loop; done before runEventLoop(),
    // it would come too early to end the loop.
    QTimer::singleShot(0, this, [&] {
        if (byCloseButton)
            QTest::mouseClick(main.button("cmdClose"), Qt::LeftButton);
        else
            main.window->windowHandle()->close();
    });
    QCOMPARE(runEventLoop(), 0);

    // The loop has ended, so a deletion put off with deleteLater() has to be carried out here
    // before the window pointer can be expected to be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(main.window.isNull());
    QVERIFY(events.isEmpty());
}

QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
