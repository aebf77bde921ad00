// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "scrollbardriver.h"

#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>

namespace scrollbardriver {

namespace {

// Finds the parts of a scroll bar by asking its style, then sends mouse events there. partRect()
// copies the bar's current state into a style option, so its rectangles hold only until the value,
// range or size changes. centreOf() turns them into points for click(), and dragThumbThrough()
// adds thumbCentreFor() to work out where each value lies.
QRect partRect(QScrollBar *bar, QStyle::SubControl part)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

// Where the thumb's centre sits when the bar shows the given value.
int thumbCentreFor(QScrollBar *bar, int value)
{
    const QRect groove = partRect(bar, QStyle::SC_ScrollBarGroove);
    const QRect thumb = partRect(bar, QStyle::SC_ScrollBarSlider);
    // The thumb's left edge can move only this far. Widths and x are used, so the result holds for
    // a horizontal bar. With a range of 0 to 255 and a travel of 102, value 0 gives offset 0 and
    // 255 gives 102.
    const int travel = groove.width() - thumb.width();
    const int offset = QStyle::sliderPositionFromValue(bar->minimum(), bar->maximum(), value, travel);
    return groove.left() + offset + thumb.width() / 2;
}

} // namespace

QPoint centreOf(QScrollBar *bar, QStyle::SubControl part)
{
    return partRect(bar, part).center();
}

void click(QScrollBar *bar, QStyle::SubControl part)
{
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, centreOf(bar, part));
}

void dragThumbThrough(QScrollBar *bar, std::initializer_list<int> values)
{
    const QPoint press = centreOf(bar, QStyle::SC_ScrollBarSlider);
    // Taken before the press, because the drag itself changes the bar's value.
    const int pressCentre = thumbCentreFor(bar, bar->value());
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, press);
    QPoint at = press;
    for (int value : values) {
        // Moving by a difference of centres cancels rounding: for a thumb 20 wide at 0, center()
        // gives 9 but thumbCentreFor() gives 10.
        at.setX(press.x() + thumbCentreFor(bar, value) - pressCentre);
        QTest::mouseMove(bar, at);
    }
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, at);
}

} // namespace scrollbardriver
