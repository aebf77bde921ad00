// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "scrollbar.h"
#include "scrollbardriver.h"
#include "warnings.h"

#include <QSignalSpy>
#include <QTest>

// One bar set up as the windows' channel bars, on a window of its own.
class ScrollBarTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function and every data row, and cleanup() after it, so
    // no row inherits the value, focus or signal connections of the one before.
    void init();
    void cleanup();

    void arrowAndTroughClicks_data();
    void arrowAndTroughClicks();
    void keysWithTheFocusOnTheBar_data();
    void keysWithTheFocusOnTheBar();
    void tabReachesTheBar();
    void dragReportsScrollThenOneChange();
    void dragBackToTheStartGivesNoChange();
    void pressingTheThumbWithoutMovingGivesNothing();
    void programSetDeliversChangeInsideTheSet();
    void settingTheSameValueDeliversNothing();

private:
    // Parent of the other two widgets, so deleting it deletes them as well.
    QWidget *window = nullptr;
    ScrollBar *bar = nullptr;
    QWidget *before = nullptr;
};

void ScrollBarTest::init()
{
    failOnUnexpectedWarnings();
    window = new QWidget;
    // Built before the bar because Qt's default tab order follows the order of creation;
    // tabReachesTheBar() relies on the bar coming next.
    before = new QWidget(window);
    before->setFocusPolicy(Qt::StrongFocus);
    before->setGeometry(0, 0, 20, 17);
    bar = new ScrollBar(window);
    bar->setGeometry(56, 20, 305, 17);
    // The range has to be set before a test sets a value: a Qt slider starts with 0 to 99, which
    // would cut a start of 100 or 250 down to 99.
    bar->setRange(0, 255);
    bar->setSingleStep(1);
    bar->setPageStep(10);
    window->resize(379, 60);
    window->show();
    // A widget has the keyboard focus only while its window is active, so the key and Tab tests
    // depend on this wait. If it fails, the test function is not run.
    QVERIFY(QTest::qWaitForWindowActive(window));
}

void ScrollBarTest::cleanup()
{
    delete window;
}

void ScrollBarTest::arrowAndTroughClicks_data()
{
    QTest::addColumn<int>("start");
    // The sub-control travels as a plain int and is cast back to QStyle::SubControl in the test.
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("expected");

    const int addLine = QStyle::SC_ScrollBarAddLine;
    const int subLine = QStyle::SC_ScrollBarSubLine;
    const int addPage = QStyle::SC_ScrollBarAddPage;
    const int subPage = QStyle::SC_ScrollBarSubPage;
    QTest::newRow("right arrow") << 0 << addLine << 1;
    QTest::newRow("left arrow") << 100 << subLine << 99;
    QTest::newRow("right arrow at the maximum") << 255 << addLine << 255;
    QTest::newRow("left arrow at the minimum") << 0 << subLine << 0;
    QTest::newRow("trough right of the thumb") << 100 << addPage << 110;
    QTest::newRow("trough left of the thumb") << 100 << subPage << 90;
    // 250 + 10 would be 260, so the bar takes the part of the step that is left and ends at 255;
    // likewise 4 - 10 ends at 0 in the next row.
    QTest::newRow("trough stops at the maximum") << 250 << addPage << 255;
    QTest::newRow("trough stops at the minimum") << 4 << subPage << 0;
}

void ScrollBarTest::arrowAndTroughClicks()
{
    QFETCH(int, start);
    QFETCH(int, part);
    QFETCH(int, expected);
    // Set before the spies exist, so the Change from this preparation is not counted.
    bar->setValue(start);
    QSignalSpy changes(bar, &ScrollBar::Change);
    QSignalSpy scrolls(bar, &ScrollBar::Scroll);

    scrollbardriver::click(bar, static_cast<QStyle::SubControl>(part));

    QCOMPARE(bar->value(), expected);
    // A click at a limit leaves the value alone and must stay silent: 255 plus one line is still
    // 255, so no Change is expected, while 250 to 255 gives one.
    QCOMPARE(changes.count(), expected == start ? 0 : 1);
    QCOMPARE(scrolls.count(), 0);
}

void ScrollBarTest::keysWithTheFocusOnTheBar_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");

    QTest::newRow("Right raises") << 100 << int(Qt::Key_Right) << 101;
    QTest::newRow("Left lowers") << 100 << int(Qt::Key_Left) << 99;
    QTest::newRow("Down raises") << 100 << int(Qt::Key_Down) << 101;
    QTest::newRow("Up lowers") << 100 << int(Qt::Key_Up) << 99;
    QTest::newRow("Page Down raises by ten") << 100 << int(Qt::Key_PageDown) << 110;
    QTest::newRow("Page Up lowers by ten") << 100 << int(Qt::Key_PageUp) << 90;
    QTest::newRow("Page Down stops at the maximum") << 250 << int(Qt::Key_PageDown) << 255;
    QTest::newRow("Home goes to the minimum") << 100 << int(Qt::Key_Home) << 0;
    QTest::newRow("End goes to the maximum") << 100 << int(Qt::Key_End) << 255;
    QTest::newRow("Right at the maximum") << 255 << int(Qt::Key_Right) << 255;
    QTest::newRow("Home at the minimum") << 0 << int(Qt::Key_Home) << 0;
}

void ScrollBarTest::keysWithTheFocusOnTheBar()
{
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, expected);
    bar->setValue(start);
    bar->setFocus();
    // Waits for the focus, since the key press is meant to reach a bar that really holds it.
    QTRY_VERIFY(bar->hasFocus());
    QSignalSpy changes(bar, &ScrollBar::Change);

    QTest::keyClick(bar, static_cast<Qt::Key>(key));

    QCOMPARE(bar->value(), expected);
    QCOMPARE(changes.count(), expected == start ? 0 : 1);
}

void ScrollBarTest::tabReachesTheBar()
{
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    QVERIFY(bar->hasFocus());
}

void ScrollBarTest::dragReportsScrollThenOneChange()
{
    bar->setValue(50);
    QList<int> scrollValues;
    int changesDuringDrag = 0;
    connect(bar, &ScrollBar::Scroll, this, [&] { scrollValues << bar->value(); });
    // Counts just those Changes that arrive while the thumb is still held; the one Change expected
    // below must therefore come after the release.
    connect(bar, &ScrollBar::Change, this, [&] { changesDuringDrag += bar->isSliderDown() ? 1 : 0; });
    QSignalSpy changes(bar, &ScrollBar::Change);

    scrollbardriver::dragThumbThrough(bar, {80, 120, 160});

    QVERIFY2(scrollValues.size() >= 3, "one Scroll for each move of the thumb");
    // Strictly rising values also rule out a second Scroll for a value already reported.
    for (qsizetype i = 1; i < scrollValues.size(); ++i)
        QVERIFY(scrollValues[i] > scrollValues[i - 1]);
    // The thumb moves in whole pixels, which need not match single values, so 159 or 161 passes as
    // well as 160.
    QVERIFY(qAbs(scrollValues.last() - 160) <= 1);
    QCOMPARE(changesDuringDrag, 0);
    QCOMPARE(changes.count(), 1);
    // Letting go must not shift the value away from the last one reported by Scroll.
    QCOMPARE(bar->value(), scrollValues.last());
}

void ScrollBarTest::dragBackToTheStartGivesNoChange()
{
    bar->setValue(50);
    QSignalSpy changes(bar, &ScrollBar::Change);
    QSignalSpy scrolls(bar, &ScrollBar::Scroll);

    // The thumb goes from 50 to 90 and back, so Scroll reports both moves, but the value at
    // release equals the one at the press and no Change follows.
    scrollbardriver::dragThumbThrough(bar, {90, 50});

    QCOMPARE(bar->value(), 50);
    QVERIFY(scrolls.count() >= 2);
    QCOMPARE(changes.count(), 0);
}

void ScrollBarTest::pressingTheThumbWithoutMovingGivesNothing()
{
    bar->setValue(50);
    QSignalSpy changes(bar, &ScrollBar::Change);
    QSignalSpy scrolls(bar, &ScrollBar::Scroll);

    // Worked out after setValue(), because the place of the thumb depends on the value.
    const QPoint thumb = scrollbardriver::centreOf(bar, QStyle::SC_ScrollBarSlider);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, thumb);

    QCOMPARE(bar->value(), 50);
    QCOMPARE(changes.count() + scrolls.count(), 0);
}

void ScrollBarTest::programSetDeliversChangeInsideTheSet()
{
    bool insideSet = false;
    QList<bool> deliveredInside;
    // Records the flag at the moment of delivery. A Change delivered later, from the event loop,
    // would find it false again or not be in the list yet.
    connect(bar, &ScrollBar::Change, this, [&] { deliveredInside << insideSet; });
    QSignalSpy scrolls(bar, &ScrollBar::Scroll);

    // The Change handler reads the flag inside setValue.
    insideSet = true;
    bar->setValue(200);
    // cppcheck-suppress redundantAssignment
    insideSet = false;

    // One entry that is true proves both that Change came once and that it came before setValue()
    // returned.
    QCOMPARE(deliveredInside, QList<bool>{true});
    QCOMPARE(scrolls.count(), 0);
}

void ScrollBarTest::settingTheSameValueDeliversNothing()
{
    bar->setValue(42);
    QSignalSpy changes(bar, &ScrollBar::Change);
    bar->setValue(42);
    bar->setValue(300); // clamped to the maximum: a change
    bar->setValue(255);
    // Of the three sets after the spy, 42 to 42 is silent, 42 to 255 counts once, and 255 to 255
    // is silent.
    QCOMPARE(changes.count(), 1);
}

QTEST_MAIN(ScrollBarTest)
#include "tst_scrollbar.moc"
