// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "form1.h"
#include "mainwindowfixture.h"
#include "modaldriver.h"
#include "paletteswatch.h"
#include "scrollbardriver.h"

#include <QAccessible>
#include <QDialog>
#include <QLabel>

namespace {

// Value changes that assistive technology would hear of, as (object, value).
QList<QPair<QString, QVariant>> announcedValues;
// Messages given to screen readers to speak wherever the focus is.
QStringList spokenMessages;

void recordAnnouncements(QAccessibleEvent *event)
{
    if (event->type() == QAccessible::ValueChanged)
        announcedValues << qMakePair(event->object()->objectName(),
                                     static_cast<QAccessibleValueChangeEvent *>(event)->value());
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (event->type() == QAccessible::Announcement)
        spokenMessages << static_cast<QAccessibleAnnouncementEvent *>(event)->message();
#else
    // Screen readers speak a notification as it appears.
    if (event->type() == QAccessible::ObjectShow) {
        QAccessibleInterface *shown = event->accessibleInterface();
        if (shown && shown->role() == QAccessible::Notification)
            spokenMessages << shown->text(QAccessible::Name);
    }
#endif
}

QAccessibleInterface *accessible(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void controlsAreNamedByWhatTheyHold_data();
    void controlsAreNamedByWhatTheyHold();
    void boxesKeepTheirTextsAsValues();
    void barsSpeakTheirValues();
    void aBarsValueChangeIsAnnounced();
    void chooserSwatchesNameTheirColour();
    void aboutCloseButtonKeepsItsCaption();
    void everyFocusableControlIsReachableByTab();
    void windowsAreSpokenAsWhatTheyAre();
    void swatchDescribesItsColourByItsCode();
    void readOnlyBoxGivesItsTextWhole();
    void showMeCodeSpeaksTheCodeWhereverTheFocusIs();
    void chooserSwatchesAreOneChoiceAmongMany();

private:
    MainWindowFixture main;
};

void AccessibilityTest::initTestCase()
{
    // Runs with an AT-SPI bus (tests/e2e/with-atspi.sh), as when a screen reader listens.
    QAccessible::installUpdateHandler(recordAnnouncements);
    QAccessible::setActive(true);
    QTRY_VERIFY(QAccessible::isActive());
}

void AccessibilityTest::init()
{
    main.create();
    QVERIFY(main.show());
    announcedValues.clear();
    spokenMessages.clear();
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

void AccessibilityTest::aBarsValueChangeIsAnnounced()
{
    scrollbardriver::click(main.bar("hsbBlue"), QStyle::SC_ScrollBarAddLine);
    QVERIFY(announcedValues.contains(qMakePair(QStringLiteral("hsbBlue"), QVariant(1))));
}

void AccessibilityTest::chooserSwatchesNameTheirColour()
{
    const auto ran = modaldriver::whenModalOpens([](QDialog *dialog) {
        const QList<PaletteSwatch *> swatches = dialog->findChildren<PaletteSwatch *>();
        QCOMPARE(swatches.size(), 62);
        QCOMPARE(accessible(swatches.first())->text(QAccessible::Name),
                 QStringLiteral("FF8080: red 255, green 128, blue 128"));
        QCOMPARE(accessible(swatches.last())->text(QAccessible::Name),
                 QStringLiteral("0F0F0F: red 15, green 15, blue 15"));
        QAccessibleInterface *selected = accessible(QApplication::focusWidget());
        QCOMPARE(selected->text(QAccessible::Name), QStringLiteral("000000: red 0, green 0, blue 0"));
        QVERIFY(selected->state().checked);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QTest::mouseClick(main.button("Command2"), Qt::LeftButton);
    QVERIFY(*ran);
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
    }
    QCOMPARE(accessible(about->findChild<QLabel *>("Label2"))->text(QAccessible::Name),
             QStringLiteral("Please support Donation-ware!!"));
    delete about;
}

void AccessibilityTest::swatchDescribesItsColourByItsCode()
{
    QAccessibleInterface *swatch = accessible(main.box("txtColor"));
    QCOMPARE(swatch->text(QAccessible::Name), QStringLiteral("Mixed colour"));
    QCOMPARE(swatch->text(QAccessible::Description), QStringLiteral("000000"));
    main.bar("hsbGreen")->setFocus();
    QTest::keyClick(main.bar("hsbGreen"), Qt::Key_End);
    QCOMPARE(swatch->text(QAccessible::Description), QStringLiteral("00FF00"));
}

void AccessibilityTest::readOnlyBoxGivesItsTextWhole()
{
    QAccessibleTextInterface *text = accessible(main.box("Text3"))->textInterface();
    QVERIFY(text);
    QCOMPARE(text->characterCount(), 2);
    QCOMPARE(text->text(0, 2), QStringLiteral(" 0"));
    int start = -1;
    int end = -1;
    text->attributes(1, &start, &end);
    QCOMPARE(start, 0);
    QCOMPARE(end, 2);
    QCOMPARE(text->textAtOffset(0, QAccessible::LineBoundary, &start, &end), QStringLiteral(" 0"));
    // Tab leaves it unselected.
    main.button("cmdClose")->setFocus();
    QTest::keyClick(main.button("cmdClose"), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Text1"));
    QCOMPARE(accessible(main.box("Text1"))->textInterface()->selectionCount(), 0);
}

void AccessibilityTest::showMeCodeSpeaksTheCodeWhereverTheFocusIs()
{
    main.bar("hsbRed")->setFocus();
    QTest::keyClick(main.bar("hsbRed"), Qt::Key_End);
    QVERIFY(spokenMessages.isEmpty());
    QTest::keyClick(main.window, Qt::Key_S, Qt::AltModifier);
    QTRY_COMPARE(spokenMessages, QStringList{QStringLiteral("FF0000")});
    QCOMPARE(QApplication::focusWidget(), main.bar("hsbRed"));
}

void AccessibilityTest::chooserSwatchesAreOneChoiceAmongMany()
{
    const auto ran = modaldriver::whenModalOpens([](QDialog *dialog) {
        const QList<PaletteSwatch *> swatches = dialog->findChildren<PaletteSwatch *>();
        // The checked swatches' names, and any swatch not spoken as a radio
        // button, or with its tooltip (which repeats its name) as a description.
        const auto checkedNames = [&swatches] {
            QStringList names;
            for (PaletteSwatch *swatch : swatches) {
                QAccessibleInterface *face = accessible(swatch);
                if (face->role() != QAccessible::RadioButton)
                    names << QStringLiteral("not a radio button: ") + face->text(QAccessible::Name);
                if (!face->text(QAccessible::Description).isEmpty())
                    names << QStringLiteral("described: ") + face->text(QAccessible::Name);
                if (face->state().checked)
                    names << face->text(QAccessible::Name);
            }
            return names;
        };
        QCOMPARE(checkedNames(), QStringList{QStringLiteral("000000: red 0, green 0, blue 0")});
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(checkedNames(), QStringList{QStringLiteral("808000: red 128, green 128, blue 0")});
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QTest::mouseClick(main.button("Command2"), Qt::LeftButton);
    QVERIFY(*ran);
}

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
