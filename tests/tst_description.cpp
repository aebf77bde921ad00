// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "fonts.h"
#include "mainwindowfixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <array>
#include <cstdlib>

// The windows checked against what the program is described to show, typed
// out here by hand: a slip in the layout tables the windows are built from
// fails this test.
namespace {

// Gives one text a window must show, keyed by the window and by the control's object name. Both
// are needed, since names such as Frame1 and Label1 occur in both windows. The table of these rows
// is used in two directions: captionsAreAsDescribed looks up each row in the live window, and
// everyCaptionIsDescribed walks the live window's labels and buttons and looks each one up in the
// table.
struct Caption {
    const char *window;
    const char *control; // nullptr: the window's title
    const char *text;
};

constexpr const char *mainWindow = "frmScrollBars";
constexpr const char *aboutWindow = "Form1";

// clang-format off
constexpr std::array captions{
    Caption{mainWindow, nullptr,    "Tintsmith!"},
    Caption{mainWindow, "lblRed",   "&Red"},
    Caption{mainWindow, "lblGreen", "&Green"},
    Caption{mainWindow, "lblBlue",  "&Blue"},
    Caption{mainWindow, "cmdClose", "&Close"},
    Caption{mainWindow, "Frame1",   "Current RGB Values:"},
    Caption{mainWindow, "Label1",   "Blue  "},
    Caption{mainWindow, "Label2",   "Green"},
    Caption{mainWindow, "Label3",   "Red   "},
    Caption{mainWindow, "Command1", "&SHOW ME CODE"},
    Caption{mainWindow, "Frame2",   "Current Hex Value:"},
    Caption{mainWindow, "Label4",   "Red"},
    Caption{mainWindow, "Label5",   "Green"},
    Caption{mainWindow, "Label6",   "Blue"},
    Caption{mainWindow, "Label7",   "After you have adjusted the red, green and blue slide bars to the color you what, "
                                    "click the \"SHOW ME CODE\" button to see the number code."},
    Caption{mainWindow, "Label8",   "HTML Code:"},
    Caption{mainWindow, "Command2", "Color &Palette"},
    Caption{mainWindow, "Command3", "&About"},
    Caption{aboutWindow, nullptr,    "About!"},
    Caption{aboutWindow, "Frame1",   "About Tintsmith!"},
    Caption{aboutWindow, "Label1",   "   Tintsmith is a simple program to get the HEX value used in HTML pages. You can "
                                     "set either the background color or the text color with the different HTML code. "
                                     "Different colors can add a dramatic effect to your HTML page!"},
    Caption{aboutWindow, "Label2",   "Please support Donation-ware!!"},
    Caption{aboutWindow, "Frame2",   "Author Info:"},
    Caption{aboutWindow, "Command1", "&Close"},
};
// clang-format on

// The About window's two notes are described, not given word for word.
struct Note {
    // Names a control of the About window; no window is stored because both notes are there.
    const char *control;
    // Matched without regard to case and anywhere in the text, so the words must come in this
    // order with anything between them except a line break, which a dot does not match here.
    const char *pattern;
};

constexpr std::array notes{
    // Problems and suggestions by e-mail or to a bulletin board by telephone,
    // then a disclaimer of responsibility.
    Note{"Label3", R"(problems.*suggestions.*e-mail.*\w@\w+\.\w.*bulletin.board.*\d{3}-\d{4}.*responsibility)"},
    // A request for a donation, then the postal address to send it to.
    Note{"Label4", R"(donation.*\d+ \w+)"},
};

// What a user reads on a control: a label's or button's text, or a frame's
// caption as assistive technology names the grouping.
QString captionOf(QWidget *control)
{
    // The text comes back as set, with the ampersand that marks the shortcut letter, so the table
    // has to say "&Red" and not "Red".
    if (auto *label = qobject_cast<QLabel *>(control))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        return button->text();
    // Anything else, such as a frame, is asked through its accessible name. Without an accessible
    // interface the result is empty, which equals no text in the table.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

// The picture's most frequent opaque colour, and how many colours it uses.
std::pair<QColor, int> coloursOf(const QIcon &icon, int size)
{
    // A device pixel ratio of 1 makes the size count in real pixels, whatever the screen's
    // scaling.
    const QImage picture = icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            // Transparent and partly transparent pixels are left out, so the background does not
            // win as the commonest colour and soft edges do not raise the colour count.
            if (qAlpha(pixel) == 255)
                ++counts[pixel];
        }
    }
    // Zero has alpha 0 and so is never a key here; its count reads as 0 and the first entry
    // replaces it. With 40 yellow and 30 black pixels, yellow is kept or takes over whichever
    // comes first. A picture with no opaque pixel gives black and a count of 0, which the hue and
    // saturation checks then reject.
    QRgb commonest = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > counts.value(commonest))
            commonest = it.key();
    }
    return {QColor(commonest), static_cast<int>(counts.size())};
}

// The family the windows' text is shown in: MS Sans Serif, a Windows font,
// where the machine has it, else Liberation Sans, of Arial's metrics.
QString shownFamily()
{
    // A family with no styles in the font database is not installed, so the expected name is
    // settled on the machine that runs the test.
    const QString described = QStringLiteral("MS Sans Serif");
    return QFontDatabase::styles(described).isEmpty() ? QStringLiteral("Liberation Sans") : described;
}

} // namespace

// Qt Test runs the slots in the order declared, calling each _data slot first to supply the rows
// for the test of that name. One main window and one About window are opened in initTestCase and
// shared by the tests, which only read them; a test that changed or closed one would affect those
// after it.
class DescriptionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void captionsAreAsDescribed_data();
    void captionsAreAsDescribed();
    void everyCaptionIsDescribed_data();
    void everyCaptionIsDescribed();
    void aboutNotesSayWhatTheyAreFor_data();
    void aboutNotesSayWhatTheyAreFor();
    void mainWindowFontIsBoldEightAndAQuarterPoint();
    void aboutWindowFontsAreTheDialogFontButTheBanner();
    void aFamilyStandsInOnlyWhereTheDescribedOneIsMissing_data();
    void aFamilyStandsInOnlyWhereTheDescribedOneIsMissing();
    void iconsAreTheirOwn_data();
    void iconsAreTheirOwn();
    void aboutIconDiffersFromTheMainWindows();

private:
    QWidget *window(const char *name) const;
    MainWindowFixture main;
    // Set once by initTestCase, and used by the tests without a check.
    Form1 *about = nullptr;
};

void DescriptionTest::initTestCase()
{
    // Run where a family is to be installed (tests/support/with-described-font.sh), it is.
    const QString installed = qEnvironmentVariable("TINTSMITH_INSTALLED_FAMILY");
    if (!installed.isEmpty())
        QVERIFY2(!QFontDatabase::styles(installed).isEmpty(), qPrintable(installed + QStringLiteral(" is missing")));
    // A check that fails in initTestCase keeps the test functions from running, so they can count
    // on both windows being open.
    main.create();
    QVERIFY(main.show());
    about = main.clickAbout();
    QVERIFY(about);
    QVERIFY(QTest::qWaitForWindowExposed(about));
}

void DescriptionTest::cleanupTestCase()
{
    main.destroy();
    qDeleteAll(MainWindowFixture::aboutWindows());
}

QWidget *DescriptionTest::window(const char *name) const
{
    // Any name but the main window's yields the About window. The cast gives both branches of the
    // conditional a common type.
    return qstrcmp(name, mainWindow) == 0 ? static_cast<QWidget *>(main.window.data()) : about;
}

void DescriptionTest::captionsAreAsDescribed_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("expected");
    for (const Caption &caption : captions) {
        const QString control = caption.control ? QString::fromLatin1(caption.control) : QString();
        // The window is part of the row's label, as in "frmScrollBars Label1" and "Form1 Label1",
        // so that a failure tells the two apart.
        QTest::addRow("%s %s", caption.window, caption.control ? caption.control : "title")
            << QString::fromLatin1(caption.window) << control << QString::fromLatin1(caption.text);
    }
}

void DescriptionTest::captionsAreAsDescribed()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, expected);
    // The fetched string hides the member function of the same name, hence the explicit this.
    QWidget *top = this->window(qPrintable(window));
    if (control.isEmpty()) {
        QCOMPARE(top->windowTitle(), expected);
        return;
    }
    auto *widget = top->findChild<QWidget *>(control);
    QVERIFY(widget);
    // A right caption on a hidden control would not be something the user sees.
    QVERIFY(widget->isVisible());
    QCOMPARE(captionOf(widget), expected);
}

void DescriptionTest::everyCaptionIsDescribed_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("main window") << QString::fromLatin1(mainWindow);
    QTest::newRow("About window") << QString::fromLatin1(aboutWindow);
}

void DescriptionTest::everyCaptionIsDescribed()
{
    QFETCH(QString, window);
    QSet<QString> described;
    for (const Caption &caption : captions) {
        // Title rows have no control and are skipped.
        if (caption.control && window == QLatin1String(caption.window))
            described << QString::fromLatin1(caption.control);
    }
    if (window == QLatin1String(aboutWindow)) {
        for (const Note &note : notes)
            described << QString::fromLatin1(note.control);
    }
    // No label or button shows a caption that the description does not give.
    for (QWidget *widget : this->window(qPrintable(window))->findChildren<QWidget *>()) {
        // Frames are not covered by this direction of the check. A label or button with no object
        // name fails too, since the set holds no empty name.
        if (qobject_cast<QLabel *>(widget) || qobject_cast<QAbstractButton *>(widget))
            QVERIFY2(described.contains(widget->objectName()), qPrintable(widget->objectName()));
    }
}

void DescriptionTest::aboutNotesSayWhatTheyAreFor_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("pattern");
    for (const Note &note : notes)
        QTest::newRow(note.control) << QString::fromLatin1(note.control) << QString::fromLatin1(note.pattern);
}

void DescriptionTest::aboutNotesSayWhatTheyAreFor()
{
    QFETCH(QString, control);
    QFETCH(QString, pattern);
    const QRegularExpression expected(pattern, QRegularExpression::CaseInsensitiveOption);
    // An invalid pattern would match nothing; checking it first keeps a slip in the pattern from
    // looking like a wrong text.
    QVERIFY(expected.isValid());
    const QString text = captionOf(about->findChild<QWidget *>(control));
    QVERIFY2(expected.match(text).hasMatch(), qPrintable(text));
}

void DescriptionTest::mainWindowFontIsBoldEightAndAQuarterPoint()
{
    const QFont font = main.window->font();
    QCOMPARE(font.pointSizeF(), 8.25);
    QVERIFY(font.bold());
    // What the user sees.
    const QFontInfo shown(font);
    // QFont holds what was asked for, while QFontInfo reports the font found for it, so the
    // family, size and weight are checked again after matching.
    QCOMPARE(shown.family(), shownFamily());
    QCOMPARE(shown.pointSizeF(), 8.25);
    QCOMPARE(shown.weight(), static_cast<int>(QFont::Bold));
    // No control sets a font of its own.
    for (QWidget *widget : main.window->findChildren<QWidget *>()) {
        QVERIFY2(widget->font() == font, qPrintable(widget->objectName()));
        QVERIFY2(QFontInfo(widget->font()).bold(), qPrintable(widget->objectName()));
    }
}

void DescriptionTest::aboutWindowFontsAreTheDialogFontButTheBanner()
{
    const QFont banner = about->findChild<QLabel *>(QStringLiteral("Label2"))->font();
    QCOMPARE(banner.pointSizeF(), 12.0);
    QVERIFY(banner.bold());
    const QFontInfo bannerShown(banner);
    QCOMPARE(bannerShown.family(), shownFamily());
    QCOMPARE(bannerShown.pointSizeF(), 12.0);
    QCOMPARE(bannerShown.weight(), static_cast<int>(QFont::Bold));

    const QFont dialogFont = about->font();
    QVERIFY(!dialogFont.bold());
    // Shows that the dialog did not simply take over the main window's font.
    QVERIFY(dialogFont != main.window->font());
    for (QWidget *widget : about->findChildren<QWidget *>()) {
        if (widget->objectName() != QLatin1String("Label2"))
            QVERIFY2(widget->font() == dialogFont, qPrintable(widget->objectName()));
    }
}

void DescriptionTest::aFamilyStandsInOnlyWhereTheDescribedOneIsMissing_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("expected");
    // One this machine has, found at run time: those of a build root first.
    const QStringList installed = QFontDatabase::families();
    QString present;
    for (const char *candidate : {"DejaVu Sans", "Liberation Serif", "Liberation Mono"}) {
        if (installed.contains(QLatin1String(candidate))) {
            present = QString::fromLatin1(candidate);
            break;
        }
    }
    for (const QString &family : installed) {
        if (!present.isEmpty())
            break;
        if (family != QLatin1String("Liberation Sans") && family.toLatin1() == family.toUtf8())
            present = family;
    }
    QVERIFY2(!present.isEmpty(), "no installed family but the stand-in");
    QTest::newRow("installed") << present << present;
    QTest::newRow("missing") << "Tintsmith Nowhere Sans"
                             << "Liberation Sans";
}

void DescriptionTest::aFamilyStandsInOnlyWhereTheDescribedOneIsMissing()
{
    QFETCH(QString, family);
    QFETCH(QString, expected);
    // The layout's family takes a bare character pointer, so the bytes are kept in a local that
    // outlives the call to fontFor.
    const QByteArray name = family.toLatin1();
    const QFont font = fontFor(layout::Font{layout::Family{name.constData(), "Liberation Sans"}, 9.5, true});
    QCOMPARE(font.family(), expected);
    // The font must also resolve to the expected family, not just carry its name.
    QCOMPARE(QFontInfo(font).family(), expected);
    QCOMPARE(font.pointSizeF(), 9.5);
    QVERIFY(font.bold());
}

void DescriptionTest::iconsAreTheirOwn_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("hue"); // of the picture's commonest colour
    // A yellow lightning bolt; a blue cup holding pencils.
    QTest::newRow("main window") << QString::fromLatin1(mainWindow) << 60;
    QTest::newRow("About window") << QString::fromLatin1(aboutWindow) << 240;
}

void DescriptionTest::iconsAreTheirOwn()
{
    QFETCH(QString, window);
    QFETCH(int, hue);
    const QIcon icon = this->window(qPrintable(window))->windowIcon();
    const QList<QSize> sizes = icon.availableSizes();
    // Both sizes must be in the icon itself; otherwise the smaller picture could be the larger one
    // scaled down, with blended colours.
    QVERIFY(sizes.contains(QSize(16, 16)));
    QVERIFY(sizes.contains(QSize(32, 32)));
    for (const int size : {16, 32}) {
        const auto [commonest, colourCount] = coloursOf(icon, size);
        QVERIFY2(colourCount <= 16, qPrintable(QString::number(colourCount)));
        // Hues are in degrees, so 60 accepts 45 to 75 and 240 accepts 225 to 255. A grey or black
        // has hue -1 and falls outside both.
        QVERIFY2(std::abs(commonest.hue() - hue) <= 15, qPrintable(commonest.name()));
        // Saturation runs from 0 to 255, so a pale or greyish tint of the right hue is refused.
        QVERIFY(commonest.saturation() > 200);
    }
}

void DescriptionTest::aboutIconDiffersFromTheMainWindows()
{
    // Each size is compared separately, since an icon carries its own picture for each.
    for (const int size : {16, 32}) {
        const QSize both(size, size);
        QVERIFY(about->windowIcon().pixmap(both, 1.0).toImage() !=
                main.window->windowIcon().pixmap(both, 1.0).toImage());
    }
}

QTEST_MAIN(DescriptionTest)
#include "tst_description.moc"
