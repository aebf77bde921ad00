// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "mainwindowfixture.h"
#include "openclose.h"

// Opening and closing the About window and the colour dialog a thousand times
// leaves no window or widget behind. Run under LeakSanitizer, the same run
// shows that nothing else of the program's is left either.
class OpenCloseTest : public QObject {
    Q_OBJECT

private slots:
    void nothingIsLeftBehind();
};

void OpenCloseTest::nothingIsLeftBehind()
{
    MainWindowFixture main;
    main.create();
    QVERIFY(main.show());
    QVERIFY(openAndCloseAboutAndChooser(main));
    const qsizetype windowsAfterOne = QApplication::topLevelWidgets().size();
    const qsizetype widgetsAfterOne = QApplication::allWidgets().size();

    for (int round = 0; round < 1000; ++round)
        QVERIFY(openAndCloseAboutAndChooser(main));

    QCOMPARE(QApplication::topLevelWidgets().size(), windowsAfterOne);
    QCOMPARE(QApplication::allWidgets().size(), widgetsAfterOne);
    main.destroy();
}

QTEST_MAIN(OpenCloseTest)
#include "tst_openclose.moc"
