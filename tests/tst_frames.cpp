// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "form1.h"
#include "mainwindowfixture.h"

#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QStyleFactory>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <numeric>
#include <optional>

// Run once for each of QT_SCALE_FACTOR 1, 1.5 and 2: in the grabbed pixels of
// each window, under several styles and palettes, every frame's top border
// runs through its caption and stays clear of the controls inside it.
namespace {

int distance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// Twice as near the text colour as the background: a glyph's body, not its
// softened edge.
bool isInk(QRgb pixel, const QPalette &palette)
{
    return 2 * distance(pixel, palette.color(QPalette::WindowText).rgb()) <
           distance(pixel, palette.color(QPalette::Window).rgb());
}

// A blend of the two colours, as where a glyph's edge covers part of a line.
bool isBlendOf(QRgb pixel, QRgb a, QRgb b)
{
    const std::array<int, 3> from{qRed(a), qGreen(a), qBlue(a)};
    const std::array<int, 3> to{qRed(b), qGreen(b), qBlue(b)};
    const std::array<int, 3> seen{qRed(pixel), qGreen(pixel), qBlue(pixel)};
    std::size_t widest = 0;
    for (std::size_t i = 1; i < 3; ++i) {
        if (std::abs(to[i] - from[i]) > std::abs(to[widest] - from[widest]))
            widest = i;
    }
    const int span = to[widest] - from[widest];
    const double share = span == 0 ? 0.0 : std::clamp(double(seen[widest] - from[widest]) / span, 0.0, 1.0);
    for (std::size_t i = 0; i < 3; ++i) {
        if (std::abs(seen[i] - (from[i] + share * (to[i] - from[i]))) > 12)
            return false;
    }
    return true;
}

QPalette paletteNamed(const QString &name)
{
    if (name == QLatin1String("dark"))
        return {QColor(53, 53, 53), QColor(53, 53, 53)};
    if (name == QLatin1String("adwaita")) {
        // The colours GNOME's light theme hands to Qt programs.
        QPalette adwaita(QColor(0xf6, 0xf5, 0xf4), QColor(0xf6, 0xf5, 0xf4));
        adwaita.setColor(QPalette::WindowText, QColor(0x2e, 0x34, 0x36));
        adwaita.setColor(QPalette::Text, QColor(0x2e, 0x34, 0x36));
        return adwaita;
    }
    return QApplication::style()->standardPalette();
}

// A frame as it appears in a grab of its window, in device pixels, rows
// counted from the frame's top.
class FramePixels {
public:
    FramePixels(const QImage &grabbed, qreal deviceRatio, const QGroupBox *frame, const QWidget *shown)
        : image(grabbed),
          ratio(deviceRatio),
          window(shown),
          palette(frame->palette()),
          area(onDevice(frame))
    {
        for (const QWidget *child : frame->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            controls << child;
    }

    struct Border {
        // cppcheck-suppress unusedStructMember ; read through std::optional, which cppcheck does not follow
        int row = 0;
        QRgb colour = 0;
    };

    // The first row holding a long run of one colour other than the
    // background, outside the controls that cover the frame.
    std::optional<Border> topBorder() const
    {
        const int longRun = qRound(16 * ratio);
        const QRgb background = palette.color(QPalette::Window).rgb();
        for (int y = area.top(); y <= area.bottom(); ++y) {
            int run = 0;
            QRgb colour = 0;
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (covered(x, y) || distance(pixel, background) <= 16)
                    run = 0;
                else if (run > 0 && distance(pixel, colour) <= 8)
                    ++run;
                else {
                    run = 1;
                    colour = pixel;
                }
                if (run >= longRun)
                    return Border{y - area.top(), colour};
            }
        }
        return std::nullopt;
    }

    // The rows above every control: where the caption is.
    std::optional<std::pair<int, int>> captionRows() const
    {
        return inkRows(area.adjusted(0, 0, 0, firstControlRow() - area.height()));
    }

    // The box the caption's glyphs fill, in device pixels of the grab: the
    // rows above every control that hold ink, and the columns of that ink.
    std::optional<QRect> captionBox() const
    {
        const auto captionSpan = captionRows();
        if (!captionSpan)
            return std::nullopt;
        std::optional<std::pair<int, int>> columns;
        for (int y = captionSpan->first + area.top(); y <= captionSpan->second + area.top(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (covered(x, y) || !isInk(image.pixel(x, y), palette))
                    continue;
                columns =
                    columns ? std::pair(std::min(columns->first, x), std::max(columns->second, x)) : std::pair(x, x);
            }
        }
        if (!columns)
            return std::nullopt;
        return QRect(QPoint(columns->first, captionSpan->first + area.top()),
                     QPoint(columns->second, captionSpan->second + area.top()));
    }

    // The border is etched: rows of its colour over rows of a lighter one.
    // This is the lighter one, taken where the border runs clear of the
    // caption, near the frame's right end.
    QRgb lightUnder(const Border &border) const
    {
        const int x = area.right() - qRound(6 * ratio);
        int y = area.top() + border.row;
        while (y < area.bottom() && distance(image.pixel(x, y), border.colour) <= 8)
            ++y;
        return image.pixel(x, y);
    }

    // The pixels in the box where the etched border shows: its colour with
    // its lighter rows beneath. Text drawn on the background blends only
    // the two, so a glyph's softened edge never looks like this.
    QList<QPoint> borderShowingIn(const QRect &box, const Border &border) const
    {
        const QRgb light = lightUnder(border);
        QList<QPoint> showing;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                int below = y;
                while (below < image.height() - 1 && distance(image.pixel(x, below), border.colour) <= 8)
                    ++below;
                if (below > y && distance(image.pixel(x, below), light) <= 8)
                    showing << QPoint(x - area.left(), y - area.top());
            }
        }
        return showing;
    }

    int firstControlRow() const
    {
        return std::accumulate(controls.begin(), controls.end(), area.height(),
                               [this](int first, const QWidget *control) {
                                   return std::min(first, onDevice(control).top() - area.top());
                               });
    }

    QList<const QLabel *> labels() const
    {
        QList<const QLabel *> found;
        for (const QWidget *control : controls) {
            if (auto *label = qobject_cast<const QLabel *>(control))
                found << label;
        }
        return found;
    }

    // The rows of the label's glyphs that a line in the border's colour runs
    // across: the line fills every gap the glyphs leave, so the whole row is
    // line, glyph or a blend of the two, and the background shows nowhere.
    // In a clean row the background between words and after the text shows.
    QList<int> rowsCrossed(const QLabel *label, QRgb border) const
    {
        QList<int> crossed;
        const QRect rect = onDevice(label);
        const QRgb text = palette.color(QPalette::WindowText).rgb();
        const QRgb background = palette.color(QPalette::Window).rgb();
        const auto glyphs = inkRows(rect);
        if (!glyphs)
            return crossed;
        for (int y = glyphs->first + area.top(); y <= glyphs->second + area.top(); ++y) {
            int seen = 0;
            int stretch = 0;
            int longest = 0;
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (covered(x, y)) {
                    stretch = 0;
                    continue;
                }
                ++seen;
                const bool hidden = distance(pixel, background) > 8 && isBlendOf(pixel, border, text);
                stretch = hidden ? stretch + 1 : 0;
                longest = std::max(longest, stretch);
            }
            if (seen > 0 && 10 * longest >= 9 * seen)
                crossed << y - area.top();
        }
        return crossed;
    }

    std::optional<std::pair<int, int>> inkRows(const QRect &rect) const
    {
        std::optional<std::pair<int, int>> span;
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                if (!covered(x, y) && isInk(image.pixel(x, y), palette)) {
                    const int row = y - area.top();
                    span = span ? std::pair(span->first, row) : std::pair(row, row);
                    break;
                }
            }
        }
        return span;
    }

private:
    QRect onDevice(const QWidget *widget) const
    {
        const QRectF logical(widget->mapTo(window, QPoint(0, 0)), widget->size());
        return QRectF(logical.topLeft() * ratio, logical.size() * ratio).toAlignedRect() & image.rect();
    }

    // Under a control that hides what the frame draws there; a label's
    // glyphs hide only themselves.
    bool covered(int x, int y) const
    {
        return std::ranges::any_of(controls, [&](const QWidget *control) {
            return !qobject_cast<const QLabel *>(control) && onDevice(control).contains(x, y);
        });
    }

    const QImage &image;
    qreal ratio;
    const QWidget *window;
    QPalette palette;
    QRect area;
    QList<const QWidget *> controls;
};

QString rows(const std::optional<std::pair<int, int>> &span)
{
    return span ? QStringLiteral("%1-%2").arg(span->first).arg(span->second) : QStringLiteral("none");
}

QString rows(const QList<int> &each)
{
    QStringList texts;
    for (int row : each)
        texts << QString::number(row);
    return texts.join(QLatin1Char(','));
}

} // namespace

class FramesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void captionSitsOnTheBorderClearOfTheContents_data();
    void captionSitsOnTheBorderClearOfTheContents();
    void framesAreGroupingsNamedByTheirCaptions_data();
    void framesAreGroupingsNamedByTheirCaptions();

private:
    static void addFrames(bool eachLook);
    std::optional<QWidget *> showRow();

    QString originalStyle;
    MainWindowFixture main;
};

void FramesTest::initTestCase()
{
    originalStyle = QApplication::style()->name();
}

void FramesTest::cleanup()
{
    main.destroy();
    qDeleteAll(MainWindowFixture::aboutWindows());
    QApplication::setStyle(originalStyle);
    QApplication::setPalette(QApplication::style()->standardPalette());
}

// Each frame of both windows, under each look or under the platform's own.
void FramesTest::addFrames(bool eachLook)
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("palette");
    const QList<QStringList> frames{{"main", "Frame1", "Current RGB Values:"},
                                    {"main", "Frame2", "Current Hex Value:"},
                                    {"about", "Frame1", "About Tintsmith!"},
                                    {"about", "Frame2", "Author Info:"}};
    const QList<QStringList> looks = eachLook ? QList<QStringList>{{"Fusion", "standard"},
                                                                   {"Fusion", "dark"},
                                                                   {"Fusion", "adwaita"},
                                                                   {"Windows", "standard"},
                                                                   {"Windows", "dark"}}
                                              : QList<QStringList>{{QApplication::style()->name(), "standard"}};
    for (const QStringList &frame : frames) {
        for (const QStringList &look : looks) {
            const QString row = QStringList{frame[0], frame[1], look[0], look[1]}.join(QLatin1Char(' '));
            QTest::newRow(qPrintable(row)) << frame[0] << frame[1] << frame[2] << look[0] << look[1];
        }
    }
}

// Shows the row's window (the main window, or the About window opened from it)
// in the row's style and palette. Nothing where this Qt has no such style; a
// null window where it did not show.
std::optional<QWidget *> FramesTest::showRow()
{
    QFETCH(QString, window);
    QFETCH(QString, style);
    QFETCH(QString, palette);
    if (!QStyleFactory::keys().contains(style, Qt::CaseInsensitive))
        return std::nullopt;
    QApplication::setStyle(style);
    QApplication::setPalette(paletteNamed(palette));
    main.create();
    if (!main.show())
        return nullptr;
    if (window == QLatin1String("main"))
        return main.window;
    Form1 *about = main.clickAbout();
    return about && QTest::qWaitForWindowExposed(about) ? about : nullptr;
}

void FramesTest::captionSitsOnTheBorderClearOfTheContents_data()
{
    addFrames(true);
}

void FramesTest::captionSitsOnTheBorderClearOfTheContents()
{
    QFETCH(QString, frame);
    const std::optional<QWidget *> row = showRow();
    if (!row)
        QSKIP("this Qt has no such style");
    QWidget *shown = *row;
    QVERIFY(shown);
    auto *box = shown->findChild<QGroupBox *>(frame);
    QVERIFY(box);
    const QPixmap grabbed = shown->grab();
    const QImage image = grabbed.toImage();
    const FramePixels pixels(image, grabbed.devicePixelRatio(), box, shown);

    const auto border = pixels.topBorder();
    QVERIFY2(border, "no border found");
    const auto caption = pixels.captionRows();
    QVERIFY2(caption, "no caption found above the controls");
    const int firstControl = pixels.firstControlRow();
    qInfo("border row %d, caption rows %s, first control row %d", border->row, qPrintable(rows(caption)), firstControl);
    QVERIFY2(caption->first <= border->row && border->row <= caption->second,
             qPrintable(QStringLiteral("border row %1 outside caption rows %2").arg(border->row).arg(rows(caption))));
    QVERIFY2(border->row < firstControl,
             qPrintable(QStringLiteral("border row %1, first control row %2").arg(border->row).arg(firstControl)));
    const auto captionBox = pixels.captionBox();
    QVERIFY2(captionBox, "no caption's glyphs found");
    const QRgb background = box->palette().color(QPalette::Window).rgb();
    QVERIFY2(distance(pixels.lightUnder(*border), background) > 8, "the border has no lighter rows to tell it by");
    const QList<QPoint> showing = pixels.borderShowingIn(*captionBox, *border);
    QVERIFY2(showing.isEmpty(), qPrintable(QStringLiteral("the border shows through the caption at %1 of its pixels, "
                                                          "the first at %2,%3 from the frame's corner")
                                               .arg(showing.size())
                                               .arg(showing.value(0).x())
                                               .arg(showing.value(0).y())));
    for (const QLabel *label : pixels.labels()) {
        const QList<int> crossed = pixels.rowsCrossed(label, border->colour);
        QVERIFY2(
            crossed.isEmpty(),
            qPrintable(QStringLiteral("a line crosses %1 in rows %2").arg(label->objectName()).arg(rows(crossed))));
    }
}

// The names depend on no look and no scale.
void FramesTest::framesAreGroupingsNamedByTheirCaptions_data()
{
    addFrames(false);
}

void FramesTest::framesAreGroupingsNamedByTheirCaptions()
{
    QFETCH(QString, frame);
    QFETCH(QString, caption);
    const std::optional<QWidget *> row = showRow();
    if (!row)
        QSKIP("this Qt has no such style");
    QWidget *shown = *row;
    QVERIFY(shown);
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(shown->findChild<QGroupBox *>(frame));
    QVERIFY(face);
    QCOMPARE(face->role(), QAccessible::Grouping);
    QCOMPARE(face->text(QAccessible::Name), caption);
}

QTEST_MAIN(FramesTest)
#include "tst_frames.moc"
