// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "form1.h"
#include "form1layout.h"
#include "frmscrollbarslayout.h"
#include "mainwindowfixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QScreen>

#include <cmath>
#include <set>

// Run once for each of QT_SCALE_FACTOR 1, 1.5 and 2: the windows keep their
// layout tables' proportions, every caption fits, and the icons stay sharp.
class ScalingTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void controlsKeepTheTablesProportions();
    void captionsAndTextsFit();
    void iconsStaySharp();

private:
    Form1 *openAbout();
    template <std::size_t N>
    void checkAgainstTable(QWidget *window, const std::array<layout::Control, N> &controls, qreal factor);
    MainWindowFixture main;
};

void ScalingTest::init()
{
    main.create();
    QVERIFY(main.show());
}

void ScalingTest::cleanup()
{
    main.destroy();
    qDeleteAll(MainWindowFixture::aboutWindows());
}

Form1 *ScalingTest::openAbout()
{
    Form1 *about = main.clickAbout();
    return about && QTest::qWaitForWindowExposed(about) ? about : nullptr;
}

template <std::size_t N>
void ScalingTest::checkAgainstTable(QWidget *window, const std::array<layout::Control, N> &controls, qreal factor)
{
    const QPixmap grabbed = window->grab();
    QCOMPARE(grabbed.devicePixelRatio(), factor);
    QCOMPARE(grabbed.size(), (QSizeF(window->size()) * factor).toSize());
    for (const layout::Control &row : controls) {
        auto *widget = window->findChild<QWidget *>(QString::fromLatin1(row.name));
        QVERIFY2(widget, row.name);
        const int height = row.kind == layout::Kind::Line ? 1 : row.height / 15;
        const QRect logical(widget->mapTo(window, QPoint(0, 0)), widget->size());
        const QPoint origin =
            row.inside ? window->findChild<QWidget *>(QString::fromLatin1(row.inside))->mapTo(window, QPoint(0, 0))
                       : QPoint(0, 0);
        QCOMPARE(logical, QRect(origin + QPoint(row.left / 15, row.top / 15), QSize(row.width / 15, height)));
        // On the device the control covers its share of the window at this factor.
        const QSize device = widget->grab().size();
        QVERIFY2(std::abs(device.width() - logical.width() * factor) <= 1, row.name);
        QVERIFY2(std::abs(device.height() - logical.height() * factor) <= 1, row.name);
    }
}

void ScalingTest::controlsKeepTheTablesProportions()
{
    const qreal factor = main.window->devicePixelRatioF();
    const qreal asked = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
    QCOMPARE(factor, asked);
    checkAgainstTable(main.window, frmScrollBarsLayout::controls, factor);
    Form1 *about = openAbout();
    QVERIFY(about);
    checkAgainstTable(about, form1Layout::controls, factor);
}

void ScalingTest::captionsAndTextsFit()
{
    Form1 *about = openAbout();
    QVERIFY(about);
    for (QWidget *window : {static_cast<QWidget *>(main.window.data()), static_cast<QWidget *>(about)}) {
        for (QLabel *label : window->findChildren<QLabel *>()) {
            const QRectF needed =
                QFontMetricsF(label->font(), label)
                    .boundingRect(label->contentsRect(), Qt::TextWordWrap | Qt::TextShowMnemonic, label->text());
            QVERIFY2(QRectF(label->contentsRect()).contains(needed), qPrintable(label->objectName()));
        }
        for (QPushButton *button : window->findChildren<QPushButton *>()) {
            const qreal needed = QFontMetricsF(button->font(), button)
                                     .horizontalAdvance(QString(button->text()).remove(QLatin1Char('&')));
            QVERIFY2(needed + 8 <= button->width(), qPrintable(button->objectName()));
        }
        for (QGroupBox *frame : window->findChildren<QGroupBox *>())
            QVERIFY(QFontMetricsF(frame->font(), frame).horizontalAdvance(frame->title()) + 8 <= frame->width());
    }
}

void ScalingTest::iconsStaySharp()
{
    const qreal factor = main.window->devicePixelRatioF();
    Form1 *about = openAbout();
    QVERIFY(about);
    for (QWidget *window : {static_cast<QWidget *>(main.window.data()), static_cast<QWidget *>(about)}) {
        for (int logical : {16, 32}) {
            const QImage shown = window->windowIcon().pixmap(QSize(logical, logical), factor).toImage();
            QVERIFY(shown.width() >= std::lround(logical * factor));
            // A 16-colour picture enlarged without blurring keeps its few colours.
            std::set<QRgb> colours;
            for (int y = 0; y < shown.height(); ++y) {
                for (int x = 0; x < shown.width(); ++x) {
                    if (qAlpha(shown.pixel(x, y)) != 0)
                        colours.insert(shown.pixel(x, y));
                }
            }
            QVERIFY2(colours.size() <= 16, qPrintable(QStringLiteral("%1 colours").arg(colours.size())));
        }
    }
}

QTEST_MAIN(ScalingTest)
#include "tst_scaling.moc"
