// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "eventloop.h"
#include "form1.h"
#include "mainwindowfixture.h"
#include "patience.h"

#include <QFile>
#include <QRegularExpression>
#include <QTimer>
#include <QWindow>

namespace {

// How many windows the compositor's protocol log (named by the check script)
// shows destroyed. weston 10 names an object xdg_toplevel@15, weston 14
// xdg_toplevel#15.
qsizetype toplevelsDestroyed(const QString &logPath)
{
    QFile log(logPath);
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    static const QRegularExpression destroy(QStringLiteral(R"(xdg_toplevel[@#]\d+\.destroy\(\))"));
    return QString::fromUtf8(log.readAll()).count(destroy);
}

} // namespace

// Both windows under a Wayland compositor, opened and closed by their own
// buttons; tests/e2e/test_wayland.py reads what the compositor was told.
class WaylandTest : public QObject {
    Q_OBJECT

private slots:
    void bothWindowsOpenAtTheirSizesAndCloseCleanly();
};

void WaylandTest::bothWindowsOpenAtTheirSizesAndCloseCleanly()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
    MainWindowFixture main;
    main.create();
    main.window->Show();
    QVERIFY(QTest::qWaitForWindowExposed(main.window, patienceMs));
    QCOMPARE(main.window->windowHandle()->size(), QSize(379, 407));

    QPointer<Form1> about = main.clickAbout();
    QVERIFY(about);
    QVERIFY(QTest::qWaitForWindowExposed(about, patienceMs));
    QCOMPARE(about->windowHandle()->size(), QSize(444, 258));

    QTimer::singleShot(0, this, [&] {
        QTest::mouseClick(about->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
        QTest::mouseClick(main.button("cmdClose"), Qt::LeftButton);
    });
    QCOMPARE(runEventLoop(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(main.window.isNull());
    QVERIFY(about.isNull());

    // Leaving now could take the last requests with us: the compositor drops
    // what it has not read from a client that hangs up.
    const QString log = qEnvironmentVariable("TINTSMITH_COMPOSITOR_LOG");
    if (!log.isEmpty())
        QTRY_VERIFY2_WITH_TIMEOUT(toplevelsDestroyed(log) >= 2, "the compositor never read both windows' destroy",
                                  patienceMs);
}

QTEST_MAIN(WaylandTest)
#include "tst_wayland.moc"
