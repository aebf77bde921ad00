// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

// Tintsmith's start-up as app/main.cpp does it, quitting after the main
// window's first paint: what the instruction count of start-up measures.

#include "firstpaint.h"
#include "frmscrollbars.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    auto *window = new frmScrollBars;
    QApplication::setWindowIcon(window->windowIcon());
    window->Show();
    quitAfterFirstPaint(*window);
    const int status = QApplication::exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}
