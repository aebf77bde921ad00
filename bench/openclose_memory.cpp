// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "mainwindowfixture.h"
#include "openclose.h"

#include <QFile>

#include <algorithm>
#include <cstdio>

// Opens and closes the About window and the colour dialog 10,000 times and
// prints how much the resident memory grew. Run by hand or by CI; it judges
// nothing itself.

namespace {

long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = status.readAll().split('\n');
    const auto resident = std::ranges::find_if(lines, [](const QByteArray &line) { return line.startsWith("VmRSS:"); });
    return resident == lines.end() ? -1 : resident->mid(6).trimmed().split(' ').first().toLong();
}

} // namespace

int main(int argc, char *argv[])
{
    // The offscreen platform warns on every raise; the figures are what counts here.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 10000;
    MainWindowFixture main;
    main.create();
    if (!main.show())
        return 1;
    // The first rounds load fonts, styles and the dialog's code once.
    for (int round = 0; round < 100; ++round)
        openAndCloseAboutAndChooser(main);
    const long before = residentKiB();
    for (int round = 0; round < rounds; ++round) {
        if (!openAndCloseAboutAndChooser(main))
            return 1;
    }
    const long after = residentKiB();
    std::printf("open/close memory: %d rounds of About + colour dialog, VmRSS %ld KiB -> %ld KiB, growth %ld KiB\n",
                rounds, before, after, after - before);
    main.destroy();
    return 0;
}
