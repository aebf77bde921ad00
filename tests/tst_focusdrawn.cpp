// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "mainwindowfixture.h"

#include <QImage>

// Every control a keyboard user can reach shows that it has the focus: the
// control looks different focused than unfocused.
class FocusDrawnTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void focusIsDrawn_data();
    void focusIsDrawn();
    void focusedBarIsFramedInTheHighlightColour();

private:
    QImage looks(QWidget *widget) const { return widget->grab().toImage(); }
    MainWindowFixture main;
};

void FocusDrawnTest::init()
{
    main.create();
    QVERIFY(main.show());
}

void FocusDrawnTest::cleanup()
{
    main.destroy();
}

void FocusDrawnTest::focusIsDrawn_data()
{
    QTest::addColumn<QString>("control");
    for (const char *name : {"hsbRed", "hsbGreen", "hsbBlue", "cmdClose", "txtColor", "Text1", "Text2", "Text3",
                             "Command1", "Text4", "Text5", "Text6", "Text7", "Command2", "Command3"})
        QTest::newRow(name) << name;
}

void FocusDrawnTest::focusIsDrawn()
{
    QFETCH(QString, control);
    auto *widget = main.get<QWidget>(control.toLatin1().constData());
    if (widget->hasFocus())
        QTest::keyClick(widget, Qt::Key_Tab);
    const QImage unfocused = looks(widget);
    // Tab from the first control until it has the focus, as a keyboard user would.
    for (int presses = 0; !widget->hasFocus() && presses < 20; ++presses)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(widget->hasFocus());
    QVERIFY2(looks(widget) != unfocused, qPrintable(control + QStringLiteral(" looks the same with the focus")));
}

void FocusDrawnTest::focusedBarIsFramedInTheHighlightColour()
{
    ScrollBar *bar = main.bar("hsbGreen");
    QTest::keyClick(main.window, Qt::Key_G, Qt::AltModifier);
    QTRY_VERIFY(bar->hasFocus());
    const QImage image = looks(bar);
    const QColor highlight = bar->palette().color(QPalette::Highlight);
    for (const QPoint &edge :
         {QPoint(1, image.height() / 2), QPoint(image.width() / 2, 1), QPoint(image.width() - 2, image.height() / 2)})
        QCOMPARE(image.pixelColor(edge), highlight);
}

QTEST_MAIN(FocusDrawnTest)
#include "tst_focusdrawn.moc"
