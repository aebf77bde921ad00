// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

// A keyboard user sees which swatch of the colour chooser has the focus, on
// every palette colour, in a light palette and a dark one: the pixels that the
// focus changes include a colour with at least 3:1 contrast (WCAG's ratio of
// relative luminances) against the swatch's colour and one against the
// window around it.

#include "channelrules.h"
#include "mainwindowfixture.h"
#include "modaldriver.h"
#include "palettecolours.h"
#include "paletteswatch.h"

#include <QAbstractButton>
#include <QDialog>
#include <QImage>
#include <QMap>
#include <QSet>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <numeric>

namespace {

constexpr double wantedContrast = 3.0;

double relativeLuminance(const QColor &colour)
{
    const auto linear = [](int channel) {
        const double value = channel / 255.0;
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) + 0.0722 * linear(colour.blue());
}

double contrast(const QColor &one, const QColor &other)
{
    const auto [darker, lighter] = std::minmax({relativeLuminance(one), relativeLuminance(other)});
    return (lighter + 0.05) / (darker + 0.05);
}

// The best contrast that any of the mark's colours has against the background.
double bestContrast(const QSet<QRgb> &mark, const QColor &background)
{
    return std::accumulate(mark.begin(), mark.end(), 1.0, [&background](double best, QRgb pixel) {
        return std::max(best, contrast(QColor::fromRgb(pixel), background));
    });
}

// A dark palette like KDE's Breeze Dark: light text on a dark grey window,
// with a shadow close to black.
QPalette darkPalette()
{
    QPalette dark;
    const std::initializer_list<std::pair<QPalette::ColorRole, QColor>> colours{
        {QPalette::Window, QColor(42, 46, 50)},
        {QPalette::WindowText, QColor(252, 252, 252)},
        {QPalette::Base, QColor(27, 30, 32)},
        {QPalette::AlternateBase, QColor(35, 38, 41)},
        {QPalette::Text, QColor(252, 252, 252)},
        {QPalette::Button, QColor(49, 54, 59)},
        {QPalette::ButtonText, QColor(252, 252, 252)},
        {QPalette::BrightText, QColor(255, 255, 255)},
        {QPalette::Light, QColor(64, 70, 76)},
        {QPalette::Midlight, QColor(54, 59, 64)},
        {QPalette::Mid, QColor(36, 40, 43)},
        {QPalette::Dark, QColor(27, 30, 32)},
        {QPalette::Shadow, QColor(18, 20, 22)},
        {QPalette::Highlight, QColor(61, 174, 233)},
        {QPalette::HighlightedText, QColor(252, 252, 252)}};
    for (const auto &[role, colour] : colours)
        dark.setColor(role, colour);
    return dark;
}

struct Scheme {
    QPalette palette;
    QColor window;
};

// Fusion's own palette, the light one, and the dark one, with the window
// colour each should show around the swatches.
Scheme scheme(const QString &name)
{
    if (name == QLatin1String("dark"))
        return {darkPalette(), QColor(42, 46, 50)};
    return {QApplication::style()->standardPalette(), QColor(239, 239, 239)};
}

// The chooser opens with the focus on black, the sixth swatch of the first
// column. Columns of six swatches, the seventh of five, hold colours 1 to 47;
// the greys lie in one row beneath, the first under black. These are the
// keys that take the focus from black to the colour at this index.
QList<Qt::Key> keysFromBlack(int index)
{
    constexpr std::array columnStarts{0, 6, 12, 18, 24, 30, 36, 41, 47};
    if (index >= columnStarts.back())
        return QList<Qt::Key>{Qt::Key_Down} + QList<Qt::Key>(index - columnStarts.back(), Qt::Key_Right);
    const auto next = std::ranges::upper_bound(columnStarts, index);
    const int column = static_cast<int>(next - columnStarts.begin()) - 1;
    const int row = index - *(next - 1);
    // Along the sixth row Right passes over the seventh column, which has none.
    const int rights = (row == 5 && column == 7) ? column - 1 : column;
    return QList<Qt::Key>(5 - row, Qt::Key_Up) + QList<Qt::Key>(rights, Qt::Key_Right);
}

QString codeOf(int index)
{
    const auto &[red, green, blue] = paletteColours[static_cast<std::size_t>(index)];
    return htmlCode(red, green, blue);
}

} // namespace

class FocusMarkTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cleanupTestCase();
    void markStandsOutOnSwatchAndWindow_data();
    void markStandsOutOnSwatchAndWindow();

private:
    // The lowest contrast of the mark seen in each palette, and where.
    struct Least {
        double value = std::numeric_limits<double>::infinity();
        QString at;
        void offer(double seen, const QString &where)
        {
            if (seen >= value)
                return;
            value = seen;
            at = where;
        }
    };
    QMap<QString, Least> lowestOnSwatch;
    QMap<QString, Least> lowestOnWindow;
    MainWindowFixture main;
};

void FocusMarkTest::init()
{
    main.create();
    QVERIFY(main.show());
}

void FocusMarkTest::cleanup()
{
    main.destroy();
    QApplication::setPalette(QApplication::style()->standardPalette());
}

void FocusMarkTest::cleanupTestCase()
{
    for (const auto &[palette, least] : lowestOnSwatch.asKeyValueRange())
        qInfo("%s palette: the focus mark's lowest contrast against a swatch is %.2f:1 (%s)", qPrintable(palette),
              least.value, qPrintable(least.at));
    for (const auto &[palette, least] : lowestOnWindow.asKeyValueRange())
        qInfo("%s palette: the focus mark's lowest contrast against the window is %.2f:1 (%s)", qPrintable(palette),
              least.value, qPrintable(least.at));
}

void FocusMarkTest::markStandsOutOnSwatchAndWindow_data()
{
    QTest::addColumn<QString>("palette");
    QTest::addColumn<int>("index");
    for (const char *palette : {"light", "dark"}) {
        for (int index = 0; index < std::ssize(paletteColours); ++index)
            QTest::addRow("%s %s", palette, qPrintable(codeOf(index))) << QString::fromLatin1(palette) << index;
    }
}

void FocusMarkTest::markStandsOutOnSwatchAndWindow()
{
    QFETCH(QString, palette);
    QFETCH(int, index);
    const Scheme chosen = scheme(palette);
    QApplication::setPalette(chosen.palette);
    const auto &[red, green, blue] = paletteColours[static_cast<std::size_t>(index)];
    const QColor colour(red, green, blue);

    // The dialog as it shows with the swatch focused, then with the focus
    // moved on to the buttons by Tab, the swatch still selected.
    QImage focused;
    QImage unfocused;
    QRect place;
    const auto ran = modaldriver::whenModalOpens([&](QDialog *dialog) {
        for (const Qt::Key key : keysFromBlack(index)) {
            QWidget *from = QApplication::focusWidget();
            QTest::keyClick(from, key);
            QTRY_VERIFY2_WITH_TIMEOUT(QApplication::focusWidget() != from &&
                                          qobject_cast<PaletteSwatch *>(QApplication::focusWidget()),
                                      "an arrow key did not move the focus to another swatch", patienceMs);
        }
        auto *swatch = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
        QVERIFY2(swatch, "the focus is on no swatch");
        place = QRect(swatch->mapTo(dialog, QPoint(0, 0)), swatch->size());
        focused = dialog->grab().toImage();
        QTest::keyClick(swatch, Qt::Key_Tab);
        QTRY_VERIFY2_WITH_TIMEOUT(!swatch->hasFocus(), "Tab did not take the focus from the swatch", patienceMs);
        QVERIFY2(swatch->isChecked(), "the swatch is no longer selected once the focus has left it");
        unfocused = dialog->grab().toImage();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    QTest::mouseClick(main.button("Command2"), Qt::LeftButton);
    QVERIFY(*ran);
    QVERIFY(!focused.isNull() && !unfocused.isNull());

    // The focus reached the swatch of this colour, on the palette's window.
    QCOMPARE(focused.pixelColor(place.center()), colour);
    const QColor window = focused.pixelColor(place.left() - 1, place.center().y());
    QCOMPARE(window, chosen.window);

    QSet<QRgb> mark;
    for (int y = place.top(); y <= place.bottom(); ++y) {
        for (int x = place.left(); x <= place.right(); ++x) {
            if (focused.pixel(x, y) != unfocused.pixel(x, y))
                mark << focused.pixel(x, y);
        }
    }
    QVERIFY2(!mark.isEmpty(), "the focus changes no pixel of the swatch");

    const double onSwatch = bestContrast(mark, colour);
    const double onWindow = bestContrast(mark, window);
    qInfo("%s: %.2f:1 against the swatch, %.2f:1 against the window", QTest::currentDataTag(), onSwatch, onWindow);
    lowestOnSwatch[palette].offer(onSwatch, codeOf(index));
    lowestOnWindow[palette].offer(onWindow, codeOf(index));
    QVERIFY2(onSwatch >= wantedContrast,
             qPrintable(QStringLiteral("%1:1 against the swatch").arg(onSwatch, 0, 'f', 2)));
    QVERIFY2(onWindow >= wantedContrast,
             qPrintable(QStringLiteral("%1:1 against the window").arg(onWindow, 0, 'f', 2)));
}

QTEST_MAIN(FocusMarkTest)
#include "tst_focusmark.moc"
