// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

// Keys typed ahead of a busy program, access keys among them: each acts in
// the order it was typed, none crashes the program, and none leaves it
// running without a window.

#include "mainwindowfixture.h"
#include "modaldriver.h"
#include "patience.h"
#include "typeahead.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QTest>

namespace {

using typeahead::Stroke;
using typeahead::Strokes;
using typeahead::typeAhead;

const Stroke altC{Qt::Key_C, Qt::AltModifier};
const Stroke altS{Qt::Key_S, Qt::AltModifier};
const Stroke altP{Qt::Key_P, Qt::AltModifier};
const Stroke altA{Qt::Key_A, Qt::AltModifier};
const Stroke right{Qt::Key_Right, Qt::NoModifier};
const Stroke home{Qt::Key_Home, Qt::NoModifier};
const Stroke end{Qt::Key_End, Qt::NoModifier};
const Stroke tab{Qt::Key_Tab, Qt::NoModifier};
const Stroke backtab{Qt::Key_Backtab, Qt::ShiftModifier};
const Stroke ctrlC{Qt::Key_C, Qt::ControlModifier};
const Stroke enter{Qt::Key_Return, Qt::NoModifier};
const Stroke space{Qt::Key_Space, Qt::NoModifier};

QDialog *openChooser()
{
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    return dialog && dialog->isVisible() && dialog->windowTitle() == QLatin1String("Color") ? dialog : nullptr;
}

bool anyWindowShown()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::ranges::any_of(windows, [](const QWidget *window) { return window->isVisible(); });
}

// What the main window shows once the typed keys have been handled.
struct MainState {
    bool shown = false;
    QString text3;
    QString text7;
};

} // namespace

Q_DECLARE_METATYPE(Strokes)

class TypeAheadTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void keysTypedAheadActInTheirOrder_data();
    void keysTypedAheadActInTheirOrder();
    void windowStaysWhileItsChooserIsOpen();

private:
    MainState mainState() const;
    void typeInto(QWidget *window, const Strokes &strokes);

    MainWindowFixture main;
};

void TypeAheadTest::init()
{
    main.create();
    QVERIFY(main.show());
    QCOMPARE(QApplication::focusWidget(), main.bar("hsbRed"));
}

void TypeAheadTest::cleanup()
{
    main.destroy();
    qDeleteAll(MainWindowFixture::aboutWindows());
}

MainState TypeAheadTest::mainState() const
{
    if (!main.window || main.window->isUnloaded() || !main.window->isVisible())
        return {};
    return {true, main.text("Text3"), main.text("Text7")};
}

void TypeAheadTest::typeInto(QWidget *window, const Strokes &strokes)
{
    for (const Stroke &stroke : strokes)
        QTest::keyClick(window->windowHandle(), stroke.key, stroke.modifiers);
}

void TypeAheadTest::keysTypedAheadActInTheirOrder_data()
{
    QTest::addColumn<Strokes>("before");
    QTest::addColumn<Strokes>("typed");
    QTest::addColumn<bool>("chooserOpen");
    QTest::addColumn<bool>("mainShown");
    QTest::addColumn<bool>("aboutShown");
    QTest::addColumn<QString>("text3");
    QTest::addColumn<QString>("text7");
    QTest::addColumn<QString>("copied");

    // The chooser opens modal to the main window: the keys typed after Alt+P
    // were the main window's, which takes none while the chooser is open.
    QTest::newRow("Alt+P Alt+C") << Strokes{} << Strokes{altP, altC} << true << true << false << " 0"
                                 << "" << QString();
    QTest::newRow("Alt+P Right Return") << Strokes{} << Strokes{altP, right, enter} << true << true << false << " 0"
                                        << "" << QString();
    QTest::newRow("Close focused, Alt+P Space")
        << Strokes{tab, tab, tab} << Strokes{altP, space} << true << true << false << " 0"
        << "" << QString();
    // Alt+C closes the main window, the program's last: Alt+P finds no window.
    QTest::newRow("Alt+C Alt+P") << Strokes{} << Strokes{altC, altP} << false << false << false << QString()
                                 << QString() << QString();
    // The code of the mix when SHOW ME CODE was pressed; then red moves.
    QTest::newRow("Alt+S Right") << Strokes{} << Strokes{altS, right} << false << true << false << " 1"
                                 << "000000" << QString();
    // Red at 255 and its code shown, red back to 0, and the focus on Color
    // Palette: the new code is the one Shift+Tab then selects in its box and
    // Ctrl+C copies.
    QTest::newRow("Alt+S Shift+Tab Ctrl+C")
        << Strokes{end, altS, home, backtab, backtab} << Strokes{altS, backtab, ctrlC} << false << true << false << " 0"
        << "000000"
        << "000000";
    // Alt+C was typed into the main window, before About took the keyboard.
    QTest::newRow("Alt+A Alt+C") << Strokes{} << Strokes{altA, altC} << false << false << true << QString() << QString()
                                 << QString();
}

void TypeAheadTest::keysTypedAheadActInTheirOrder()
{
    QFETCH(Strokes, before);
    QFETCH(Strokes, typed);
    QFETCH(bool, chooserOpen);
    QFETCH(bool, mainShown);
    QFETCH(bool, aboutShown);
    QFETCH(QString, text3);
    QFETCH(QString, text7);
    QFETCH(QString, copied);

    typeInto(main.window, before);
    const QString marker = QStringLiteral("copied before the keys");
    QApplication::clipboard()->setText(marker);

    MainState seen;
    bool chooserSeen = false;
    std::shared_ptr<bool> handled;
    // Inside the chooser's own event loop, once it has the keyboard: the rest
    // of the typed keys are handled there, then Escape closes it.
    const auto chooserDone = modaldriver::whenModalOpens([&](QDialog *dialog) {
        QVERIFY2(QTest::qWaitFor([&handled] { return handled && *handled; }, patienceMs),
                 "the keys typed after the chooser opened were never handled");
        chooserSeen = openChooser() == dialog;
        seen = mainState();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    handled = typeAhead(main.window->windowHandle(), typed);
    QVERIFY2(QTest::qWaitFor([&handled] { return *handled; }, patienceMs), "the typed keys were never handled");

    if (chooserOpen) {
        QTRY_VERIFY_WITH_TIMEOUT(*chooserDone, patienceMs);
        QVERIFY2(chooserSeen, "the colour chooser was not the modal window open");
    } else {
        QVERIFY2(!*chooserDone && !openChooser(), "a colour chooser opened");
        QTest::qWait(0); // the deferred deletions of closed windows
        seen = mainState();
    }

    QCOMPARE(seen.shown, mainShown);
    QCOMPARE(MainWindowFixture::aboutWindows().size(), aboutShown ? 1 : 0);
    if (mainShown) {
        QCOMPARE(seen.text3, text3);
        QCOMPARE(seen.text7, text7);
    }
    if (!copied.isNull())
        QCOMPARE(QApplication::clipboard()->text(), copied);
    if (!mainShown && !aboutShown)
        QVERIFY2(!anyWindowShown(), "a window is left with the main window gone");

    // The program goes on once the chooser has closed.
    if (chooserOpen) {
        QTest::mouseClick(main.button("Command1"), Qt::LeftButton);
        QCOMPARE(main.text("Text7"), QStringLiteral("000000"));
    }
}

void TypeAheadTest::windowStaysWhileItsChooserIsOpen()
{
    // The chooser runs its event loop inside the main window's handler: a
    // request to close the main window then must not free it, and the chooser
    // with it, under that loop.
    bool closed = true;
    bool shownThen = false;
    const auto chooserDone = modaldriver::whenModalOpens([&](QDialog *dialog) {
        closed = main.window->close();
        QTest::qWait(0);
        shownThen = main.window && main.window->isVisible();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QTest::mouseClick(main.button("Command2"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(*chooserDone, patienceMs);
    QVERIFY(!closed);
    QVERIFY(shownThen);
    QVERIFY(main.window);
    QVERIFY(main.window->isVisible());
    // Closing it once the chooser is done closes it.
    QVERIFY(main.window->close());
    QTRY_VERIFY_WITH_TIMEOUT(!main.window, patienceMs);
}

QTEST_MAIN(TypeAheadTest)
#include "tst_typeahead.moc"
