// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

// The Qt platform the start-up asks for, from the environment alone: X11
// through Xwayland under GNOME on Wayland, unless the user chose a platform
// or a Wayland decoration; Qt's own choice everywhere else.

#include "platformchoice.h"

#include <QTest>

class PlatformChoiceTest : public QObject {
    Q_OBJECT

private slots:
    void choosesFromTheEnvironment_data();
    void choosesFromTheEnvironment();
};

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
    QTest::newRow("GNOME-Flashback alone") << bothDisplays + QStringList{"XDG_CURRENT_DESKTOP=GNOME-Flashback"} << "";
    QTest::newRow("KDE") << bothDisplays + QStringList{"XDG_CURRENT_DESKTOP=KDE"} << "";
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
    Environment environment;
    for (const QString &variable : variables) {
        const qsizetype equals = variable.indexOf(QLatin1Char('='));
        environment[variable.left(equals).toStdString()] = variable.mid(equals + 1).toStdString();
    }
    QCOMPARE(QString::fromStdString(platformChoice(environment)), platform);
}

QTEST_APPLESS_MAIN(PlatformChoiceTest)
#include "tst_platformchoice.moc"
