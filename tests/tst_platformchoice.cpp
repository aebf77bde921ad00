// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

// The Qt platform the start-up asks for, from the environment alone: X11
// through Xwayland under GNOME on Wayland, unless the user chose a platform
// or a Wayland decoration; Qt's own choice everywhere else. The variables it
// is made from are read from the process's own environment.

#include "platformchoice.h"

#include <QTest>

#include <optional>

class PlatformChoiceTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void choosesFromTheEnvironment_data();
    void choosesFromTheEnvironment();
    void readsTheProcesssEnvironment_data();
    void readsTheProcesssEnvironment();

private:
    QMap<QByteArray, std::optional<QByteArray>> saved;
};

namespace {

// The variables the choice is made from, and one of the session's that it is not.
const QByteArrayList sessionVariables{"XDG_CURRENT_DESKTOP", "WAYLAND_DISPLAY",       "DISPLAY",
                                      "QT_QPA_PLATFORM",     "QT_WAYLAND_DECORATION", "XDG_SESSION_TYPE"};

// NAME=VALUE, each in turn.
Environment environmentOf(const QStringList &variables)
{
    Environment environment;
    for (const QString &variable : variables) {
        const qsizetype equals = variable.indexOf(QLatin1Char('='));
        environment[variable.left(equals).toStdString()] = variable.mid(equals + 1).toStdString();
    }
    return environment;
}

// Each variable as NAME=VALUE, by name.
QStringList namesAndValues(const Environment &environment)
{
    QStringList variables;
    for (const auto &[name, value] : environment)
        variables << QString::fromStdString(name) + QLatin1Char('=') + QString::fromStdString(value);
    return variables;
}

} // namespace

void PlatformChoiceTest::init()
{
    for (const QByteArray &name : sessionVariables) {
        saved[name] =
            qEnvironmentVariableIsSet(name.constData()) ? std::optional(qgetenv(name.constData())) : std::nullopt;
    }
}

void PlatformChoiceTest::cleanup()
{
    for (auto it = saved.cbegin(); it != saved.cend(); ++it) {
        if (it.value())
            qputenv(it.key().constData(), *it.value());
        else
            qunsetenv(it.key().constData());
    }
}

void PlatformChoiceTest::choosesFromTheEnvironment_data()
{
    // Each variable as NAME=VALUE; one not listed is not set.
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<QString>("platform");
    const QStringList gnomeOnWayland{"XDG_CURRENT_DESKTOP=GNOME", "WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0"};
    const QStringList bothDisplays{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0"};
    QTest::newRow("no desktop") << bothDisplays << "";
    QTest::newRow("GNOME") << gnomeOnWayland << "xcb;wayland";
    QTest::newRow("ubuntu:GNOME") << bothDisplays + QStringList{"XDG_CURRENT_DESKTOP=ubuntu:GNOME"} << "xcb;wayland";
    QTest::newRow("GNOME-Flashback:GNOME")
        << bothDisplays + QStringList{"XDG_CURRENT_DESKTOP=GNOME-Flashback:GNOME"} << "xcb;wayland";
    QTest::newRow("GNOME-Classic:GNOME") << bothDisplays + QStringList{"XDG_CURRENT_DESKTOP=GNOME-Classic:GNOME"}
                                         << "xcb;wayland";
    QTest::newRow("GNOME-Flashback alone") << bothDisplays + QStringList{"XDG_CURRENT_DESKTOP=GNOME-Flashback"} << "";
    QTest::newRow("KDE") << bothDisplays + QStringList{"XDG_CURRENT_DESKTOP=KDE"} << "";
    // Desktops that name GNOME after their own, with compositors of their own
    // whose title bars fit: Budgie on Wayland runs on labwc.
    QTest::newRow("Budgie:GNOME") << bothDisplays + QStringList{"XDG_CURRENT_DESKTOP=Budgie:GNOME"} << "";
    QTest::newRow("Pantheon") << bothDisplays + QStringList{"XDG_CURRENT_DESKTOP=Pantheon"} << "";
    QTest::newRow("Unity:Unity7:ubuntu") << bothDisplays + QStringList{"XDG_CURRENT_DESKTOP=Unity:Unity7:ubuntu"} << "";
    QTest::newRow("QT_QPA_PLATFORM set") << gnomeOnWayland + QStringList{"QT_QPA_PLATFORM=wayland"} << "";
    QTest::newRow("QT_QPA_PLATFORM set empty") << gnomeOnWayland + QStringList{"QT_QPA_PLATFORM="} << "xcb;wayland";
    QTest::newRow("QT_WAYLAND_DECORATION set") << gnomeOnWayland + QStringList{"QT_WAYLAND_DECORATION=adwaita"} << "";
    QTest::newRow("DISPLAY unset") << QStringList{"XDG_CURRENT_DESKTOP=GNOME", "WAYLAND_DISPLAY=wayland-0"} << "";
    QTest::newRow("WAYLAND_DISPLAY unset") << QStringList{"XDG_CURRENT_DESKTOP=GNOME", "DISPLAY=:0"} << "";
}

void PlatformChoiceTest::choosesFromTheEnvironment()
{
    QFETCH(QStringList, variables);
    QFETCH(QString, platform);
    QCOMPARE(QString::fromStdString(platformChoice(environmentOf(variables))), platform);
}

void PlatformChoiceTest::readsTheProcesssEnvironment_data()
{
    // What the process's environment holds, each as NAME=VALUE (one not
    // listed is unset), what the choice is then given, and the platform chosen.
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<QStringList>("read");
    QTest::addColumn<QString>("platform");
    const QStringList gnomeOnWayland{"XDG_CURRENT_DESKTOP=GNOME", "WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0"};
    QTest::newRow("nothing set") << QStringList{} << QStringList{} << "";
    QTest::newRow("GNOME on Wayland") << gnomeOnWayland << gnomeOnWayland << "xcb;wayland";
    QTest::newRow("XDG_CURRENT_DESKTOP alone")
        << QStringList{"XDG_CURRENT_DESKTOP=GNOME"} << QStringList{"XDG_CURRENT_DESKTOP=GNOME"} << "";
    QTest::newRow("WAYLAND_DISPLAY alone")
        << QStringList{"WAYLAND_DISPLAY=wayland-1"} << QStringList{"WAYLAND_DISPLAY=wayland-1"} << "";
    QTest::newRow("DISPLAY alone") << QStringList{"DISPLAY=:1"} << QStringList{"DISPLAY=:1"} << "";
    const QStringList userPlatform = gnomeOnWayland + QStringList{"QT_QPA_PLATFORM=wayland"};
    QTest::newRow("QT_QPA_PLATFORM under GNOME") << userPlatform << userPlatform << "";
    const QStringList userDecoration = gnomeOnWayland + QStringList{"QT_WAYLAND_DECORATION=bradient"};
    QTest::newRow("QT_WAYLAND_DECORATION under GNOME") << userDecoration << userDecoration << "";
    const QStringList emptyPlatform = gnomeOnWayland + QStringList{"QT_QPA_PLATFORM="};
    QTest::newRow("QT_QPA_PLATFORM set empty") << emptyPlatform << emptyPlatform << "xcb;wayland";
    QTest::newRow("a variable it does not read")
        << gnomeOnWayland + QStringList{"XDG_SESSION_TYPE=wayland"} << gnomeOnWayland << "xcb;wayland";
}

void PlatformChoiceTest::readsTheProcesssEnvironment()
{
    QFETCH(QStringList, variables);
    QFETCH(QStringList, read);
    QFETCH(QString, platform);
    for (const QByteArray &name : sessionVariables)
        qunsetenv(name.constData());
    for (const auto &[name, value] : environmentOf(variables))
        qputenv(name.c_str(), QByteArray::fromStdString(value));
    const Environment environment = platformEnvironment();
    read.sort();
    QCOMPARE(namesAndValues(environment), read);
    QCOMPARE(QString::fromStdString(platformChoice(environment)), platform);
}

QTEST_APPLESS_MAIN(PlatformChoiceTest)
#include "tst_platformchoice.moc"
