// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QPoint>

class QWidget;

// A click that reaches the widget the way the user's does, through its window,
// so that a window blocked by a modal dialog does not take it. (QTest's widget
// overloads hand the event straight to the widget, past any modality.)
// Without a point it clicks the widget's centre.
void clickThroughWindow(QWidget *widget, QPoint at = {});
