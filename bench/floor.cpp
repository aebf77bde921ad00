// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

// The floor program: the yardstick window shown, and nothing else.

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
