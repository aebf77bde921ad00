// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "channelrules.h"
#include "commondialog.h"
#include "mainwindowfixture.h"
#include "modaldriver.h"
#include "paletteswatch.h"
#include "scrollbardriver.h"

#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QSet>
#include <QSignalSpy>

#include <array>
#include <utility>

namespace {

// Works the colour dialog with simulated mouse and keyboard input and checks what reaches the
// bars, boxes and swatch of the main window. The dialog is modal, so a test hands its in-dialog
// steps to modaldriver::whenModalOpens() before it triggers the opening, and afterwards reads the
// returned flag to prove that they ran. Tests of the main window's own dialog mostly go through
// usePalette(), while tests of the flags and of the result open a CommonDialog of their own. The
// steps must close the dialog themselves, because usePalette() ends by checking that no modal
// widget is left.
PaletteSwatch *swatchFor(QDialog *dialog, const char *code)
{
    // Null when no swatch has this name. The code is six upper-case hex digits, red first:
    // 255,128,128 is FF8080.
    return dialog->findChild<PaletteSwatch *>(QStringLiteral("swatch ") + QLatin1String(code));
}

QPushButton *dialogButton(QDialog *dialog, QDialogButtonBox::StandardButton which)
{
    return dialog->findChild<QDialogButtonBox *>()->button(which);
}

// Finds the button by a part of its visible text, so a label without "Custom" makes this return
// null.
QPushButton *customColoursButton(QDialog *dialog)
{
    const QList<QPushButton *> buttons = dialog->findChildren<QPushButton *>();
    const auto found = std::ranges::find_if(
        buttons, [](const QPushButton *button) { return button->text().contains(QStringLiteral("Custom")); });
    return found != buttons.end() ? *found : nullptr;
}

// A user's choice in the dialog: click the swatch, then OK.
void clickSwatchThenOk(QDialog *dialog, const char *code)
{
    // The click only selects; the dialog stays open until OK, which is why the cancel tests can
    // click a swatch and still back out.
    QTest::mouseClick(swatchFor(dialog, code), Qt::LeftButton);
    QTest::mouseClick(dialogButton(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
}

} // namespace

// Qt Test runs init() before and cleanup() after each test function and each data row, so no test
// starts with bars moved or a colour chosen by an earlier one.
class PaletteTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dialogOffersThePaletteInItsGrid();
    void everySwatchIsNamedByItsColour();
    void choosingMovesRedThenGreenThenBlue();
    void choosingTheCurrentMixDeliversNoChange();
    void choosingBlackFromTheStartChangesNothingVisible();
    void doubleClickSelectsAndConfirms();
    void dialogStartsAtTheLastChosenColour();
    void colourOutsideThePalettePaintsTheSwatchOnly();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void keyboardOnlyChoosing();
    void tabReachesTheButtons();
    void customColourButtonFollowsTheFlag();
    void fullEditorColourCountsAsTheChoice();
    void colorIsUnchangedByACancel();

private:
    // Presses "Color Palette" with the mouse and lets the action work the dialog.
    void usePalette(std::function<void(QDialog *)> action);
    MainWindowFixture main;
};

void PaletteTest::init()
{
    main.create();
    // When this fails, Qt Test skips the test function, so no test works on a window that did not
    // appear.
    QVERIFY(main.show());
}

void PaletteTest::cleanup()
{
    main.destroy();
}

void PaletteTest::usePalette(std::function<void(QDialog *)> action)
{
    // The watch must be set before the click: the click returns only after the dialog has closed
    // again, too late to act inside it.
    const auto ran = modaldriver::whenModalOpens(std::move(action));
    QTest::mouseClick(main.button("Command2"), Qt::LeftButton);
    QVERIFY(*ran);
    // Fails when the action ran but left the dialog open.
    QVERIFY(!QApplication::activeModalWidget());
}

void PaletteTest::dialogOffersThePaletteInItsGrid()
{
    // A failed check in here returns from the lambda only, not from the test function around it.
    usePalette([](QDialog *dialog) {
        // From here on a list index stands for the palette row minus one, which relies on the
        // swatches being children in palette order.
        const QList<PaletteSwatch *> swatches = dialog->findChildren<PaletteSwatch *>();
        QCOMPARE(swatches.size(), 62);
        // Each swatch offers the colour it is named by, each a different one;
        // the corners of the grid show where the palette starts and ends.
        QSet<ColourValueType> offered;
        for (const PaletteSwatch *swatch : swatches) {
            const auto [red, green, blue] = channelsOf(swatch->colour());
            QCOMPARE(swatch->objectName(), QStringLiteral("swatch ") + htmlCode(red, green, blue));
            offered << swatch->colour();
        }
        // The set drops duplicates, so 62 entries from 62 swatches means that no two share a
        // colour.
        QCOMPARE(offered.size(), 62);
        // Indexes count from 0: black, row 6, is at 5; white, at 46, is the last swatch above the
        // grey ramp, which runs from 47 to 61.
        const std::array<std::pair<int, ColourValueType>, 5> corners{{{0, colourOf(255, 128, 128)},
                                                                      {5, colourOf(0, 0, 0)},
                                                                      {46, colourOf(255, 255, 255)},
                                                                      {47, colourOf(239, 239, 239)},
                                                                      {61, colourOf(15, 15, 15)}}};
        for (const auto &[index, colour] : corners)
            QCOMPARE(swatches[index]->colour(), colour);

        // Rows 1-47 column by column, six to a column but five in the seventh.
        const auto at = [&](int index) { return swatches[index]->mapTo(dialog, QPoint(0, 0)); };
        // Eight columns; the ninth entry only marks where the last one ends. The seventh runs from
        // 36 to 40, which is five swatches, the eighth from 41 to 46.
        const std::array columnStarts{0, 6, 12, 18, 24, 30, 36, 41, 47};
        for (std::size_t column = 0; column < 8; ++column) {
            const int start = columnStarts[column];
            if (column > 0)
                QVERIFY(at(start).x() > at(columnStarts[column - 1]).x());
            for (int index = start; index < columnStarts[column + 1]; ++index) {
                QCOMPARE(at(index).x(), at(start).x());
                QCOMPARE(at(index).y(), at(index - start).y()); // row r lines up with row r of column 1
            }
        }
        // The grey ramp in one row beneath.
        const int greyY = at(47).y();
        // Index 5 is the bottom of the first column, so the ramp lies below the full height of the
        // grid.
        QVERIFY(greyY > at(5).y());
        for (int i = 48; i < 62; ++i) {
            QCOMPARE(swatches[i]->mapTo(dialog, QPoint(0, 0)).y(), greyY);
            QVERIFY(swatches[i]->x() > swatches[i - 1]->x());
        }

        // Nothing has been chosen yet, so the dialog starts at colour 0, which is black.
        QVERIFY(swatchFor(dialog, "000000")->isChecked());
        // Window modality blocks the dialog's parent window but leaves other top-level windows,
        // such as About, usable.
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
}

void PaletteTest::everySwatchIsNamedByItsColour()
{
    usePalette([](QDialog *dialog) {
        // 0080C0 splits into 00, 80 and C0, that is red 0, green 128 and blue 192.
        const PaletteSwatch *swatch = swatchFor(dialog, "0080C0");
        QVERIFY(swatch);
        QCOMPARE(swatch->accessibleName(), QStringLiteral("0080C0"));
        QCOMPARE(swatch->accessibleDescription(), QStringLiteral("red 0, green 128, blue 192"));
        QCOMPARE(swatch->toolTip(), QStringLiteral("0080C0: red 0, green 128, blue 192"));
        for (const PaletteSwatch *each : dialog->findChildren<PaletteSwatch *>()) {
            const auto [red, green, blue] = channelsOf(each->colour());
            const QString expected = QStringLiteral("red %1, green %2, blue %3").arg(red).arg(green).arg(blue);
            QVERIFY2(each->accessibleDescription() == expected, qPrintable(each->accessibleDescription()));
        }
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
}

// A choice must arrive as three separate changes in a fixed order. From black to FF8080 the mix
// passes through 255,0,0 and 255,128,0 before it ends at 255 + 256 * 128 + 65536 * 128 = 8421631.
void PaletteTest::choosingMovesRedThenGreenThenBlue()
{
    QList<Seen> seen;
    main.record(this, seen, &ScrollBar::Change);

    usePalette([](QDialog *dialog) { clickSwatchThenOk(dialog, "FF8080"); });

    // The texts are the decimal boxes for blue, green and red, then the hex boxes for red, green
    // and blue, as they stood at the moment of that change.
    const QList<Seen> expected{
        {"hsbRed", colourOf(255, 0, 0), {" 0", " 0", " 255", "FF", "00", "00"}},
        {"hsbGreen", colourOf(255, 128, 0), {" 0", " 128", " 255", "FF", "80", "00"}},
        {"hsbBlue", 8421631, {" 128", " 128", " 255", "FF", "80", "80"}},
    };
    QVERIFY2(seen == expected, qPrintable(describe(seen)));
    QCOMPARE(main.swatch(), 8421631);
}

void PaletteTest::choosingTheCurrentMixDeliversNoChange()
{
    // The bars move before record() is called, so these two changes do not end up in seen.
    main.bar("hsbRed")->setValue(255);
    main.bar("hsbBlue")->setValue(255);
    QList<Seen> seen;
    main.record(this, seen, &ScrollBar::Change);

    usePalette([](QDialog *dialog) { clickSwatchThenOk(dialog, "FF00FF"); });

    // All three bars already stand at FF00FF, and a bar set to the value it has must not report a
    // change.
    QVERIFY(seen.isEmpty());
    QCOMPARE(main.swatch(), colourOf(255, 0, 255));
}

void PaletteTest::choosingBlackFromTheStartChangesNothingVisible()
{
    // The visible state takes in the text boxes and the code as well as the bars, so this also
    // catches a box rewritten without a bar moving.
    const QStringList before = main.visibleState();
    QList<Seen> seen;
    main.record(this, seen, &ScrollBar::Change);

    usePalette([](QDialog *dialog) { clickSwatchThenOk(dialog, "000000"); });

    QVERIFY(seen.isEmpty());
    QCOMPARE(main.visibleState(), before);
}

void PaletteTest::doubleClickSelectsAndConfirms()
{
    // No click on OK follows: usePalette() fails unless the double click itself closes the dialog.
    // 5F is 95.
    usePalette([](QDialog *dialog) { QTest::mouseDClick(swatchFor(dialog, "5F5F5F"), Qt::LeftButton); });
    QCOMPARE(main.mix(), colourOf(95, 95, 95));
    QCOMPARE(main.text("Text4"), QStringLiteral("5F"));
}

void PaletteTest::dialogStartsAtTheLastChosenColour()
{
    usePalette([](QDialog *dialog) { clickSwatchThenOk(dialog, "008080"); });
    // The mix is now 1,128,128 while the last choice is still 0,128,128, so the checks below tell
    // a dialog that starts from the choice from one that starts from the bars.
    scrollbardriver::click(main.bar("hsbRed"), QStyle::SC_ScrollBarAddLine);
    usePalette([](QDialog *dialog) {
        QVERIFY(swatchFor(dialog, "008080")->isChecked());
        QVERIFY(swatchFor(dialog, "008080")->hasFocus());
        QVERIFY(!swatchFor(dialog, "000000")->isChecked());
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
}

void PaletteTest::colourOutsideThePalettePaintsTheSwatchOnly()
{
    main.bar("hsbRed")->setValue(255);
    // The code box now shows the code of 255,0,0 and keeps it when green moves, so a call to
    // UpDate() that refreshed the code would show up in the comparison below.
    QTest::mouseClick(main.button("Command1"), Qt::LeftButton);
    main.bar("hsbGreen")->setValue(16);
    QStringList before = main.visibleState();
    QList<Seen> seen;
    main.record(this, seen, &ScrollBar::Change);

    main.box("txtColor")->setBackColor(colourOf(1, 2, 3));
    main.window->UpDate();

    QVERIFY(seen.isEmpty());
    QCOMPARE(main.swatch(), colourOf(1, 2, 3));
    // Entry 0 of the visible state is the swatch, the one entry allowed to differ.
    before[0] = QString::number(colourOf(1, 2, 3));
    QCOMPARE(main.visibleState(), before);
    QTest::mouseClick(main.button("Command1"), Qt::LeftButton);
    // The code comes from the bars, still at 255,16,0, and not from the painted 1,2,3.
    QCOMPARE(main.text("Text7"), QStringLiteral("FF1000"));

    // The next bar movement paints the swatch from the mix again: blue goes from 0 to 1.
    scrollbardriver::click(main.bar("hsbBlue"), QStyle::SC_ScrollBarAddLine);
    QCOMPARE(main.swatch(), colourOf(255, 16, 1));
}

// The first column decides whether a colour was confirmed before, the second how the dialog is
// left. Any text but "button" and "escape" closes the dialog's window.
void PaletteTest::cancelChangesNothing_data()
{
    QTest::addColumn<bool>("earlierOk");
    QTest::addColumn<QString>("how");
    QTest::newRow("before any OK, Cancel button") << false << "button";
    QTest::newRow("before any OK, Escape") << false << "escape";
    QTest::newRow("after an OK, Cancel button") << true << "button";
    QTest::newRow("after an OK, Escape") << true << "escape";
    QTest::newRow("after an OK, title-bar close") << true << "close";
}

void PaletteTest::cancelChangesNothing()
{
    QFETCH(bool, earlierOk);
    QFETCH(QString, how);
    if (earlierOk)
        usePalette([](QDialog *dialog) { clickSwatchThenOk(dialog, "800080"); });
    // A mix made with the bars since, and its code shown.
    scrollbardriver::click(main.bar("hsbGreen"), QStyle::SC_ScrollBarAddPage);
    scrollbardriver::click(main.bar("hsbRed"), QStyle::SC_ScrollBarAddLine);
    QTest::mouseClick(main.button("Command1"), Qt::LeftButton);
    // The bars stand at 129,10,128 after an earlier OK and at 1,10,0 without one, so neither a
    // reset to the last choice nor the clicked FFFF00 could pass unseen.
    const QStringList before = main.visibleState();
    QList<Seen> seen;
    main.record(this, seen, &ScrollBar::Change);

    usePalette([how](QDialog *dialog) {
        // Selecting a colour first gives the cancel something to discard.
        QTest::mouseClick(swatchFor(dialog, "FFFF00"), Qt::LeftButton);
        if (how == QStringLiteral("button"))
            QTest::mouseClick(dialogButton(dialog, QDialogButtonBox::Cancel), Qt::LeftButton);
        else if (how == QStringLiteral("escape"))
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            dialog->windowHandle()->close();
    });

    QVERIFY(seen.isEmpty());
    QCOMPARE(main.visibleState(), before);
}

// Does not use usePalette(), because the access key presses the button with a delay: the dialog
// may open after keyClick() has returned, so the results are waited for.
void PaletteTest::keyboardOnlyChoosing()
{
    const auto ran = modaldriver::whenModalOpens([](QDialog *dialog) {
        // From black (column 1, row 6): up five rows to 255,128,128, then right.
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        // The arrows move the selection along with the focus, so the swatch is checked without
        // Space or a click.
        QVERIFY(swatchFor(dialog, "FF8080")->isChecked());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QVERIFY(swatchFor(dialog, "FFFF80")->isChecked());
        // Down and up again returns to FFFF80, and Return confirms it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    QTest::keyClick(main.window, Qt::Key_P, Qt::AltModifier);
    QTRY_VERIFY(*ran);
    QTRY_COMPARE(main.mix(), colourOf(255, 255, 128));
    QCOMPARE(main.text("Text6"), QStringLiteral("80"));
}

void PaletteTest::tabReachesTheButtons()
{
    usePalette([](QDialog *dialog) {
        QCOMPARE(QApplication::focusWidget(), swatchFor(dialog, "000000"));
        QTest::keyClick(QApplication::focusWidget(),
                        Qt::Key_Down); // into the grey row, at its first swatch, under black
        QVERIFY(swatchFor(dialog, "EFEFEF")->hasFocus());
        // One Tab leaves the grid altogether, from its first grey straight to OK, instead of
        // stepping through the rest of the ramp.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialogButton(dialog, QDialogButtonBox::Ok));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialogButton(dialog, QDialogButtonBox::Cancel));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    });
    // The arrow key had selected EFEFEF, but Space pressed Cancel, so the mix is still black.
    QCOMPARE(main.mix(), 0);
}

void PaletteTest::customColourButtonFollowsTheFlag()
{
    usePalette([](QDialog *dialog) {
        QVERIFY(customColoursButton(dialog));
        QVERIFY(!customColoursButton(dialog)->isEnabled());
        QTest::keyClick(dialog, Qt::Key_Escape);
    });

    // A local object, gone before cleanup() destroys the window it was given.
    CommonDialog chooser(main.window);
    chooser.setFlags(0);
    const auto ran = modaldriver::whenModalOpens([](QDialog *dialog) {
        QVERIFY(customColoursButton(dialog)->isEnabled());
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    chooser.setAction(CommonDialog::showColor);
    QVERIFY(*ran);
}

// A colour accepted in the full editor closes the chooser as if OK had been pressed, even a colour
// that is not in the palette. Two modal dialogs are nested here, so the watch for the editor is
// set inside the steps for the chooser, before the click that opens it.
void PaletteTest::fullEditorColourCountsAsTheChoice()
{
    CommonDialog chooser(main.window);
    chooser.setFlags(0);
    const auto ran = modaldriver::whenModalOpens([](QDialog *dialog) {
        const auto editorRan = modaldriver::whenModalOpens([](QDialog *editor) {
            // The watch fires for whatever modal dialog opens, so the type is checked before the
            // cast is used.
            QVERIFY(qobject_cast<QColorDialog *>(editor));
            qobject_cast<QColorDialog *>(editor)->setCurrentColor(QColor(1, 2, 3));
            QTest::mouseClick(editor->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        QTest::mouseClick(customColoursButton(dialog), Qt::LeftButton);
        QVERIFY(*editorRan);
    });
    chooser.setAction(CommonDialog::showColor);
    QVERIFY(*ran);
    QVERIFY(chooser.closedWithOk());
    QCOMPARE(chooser.Color(), colourOf(1, 2, 3));
}

void PaletteTest::colorIsUnchangedByACancel()
{
    CommonDialog chooser(main.window);
    QCOMPARE(chooser.Color(), 0);
    chooser.setFlags(CommonDialog::preventFullOpen);
    auto ran = modaldriver::whenModalOpens([](QDialog *dialog) { clickSwatchThenOk(dialog, "C0C0C0"); });
    chooser.setAction(CommonDialog::showColor);
    QVERIFY(*ran && chooser.closedWithOk());
    // 192 + 256 * 192 + 65536 * 192, the value of C0C0C0.
    QCOMPARE(chooser.Color(), 12632256);

    // The same chooser is opened again, so closedWithOk() must go back to false while Color()
    // keeps C0C0C0.
    ran = modaldriver::whenModalOpens([](QDialog *dialog) {
        QTest::mouseClick(swatchFor(dialog, "FF0000"), Qt::LeftButton);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    chooser.setAction(CommonDialog::showColor);
    QVERIFY(*ran && !chooser.closedWithOk());
    QCOMPARE(chooser.Color(), 12632256);

    // Not the colour dialog: nothing opens. A dialog the write opened would
    // either run inside it, where the watch closes it, or still be up after.
    ran = modaldriver::closeAnyModalOpening();
    chooser.setAction(1);
    QVERIFY(!*ran);
    QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(PaletteTest)
#include "tst_palette.moc"
