// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

// What assistive technology finds when it asks Qt about the windows and their
// controls: names, roles, states, values, texts and actions, as the
// interfaces that QAccessible::queryAccessibleInterface gives. It needs no
// screen reader and no AT-SPI bus; what Qt sends on its own (value changes,
// announcements) is tst_accessibilityevents', and what the bridge and Orca
// make of it all the e2e scripts'.

#include "form1.h"
#include "frame.h"
#include "mainwindowfixture.h"
#include "modaldriver.h"
#include "paletteswatch.h"

#include <QAccessible>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QWindow>

namespace {

QAccessibleInterface *accessible(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

PaletteSwatch *swatchFor(QDialog *dialog, const char *code)
{
    return dialog->findChild<PaletteSwatch *>(QStringLiteral("swatch ") + QLatin1String(code));
}

// One key as the keyboard gives it: the key, the modifiers held, the text it types.
struct Stroke {
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString text;
};
using Strokes = QList<Stroke>;

Strokes repeated(const Stroke &stroke, int times)
{
    Strokes strokes;
    strokes.fill(stroke, times);
    return strokes;
}

// Keys a user typed ahead, all waiting in the queue before the first is
// handled, as when the program is busy for a moment. Each goes to the window,
// which hands it to whatever control has the focus when its turn comes.
void typeAhead(QWidget *window, const Strokes &strokes)
{
    QWindow *handle = window->windowHandle();
    for (const Stroke &stroke : strokes) {
        QCoreApplication::postEvent(handle, new QKeyEvent(QEvent::KeyPress, stroke.key, stroke.modifiers, stroke.text));
        QCoreApplication::postEvent(handle,
                                    new QKeyEvent(QEvent::KeyRelease, stroke.key, stroke.modifiers, stroke.text));
    }
    QCoreApplication::sendPostedEvents();
}

const Stroke tab{Qt::Key_Tab, Qt::NoModifier, {}};
const Stroke backtab{Qt::Key_Backtab, Qt::ShiftModifier, {}};
const Stroke ctrlC{Qt::Key_C, Qt::ControlModifier, {}};

} // namespace

Q_DECLARE_METATYPE(Strokes)

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controlsAreNamedByWhatTheyHold_data();
    void controlsAreNamedByWhatTheyHold();
    void boxesKeepTheirTextsAsValues();
    void readOnlyIsReadEachTime();
    void everyBoxGivesItsTextAsOneRun_data();
    void everyBoxGivesItsTextAsOneRun();
    void aBoxNamedBeforeItIsMadeReadOnlyIsStillABox();
    void characterRectanglesAreWhereTheBoxDrawsThem_data();
    void characterRectanglesAreWhereTheBoxDrawsThem();
    void barsSpeakTheirValues();
    void swatchDescribesItsColourByItsCode();
    void tabSelectsTheWholeText();
    void copyTypedAheadTakesTheBoxTabReached_data();
    void copyTypedAheadTakesTheBoxTabReached();
    void typingAheadAfterTabReplacesTheText();
    void chooserSwatchesNameTheirColour();
    void chooserSwatchesAreOneChoiceAmongMany();
    void aSwatchsActionChoosesIt();
    void aboutCloseButtonKeepsItsCaption();
    void everyFocusableControlIsReachableByTab();
    void windowsAreSpokenAsWhatTheyAre();
    void framesAreGroupsNamedByTheirCaption();

private:
    MainWindowFixture main;
};

void AccessibilityTest::init()
{
    main.create();
    QVERIFY(main.show());
}

void AccessibilityTest::cleanup()
{
    main.destroy();
}

void AccessibilityTest::controlsAreNamedByWhatTheyHold_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    const int bar = QAccessible::ScrollBar;
    const int box = QAccessible::EditableText;
    const int button = QAccessible::Button;
    QTest::newRow("hsbRed") << "hsbRed"
                            << "Red" << bar;
    QTest::newRow("hsbGreen") << "hsbGreen"
                              << "Green" << bar;
    QTest::newRow("hsbBlue") << "hsbBlue"
                             << "Blue" << bar;
    QTest::newRow("txtColor") << "txtColor"
                              << "Mixed colour" << box;
    QTest::newRow("Text1") << "Text1"
                           << "Blue decimal value" << box;
    QTest::newRow("Text2") << "Text2"
                           << "Green decimal value" << box;
    QTest::newRow("Text3") << "Text3"
                           << "Red decimal value" << box;
    QTest::newRow("Text4") << "Text4"
                           << "Red hex pair" << box;
    QTest::newRow("Text5") << "Text5"
                           << "Green hex pair" << box;
    QTest::newRow("Text6") << "Text6"
                           << "Blue hex pair" << box;
    QTest::newRow("Text7") << "Text7"
                           << "HTML code" << box;
    QTest::newRow("cmdClose") << "cmdClose"
                              << "Close" << button;
    QTest::newRow("Command1") << "Command1"
                              << "SHOW ME CODE" << button;
    QTest::newRow("Command2") << "Command2"
                              << "Color Palette" << button;
    QTest::newRow("Command3") << "Command3"
                              << "About" << button;
}

void AccessibilityTest::controlsAreNamedByWhatTheyHold()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(int, role);
    QAccessibleInterface *face = accessible(main.get<QWidget>(control.toLatin1().constData()));
    QVERIFY(face);
    QCOMPARE(face->text(QAccessible::Name), name);
    QCOMPARE(int(face->role()), role);
    QVERIFY(face->state().focusable);
}

void AccessibilityTest::boxesKeepTheirTextsAsValues()
{
    QTest::mouseClick(main.button("Command1"), Qt::LeftButton);
    QCOMPARE(accessible(main.box("Text3"))->text(QAccessible::Value), QStringLiteral(" 0"));
    QCOMPARE(accessible(main.box("Text6"))->text(QAccessible::Value), QStringLiteral("00"));
    QCOMPARE(accessible(main.box("Text7"))->text(QAccessible::Value), QStringLiteral("000000"));
    QVERIFY(accessible(main.box("Text7"))->state().readOnly);
    QVERIFY(!accessible(main.box("txtColor"))->state().readOnly);
    QVERIFY(accessible(main.box("txtColor"))->state().editable);
    QVERIFY(accessible(main.box("txtColor"))->editableTextInterface());
    QVERIFY(!accessible(main.box("Text7"))->editableTextInterface());
}

void AccessibilityTest::readOnlyIsReadEachTime()
{
    TextBox *box = main.box("txtColor");
    QAccessibleInterface *face = accessible(box);
    QVERIFY(!face->state().readOnly);
    box->setReadOnly(true);
    QVERIFY(face->state().readOnly);
    QVERIFY(!face->editableTextInterface());
    box->setReadOnly(false);
    QVERIFY(!face->state().readOnly);
}

void AccessibilityTest::everyBoxGivesItsTextAsOneRun_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::newRow("Text3") << "Text3"
                           << " 0";
    QTest::newRow("Text6") << "Text6"
                           << "00";
    QTest::newRow("Text7") << "Text7"
                           << "000000";
    QTest::newRow("txtColor, editable") << "txtColor"
                                        << "my colour";
}

void AccessibilityTest::everyBoxGivesItsTextAsOneRun()
{
    QFETCH(QString, control);
    QFETCH(QString, text);
    TextBox *box = main.box(control.toLatin1().constData());
    QTest::mouseClick(main.button("Command1"), Qt::LeftButton);
    if (!box->isReadOnly())
        box->setText(text);
    QAccessibleTextInterface *face = accessible(box)->textInterface();
    QVERIFY(face);
    const int length = static_cast<int>(text.size());
    QCOMPARE(face->characterCount(), length);
    QCOMPARE(face->text(0, length), text);
    // Orca reads a line run by run: a run that ends where it starts (Qt's own)
    // leaves the line's last character unread.
    for (int offset = 0; offset < length; ++offset) {
        int start = -1;
        int end = -1;
        face->attributes(offset, &start, &end);
        QCOMPARE(start, 0);
        QCOMPARE(end, length);
    }
    int start = -1;
    int end = -1;
    QCOMPARE(face->textAtOffset(0, QAccessible::LineBoundary, &start, &end), text);
}

void AccessibilityTest::aBoxNamedBeforeItIsMadeReadOnlyIsStillABox()
{
    // Whichever accessibility call comes first, a text box gets the same interface.
    auto *box = new TextBox(main.window);
    box->setAccessibleDescription(QStringLiteral("asked first"));
    box->setText(QStringLiteral("00"));
    box->setReadOnly(true);
    QAccessibleInterface *face = accessible(box);
    QVERIFY(face->state().readOnly);
    int start = -1;
    int end = -1;
    face->textInterface()->attributes(1, &start, &end);
    QCOMPARE(end, 2);
}

void AccessibilityTest::characterRectanglesAreWhereTheBoxDrawsThem_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("caretAtStart");
    QTest::newRow("Text3") << "Text3"
                           << " 255" << false;
    // Far wider than the box: shown scrolled to its end, where the caret is.
    const QString wide = QStringLiteral("0123456789").repeated(12);
    QTest::newRow("txtColor, scrolled to its end") << "txtColor" << wide << false;
    QTest::newRow("txtColor, back at its start") << "txtColor" << wide << true;
}

void AccessibilityTest::characterRectanglesAreWhereTheBoxDrawsThem()
{
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(bool, caretAtStart);
    TextBox *box = main.box(control.toLatin1().constData());
    if (box->isReadOnly())
        main.bar("hsbRed")->setValue(255);
    else
        box->setText(text);
    if (caretAtStart) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
    }
    // Drawn, as on the screen before anyone asks: QLineEdit scrolls its text as it paints.
    box->repaint();
    QCOMPARE(box->text(), text);
    QAccessibleTextInterface *face = accessible(box)->textInterface();
    const QFontMetrics metrics(box->font());
    const QRect onScreen(box->mapToGlobal(QPoint(0, 0)), box->size());
    const QRect textArea(box->mapToGlobal(box->textArea().topLeft()), box->textArea().size());
    // Each character that the box shows whole, by Qt's own hit test of the box
    // (cursorPositionAt gives the nearest caret position): just inside the
    // left edge is before the character, just inside the right edge after it.
    QList<int> shown;
    for (int offset = 0; offset < text.size(); ++offset) {
        const QRect rect = face->characterRect(offset);
        const QString at = QStringLiteral("character %1").arg(offset);
        // The font's advances are fractional: each character's rounded width.
        QVERIFY2(qAbs(rect.width() - metrics.horizontalAdvance(text.at(offset))) <= 1, qPrintable(at));
        const int y = box->mapFromGlobal(rect.center()).y();
        const int left = box->mapFromGlobal(rect.topLeft()).x();
        // On the text's row, where a magnifier is to show it, scrolled out of view or not.
        QVERIFY2(rect.top() >= textArea.top() && rect.bottom() <= textArea.bottom(), qPrintable(at));
        if (!onScreen.contains(rect)) {
            QVERIFY2(!onScreen.contains(rect.center()) || left < 0 || left + rect.width() > box->width(),
                     qPrintable(at));
            continue;
        }
        shown << offset;
        QCOMPARE(box->cursorPositionAt(QPoint(left + 1, y)), offset);
        if (rect.width() > 3)
            QCOMPARE(box->cursorPositionAt(QPoint(left + rect.width() - 2, y)), offset + 1);
        QCOMPARE(face->offsetAtPoint(rect.center()), offset);
    }
    // The caret's end of the text is in view, the other end of a long text not.
    QVERIFY(!shown.isEmpty());
    const int last = static_cast<int>(text.size()) - 1;
    if (caretAtStart) {
        QCOMPARE(shown.first(), 0);
    } else {
        QCOMPARE(shown.last(), last);
    }
    if (metrics.horizontalAdvance(text) > box->width())
        QVERIFY(caretAtStart ? !shown.contains(last) : !shown.contains(0));
    QCOMPARE(face->characterRect(static_cast<int>(text.size())), QRect());
    if (!caretAtStart)
        QCOMPARE(face->offsetAtPoint(box->mapToGlobal(QPoint(box->width() - 2, box->height() / 2))), -1);
    // The frame shows no character, whatever is scrolled beyond it.
    for (const int x : {0, box->width() - 1})
        QCOMPARE(face->offsetAtPoint(box->mapToGlobal(QPoint(x, box->height() / 2))), -1);
    QCOMPARE(face->offsetAtPoint(box->mapToGlobal(QPoint(box->width() / 2, -5))), -1);
}

void AccessibilityTest::barsSpeakTheirValues()
{
    main.bar("hsbGreen")->setValue(200);
    QAccessibleValueInterface *value = accessible(main.bar("hsbGreen"))->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->currentValue().toInt(), 200);
    QCOMPARE(value->minimumValue().toInt(), 0);
    QCOMPARE(value->maximumValue().toInt(), 255);
}

void AccessibilityTest::swatchDescribesItsColourByItsCode()
{
    QAccessibleInterface *swatch = accessible(main.box("txtColor"));
    QCOMPARE(swatch->text(QAccessible::Name), QStringLiteral("Mixed colour"));
    QCOMPARE(swatch->text(QAccessible::Description), QStringLiteral("000000"));
    // Pure red reads differently with red and blue swapped.
    main.bar("hsbRed")->setFocus();
    QTest::keyClick(main.bar("hsbRed"), Qt::Key_End);
    QCOMPARE(swatch->text(QAccessible::Description), QStringLiteral("FF0000"));
    main.bar("hsbGreen")->setFocus();
    QTest::keyClick(main.bar("hsbGreen"), Qt::Key_PageDown);
    QCOMPARE(swatch->text(QAccessible::Description), QStringLiteral("FF0A00"));
}

void AccessibilityTest::tabSelectsTheWholeText()
{
    main.button("cmdClose")->setFocus();
    QTest::keyClick(main.button("cmdClose"), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Text1"));
    // At once, as in a QLineEdit: the next key finds it selected.
    QAccessibleTextInterface *text = accessible(main.box("Text1"))->textInterface();
    QCOMPARE(text->selectionCount(), 1);
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(start, 0);
    QCOMPARE(end, 2);
    // Backtab too.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtColor"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(main.box("Text1")->selectedText(), QStringLiteral(" 0"));
}

void AccessibilityTest::copyTypedAheadTakesTheBoxTabReached_data()
{
    QTest::addColumn<Strokes>("keys");
    // From hsbRed, the first control: Tab twelve times reaches Text7, and
    // Shift+Tab three times goes back round to it.
    QTest::newRow("Tab x12, Ctrl+C") << repeated(tab, 12) + Strokes{ctrlC};
    QTest::newRow("Shift+Tab x3, Ctrl+C") << repeated(backtab, 3) + Strokes{ctrlC};
}

void AccessibilityTest::copyTypedAheadTakesTheBoxTabReached()
{
    QFETCH(Strokes, keys);
    main.bar("hsbRed")->setValue(255);
    QTest::mouseClick(main.button("Command1"), Qt::LeftButton);
    QApplication::clipboard()->setText(QStringLiteral("marker"));
    main.bar("hsbRed")->setFocus();
    typeAhead(main.window, keys);
    QCOMPARE(QApplication::focusWidget(), main.box("Text7"));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("FF0000"));
}

void AccessibilityTest::typingAheadAfterTabReplacesTheText()
{
    TextBox *swatch = main.box("txtColor");
    swatch->setText(QStringLiteral("xyz"));
    main.button("cmdClose")->setFocus();
    typeAhead(main.window, {tab,
                            {Qt::Key_A, Qt::NoModifier, QStringLiteral("a")},
                            {Qt::Key_B, Qt::NoModifier, QStringLiteral("b")},
                            {Qt::Key_C, Qt::NoModifier, QStringLiteral("c")}});
    QCOMPARE(QApplication::focusWidget(), swatch);
    QCOMPARE(swatch->text(), QStringLiteral("abc"));
}

void AccessibilityTest::chooserSwatchesNameTheirColour()
{
    const auto ran = modaldriver::whenModalOpens([](QDialog *dialog) {
        const QList<PaletteSwatch *> swatches = dialog->findChildren<PaletteSwatch *>();
        QCOMPARE(swatches.size(), 62);
        // Named by the code, described by the channels: each said once.
        QAccessibleInterface *first = accessible(swatches.first());
        QCOMPARE(first->text(QAccessible::Name), QStringLiteral("FF8080"));
        QCOMPARE(first->text(QAccessible::Description), QStringLiteral("red 255, green 128, blue 128"));
        QAccessibleInterface *red = accessible(swatchFor(dialog, "FF0000"));
        QCOMPARE(red->text(QAccessible::Name), QStringLiteral("FF0000"));
        QCOMPARE(red->text(QAccessible::Description), QStringLiteral("red 255, green 0, blue 0"));
        QCOMPARE(accessible(swatches.last())->text(QAccessible::Name), QStringLiteral("0F0F0F"));
        QAccessibleInterface *selected = accessible(QApplication::focusWidget());
        QCOMPARE(selected->text(QAccessible::Name), QStringLiteral("000000"));
        QVERIFY(selected->state().checked);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QTest::mouseClick(main.button("Command2"), Qt::LeftButton);
    QVERIFY(*ran);
}

void AccessibilityTest::chooserSwatchesAreOneChoiceAmongMany()
{
    const auto ran = modaldriver::whenModalOpens([](QDialog *dialog) {
        const QList<PaletteSwatch *> swatches = dialog->findChildren<PaletteSwatch *>();
        // The checked swatches' names, and any swatch not spoken as a
        // checkable radio button.
        const auto checkedNames = [&swatches] {
            QStringList names;
            for (PaletteSwatch *swatch : swatches) {
                QAccessibleInterface *face = accessible(swatch);
                if (face->role() != QAccessible::RadioButton || !face->state().checkable)
                    names << QStringLiteral("not a radio button: ") + face->text(QAccessible::Name);
                if (face->state().checked)
                    names << face->text(QAccessible::Name);
            }
            return names;
        };
        QCOMPARE(checkedNames(), QStringList{QStringLiteral("000000")});
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(checkedNames(), QStringList{QStringLiteral("808000")});
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QTest::mouseClick(main.button("Command2"), Qt::LeftButton);
    QVERIFY(*ran);
}

void AccessibilityTest::aSwatchsActionChoosesIt()
{
    // Voice control and switch access work through a control's actions.
    const auto ran = modaldriver::whenModalOpens([](QDialog *dialog) {
        QAccessibleActionInterface *actions = accessible(swatchFor(dialog, "FF0000"))->actionInterface();
        QVERIFY(actions);
        QVERIFY(!actions->actionNames().isEmpty());
        // The first action is the one a screen reader's "activate" performs.
        actions->doAction(actions->actionNames().first());
        QTRY_VERIFY(swatchFor(dialog, "FF0000")->isChecked());
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    QTest::mouseClick(main.button("Command2"), Qt::LeftButton);
    QVERIFY(*ran);
    QCOMPARE(main.bar("hsbRed")->value(), 255);
    QCOMPARE(main.bar("hsbGreen")->value(), 0);
    QCOMPARE(main.bar("hsbBlue")->value(), 0);
}

void AccessibilityTest::aboutCloseButtonKeepsItsCaption()
{
    Form1 *about = main.clickAbout();
    QVERIFY(about);
    QAccessibleInterface *window = accessible(about);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("About!"));
    QCOMPARE(accessible(about->findChild<QPushButton *>("Command1"))->text(QAccessible::Name), QStringLiteral("Close"));
    delete about;
}

void AccessibilityTest::everyFocusableControlIsReachableByTab()
{
    // What a screen reader user walks through with Tab is every control the
    // window's accessibility tree offers as focusable.
    QStringList reached;
    for (int i = 0; i < 15; ++i) {
        reached << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QStringList focusable;
    QAccessibleInterface *window = accessible(main.window);
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface *child = window->child(i);
        QList<QAccessibleInterface *> pending{child};
        while (!pending.isEmpty()) {
            QAccessibleInterface *each = pending.takeFirst();
            if (each->state().focusable)
                focusable << each->object()->objectName();
            for (int j = 0; j < each->childCount(); ++j)
                pending << each->child(j);
        }
    }
    reached.sort();
    focusable.sort();
    QCOMPARE(reached, focusable);
}

void AccessibilityTest::windowsAreSpokenAsWhatTheyAre()
{
    QCOMPARE(int(accessible(main.window)->role()), int(QAccessible::Window));
    Form1 *about = main.clickAbout();
    QVERIFY(about);
    // A dialog's texts are read out as it opens, so none may be taken for a caption.
    QAccessibleInterface *window = accessible(about);
    QCOMPARE(int(window->role()), int(QAccessible::Dialog));
    for (const char *note : {"Label1", "Label2", "Label3", "Label4"}) {
        QAccessibleInterface *label = accessible(about->findChild<QLabel *>(note));
        QVERIFY2(label->relations(QAccessible::Label).isEmpty(), note);
        QCOMPARE(int(label->role()), int(QAccessible::StaticText));
    }
    QCOMPARE(accessible(about->findChild<QLabel *>("Label2"))->text(QAccessible::Name),
             QStringLiteral("Please support Donation-ware!!"));
    delete about;
}

void AccessibilityTest::framesAreGroupsNamedByTheirCaption()
{
    for (const char *name : {"Frame1", "Frame2"}) {
        QAccessibleInterface *frame = accessible(main.get<Frame>(name));
        QCOMPARE(int(frame->role()), int(QAccessible::Grouping));
        QCOMPARE(frame->text(QAccessible::Name), main.get<Frame>(name)->caption());
    }
    // The boxes inside keep their own names, not the frame's.
    QCOMPARE(accessible(main.box("Text4"))->text(QAccessible::Name), QStringLiteral("Red hex pair"));
}

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
