// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "patience.h"
#include "startup.h"
#include "warnings.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <array>
#include <functional>

// The program's own start-up and end, run as main() runs them: what a user
// sees once it has started, and that it ends with its last window, whichever
// window that is, and only then.

namespace {

QPushButton *buttonOf(QWidget *window, const char *name)
{
    return window ? window->findChild<QPushButton *>(QLatin1String(name)) : nullptr;
}

QWidget *aboutWindow()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    const auto found = std::ranges::find_if(windows, [](const QWidget *window) {
        return window->objectName() == QLatin1String("Form1") && window->isVisible();
    });
    return found != windows.end() ? *found : nullptr;
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void startsAtBlackAndEndsWithTheLastWindow();

private:
    void atStart(QWidget &main);
    void aboutOpenedThenMainClosed(QWidget &main);
    void aboutClosedLast();

    QStringList steps; // what happened, in order
    QPointer<QWidget> mainWindow;
    QPointer<QWidget> about;
};

void StartupTest::startsAtBlackAndEndsWithTheLastWindow()
{
    auto programName = std::to_array("tintsmith");
    // Each step runs from the program's own event loop, once the one before
    // it is done; a step that fails ends the loop at once.
    const auto next = [](const std::function<void()> &step) {
        QTimer::singleShot(0, qApp, [step] {
            step();
            if (QTest::currentTestFailed())
                QCoreApplication::exit(1);
        });
    };
    const int status = runTintsmith(programName.data(), [&](QWidget &main) {
        // From here on, as in the other tests; before, Qt may warn of the
        // machine's set-up (XDG_RUNTIME_DIR), which is no fault of the program.
        failOnUnexpectedWarnings();
        mainWindow = &main;
        QObject::connect(qApp, &QGuiApplication::lastWindowClosed, qApp, [this] { steps << "last window closed"; });
        QTimer::singleShot(2 * patienceMs, qApp, [this] {
            steps << "still running after the last step";
            QCoreApplication::exit(2);
        });
        next([&] {
            atStart(main);
            next([&] {
                aboutOpenedThenMainClosed(main);
                next([&] { aboutClosedLast(); });
            });
        });
    });
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(status, 0);
    const QStringList expected{"main window shown", "About opened", "main window closed", "About's Close pressed",
                               "last window closed"};
    QCOMPARE(steps, expected);
    QVERIFY2(!mainWindow, "the main window was not deleted at the end");
    QVERIFY2(!about, "the About window was not deleted at the end");
}

void StartupTest::atStart(QWidget &main)
{
    QVERIFY(QTest::qWaitForWindowActive(&main, patienceMs));
    QCOMPARE(main.objectName(), QStringLiteral("frmScrollBars"));
    QCOMPARE(main.windowTitle(), QStringLiteral("Tintsmith!"));
    // Qt saw no command line but the program's name.
    QCOMPARE(QCoreApplication::arguments(), QStringList{QStringLiteral("tintsmith")});
    // The program's icon, which the desktop shows for it, is its main window's.
    QVERIFY(!QApplication::windowIcon().isNull());
    QCOMPARE(QApplication::windowIcon().pixmap(32).toImage(), main.windowIcon().pixmap(32).toImage());
    for (const char *bar : {"hsbRed", "hsbGreen", "hsbBlue"})
        QCOMPARE(main.findChild<QScrollBar *>(QLatin1String(bar))->value(), 0);
    for (const char *box : {"Text1", "Text2", "Text3"})
        QCOMPARE(main.findChild<QLineEdit *>(QLatin1String(box))->text(), QStringLiteral(" 0"));
    for (const char *box : {"Text4", "Text5", "Text6"})
        QCOMPARE(main.findChild<QLineEdit *>(QLatin1String(box))->text(), QStringLiteral("00"));
    QCOMPARE(QApplication::focusWidget(), main.findChild<QWidget *>(QStringLiteral("hsbRed")));
    steps << "main window shown";
}

void StartupTest::aboutOpenedThenMainClosed(QWidget &main)
{
    QTest::mouseClick(buttonOf(&main, "Command3"), Qt::LeftButton);
    QWidget *opened = aboutWindow();
    QVERIFY2(opened, "About did not open");
    about = opened;
    QVERIFY(QTest::qWaitForWindowExposed(opened, patienceMs));
    QCOMPARE(opened->windowTitle(), QStringLiteral("About!"));
    steps << "About opened";
    QTest::mouseClick(buttonOf(&main, "cmdClose"), Qt::LeftButton);
    QVERIFY(!mainWindow || !mainWindow->isVisible());
    QVERIFY2(about && about->isVisible(), "the About window went with the main window");
    steps << "main window closed";
}

void StartupTest::aboutClosedLast()
{
    QVERIFY2(about, "the About window went with the main window");
    steps << "About's Close pressed";
    QTest::mouseClick(buttonOf(about, "Command1"), Qt::LeftButton);
}

QTEST_APPLESS_MAIN(StartupTest)
#include "tst_startup.moc"
