// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

// The floor, the yardstick Tintsmith's start-up and events are measured
// against: the least Qt Widgets program with the main window's controls, size
// and font and no behaviour (floorwindow.cpp), shown and nothing else. What
// the toolkit costs before Tintsmith adds anything.

#include "firstpaint.h"
#include "floorwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    buildFloor(window);
    window.show();
#ifdef QUIT_AFTER_FIRST_PAINT
    quitAfterFirstPaint(window);
#endif
    return QApplication::exec();
}
