// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "startup.h"

#include "accessibility.h"
#include "frmscrollbars.h"
#include "platformchoice.h"

#include <QApplication>

#include <array>
#include <string>

namespace {

// The launcher entry's name in resources/, without ".desktop": the desktops
// find the program's name and icon through it.
constexpr auto desktopEntry = "org.example.Tintsmith";

} // namespace

int runTintsmith(char *programName, const std::function<void(QWidget &)> &onShown)
{
    const std::string platform = platformChoice(platformEnvironment());
    if (!platform.empty())
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(platform));
    // Tintsmith takes no command line: Qt sees the program's name alone, so
    // its own options (-reverse, -style, -qwindowtitle...) change nothing.
    std::array<char *, 2> qtArgv{programName, nullptr};
    int qtArgc = 1;
    QGuiApplication::setDesktopFileName(QString::fromLatin1(desktopEntry));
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
