// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "startup.h"

#include "frmscrollbars.h"

#include <QApplication>

#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The launcher entry's name in resources/, without ".desktop": the desktops
// find the program's name and icon through it.
constexpr auto desktopEntry = "org.example.Tintsmith";

bool isSet(const char *variable)
{
    const char *value = std::getenv(variable);
    return value && *value;
}

// GNOME on Wayland draws no title bars for Wayland windows, and the bar Qt
// draws instead does not fit GNOME: Qt 6.4's always has minimize, maximize
// and close, and its maximize moves a fixed window. Through Xwayland mutter
// draws its own bar with the buttons each window asks for. A platform or
// decoration the user chose stays the user's.
bool runThroughXwayland()
{
    const char *desktop = std::getenv("XDG_CURRENT_DESKTOP");
    return desktop && std::string_view(desktop).find("GNOME") != std::string_view::npos && isSet("WAYLAND_DISPLAY") &&
           isSet("DISPLAY") && !isSet("QT_QPA_PLATFORM") && !isSet("QT_WAYLAND_DECORATION");
}

} // namespace

int runTintsmith(char *programName, const std::function<void(QWidget &)> &onShown)
{
    // Tintsmith takes no command line: Qt sees the program's name alone (and
    // the platform chosen for GNOME), so its own options (-reverse, -style,
    // -qwindowtitle...) change nothing. Wayland stays the fallback should
    // Xwayland not answer.
    std::array<char *, 4> qtArgv{programName, nullptr, nullptr, nullptr};
    int qtArgc = 1;
    std::string platformOption = "-platform";
    std::string platforms = "xcb;wayland";
    if (runThroughXwayland()) {
        qtArgv[qtArgc++] = platformOption.data();
        qtArgv[qtArgc++] = platforms.data();
    }
    QGuiApplication::setDesktopFileName(QString::fromLatin1(desktopEntry));
    QApplication app(qtArgc, qtArgv.data());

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
