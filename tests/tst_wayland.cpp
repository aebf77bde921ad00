// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "eventloop.h"
#include "form1.h"
#include "mainwindowfixture.h"

#include <QTimer>
#include <QWindow>

// Both windows under a Wayland compositor, opened and closed by their own
// buttons; tests/wayland-check.sh reads what the compositor was told.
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
    QVERIFY(QTest::qWaitForWindowExposed(main.window));
    QCOMPARE(main.window->windowHandle()->size(), QSize(379, 407));

    QPointer<Form1> about = main.clickAbout();
    QVERIFY(about);
    QVERIFY(QTest::qWaitForWindowExposed(about));
    QCOMPARE(about->windowHandle()->size(), QSize(444, 258));

    QTimer::singleShot(0, this, [&] {
        QTest::mouseClick(about->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
        QTest::mouseClick(main.button("cmdClose"), Qt::LeftButton);
    });
    QCOMPARE(runEventLoop(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(main.window.isNull());
    QVERIFY(about.isNull());
}

QTEST_MAIN(WaylandTest)
#include "tst_wayland.moc"
