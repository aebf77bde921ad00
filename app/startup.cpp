// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "startup.h"

#include "accessibility.h"
#include "frmscrollbars.h"

#include <QApplication>

#include <array>

int runTintsmith(char *programName, const std::function<void(QWidget &)> &onShown)
{
    // Tintsmith takes no command line: Qt sees the program's name alone, so
    // its own options (-reverse, -style, -qwindowtitle...) change nothing.
    int qtArgc = 1;
    std::array<char *, 2> qtArgv{programName, nullptr};
    QApplication app(qtArgc, qtArgv.data());
    installAccessibility();

    auto *window = new frmScrollBars;
    // The main window's icon is the program's too.
    QApplication::setWindowIcon(window->windowIcon());
    window->Show();
    if (onShown)
        onShown(*window);
    const int status = QApplication::exec();

    // Windows unloaded on the way out are deleted here, not leaked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}
