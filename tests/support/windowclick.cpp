// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "windowclick.h"

#include <QTest>
#include <QWidget>
#include <QWindow>

// Clicks on the top-level QWindow at the widget's mapped point, so the window must already have
// its native handle.
void clickThroughWindow(QWidget *widget, QPoint at)
{
    QWidget *window = widget->window();
    // QPoint(0, 0) is null too, so it also means the centre.
    if (at.isNull())
        at = widget->rect().center();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, widget->mapTo(window, at));
}
