// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

// Time per user event, offscreen: one Change of a bar from an arrow click to
// the swatch and both boxes painted; a 256-step thumb drag; one SHOW ME CODE
// press; one Change set by the program; and the yardstick, the floor window's
// widgets given the same background and texts directly and painted, with and
// without one of its bars moved as well.

#include "floorwindow.h"
#include "mainwindowfixture.h"
#include "scrollbardriver.h"

#include <QLineEdit>
#include <QScrollBar>

class EventBenchmark : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void arrowClickChange();
    void thumbDragOf256Steps();
    void showMeCode();
    void programSetChange();
    void floorSameUpdatesDirectly();
    void floorSameUpdatesWithItsBarMoved();

private:
    // Paints what the last event left to paint, as the event loop would next.
    void floorUpdates(bool moveBar);
    static void paintPending() { QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest); }
    MainWindowFixture main;
};

void EventBenchmark::init()
{
    main.create();
    QVERIFY(main.show());
    main.bar("hsbRed")->setValue(100);
    paintPending();
}

void EventBenchmark::cleanup()
{
    main.destroy();
}

void EventBenchmark::arrowClickChange()
{
    ScrollBar *red = main.bar("hsbRed");
    const QPoint right = scrollbardriver::centreOf(red, QStyle::SC_ScrollBarAddLine);
    const QPoint left = scrollbardriver::centreOf(red, QStyle::SC_ScrollBarSubLine);
    int clicks = 0;
    QBENCHMARK
    {
        QTest::mouseClick(red, Qt::LeftButton, Qt::NoModifier, clicks++ % 2 == 0 ? right : left);
        paintPending();
    }
    QVERIFY(red->value() == 100 || red->value() == 101);
}

void EventBenchmark::thumbDragOf256Steps()
{
    ScrollBar *blue = main.bar("hsbBlue");
    QBENCHMARK
    {
        blue->setValue(0);
        paintPending();
        QPoint at = scrollbardriver::centreOf(blue, QStyle::SC_ScrollBarSlider);
        QTest::mousePress(blue, Qt::LeftButton, Qt::NoModifier, at);
        for (int step = 0; step < 256; ++step) {
            at.rx() += 1;
            QTest::mouseMove(blue, at);
            paintPending();
        }
        QTest::mouseRelease(blue, Qt::LeftButton, Qt::NoModifier, at);
        paintPending();
    }
    QVERIFY(blue->value() > 200);
}

void EventBenchmark::showMeCode()
{
    PushButton *code = main.button("Command1");
    ScrollBar *green = main.bar("hsbGreen");
    int value = 0;
    QBENCHMARK
    {
        green->setValue(++value % 256); // a new code each time, so there is something to paint
        QTest::mouseClick(code, Qt::LeftButton);
        paintPending();
    }
    QVERIFY(!main.text("Text7").isEmpty());
}

void EventBenchmark::programSetChange()
{
    ScrollBar *red = main.bar("hsbRed");
    int value = 0;
    QBENCHMARK
    {
        red->setValue(++value % 256);
        paintPending();
    }
}

void EventBenchmark::floorSameUpdatesDirectly()
{
    floorUpdates(false);
}

void EventBenchmark::floorSameUpdatesWithItsBarMoved()
{
    floorUpdates(true);
}

void EventBenchmark::floorUpdates(bool moveBar)
{
    QWidget window;
    buildFloor(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *swatch = window.findChild<QLineEdit *>(QStringLiteral("swatch"));
    auto *decimal = window.findChild<QLineEdit *>(QStringLiteral("redDecimal"));
    auto *hex = window.findChild<QLineEdit *>(QStringLiteral("redHex"));
    auto *bar = window.findChild<QScrollBar *>();
    paintPending();
    int value = 0;
    QBENCHMARK
    {
        value = (value + 1) % 256;
        if (moveBar)
            bar->setValue(value);
        QPalette colours = swatch->palette();
        colours.setColor(QPalette::Base, QColor(value, 0, 0));
        swatch->setPalette(colours);
        decimal->setText(QStringLiteral(" %1").arg(value));
        hex->setText(QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper());
        paintPending();
    }
}

QTEST_MAIN(EventBenchmark)
#include "bench_events.moc"
