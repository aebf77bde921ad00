// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "captionsfit.h"
#include "form1.h"
#include "mainwindowfixture.h"

#include <QScreen>

#include <array>
#include <cmath>
#include <set>

// Run once for each of QT_SCALE_FACTOR 1, 1.5 and 2: every control stands
// where the windows' description puts it, every caption fits, and the icons
// stay sharp.
namespace {

constexpr const char *mainWindow = "frmScrollBars";
constexpr const char *aboutWindow = "Form1";

// Where the description puts each window's client area and each control, in
// logical pixels (its twips divided by 15, worked out by hand), the control's
// place counted from the window's client area even inside a frame, and the
// control it lies in. A line is one pixel high.
struct Placed {
    const char *window;
    const char *name;   // nullptr: the window itself
    const char *inside; // the window's or a frame's name
    int left;
    int top;
    int width;
    int height;
};

// clang-format off
constexpr std::array described{
    Placed{mainWindow, nullptr,    nullptr,     184,  36, 379, 407},
    Placed{mainWindow, "lblRed",   mainWindow,   16,  80,  49,  17},
    Placed{mainWindow, "hsbRed",   mainWindow,   56,  80, 305,  17},
    Placed{mainWindow, "lblGreen", mainWindow,   16, 104,  49,  17},
    Placed{mainWindow, "hsbGreen", mainWindow,   56, 104, 305,  17},
    Placed{mainWindow, "lblBlue",  mainWindow,   16, 128,  49,  17},
    Placed{mainWindow, "hsbBlue",  mainWindow,   56, 128, 305,  17},
    Placed{mainWindow, "cmdClose", mainWindow,    8, 360,  97,  33},
    Placed{mainWindow, "txtColor", mainWindow,   16,  16, 345,  57},
    Placed{mainWindow, "Frame1",   mainWindow,   24, 160, 161,  89},
    Placed{mainWindow, "Label1",   "Frame1",     32, 224,  41,  17},
    Placed{mainWindow, "Label2",   "Frame1",     32, 200,  41,  17},
    Placed{mainWindow, "Label3",   "Frame1",     32, 176,  33,  17},
    Placed{mainWindow, "Text1",    "Frame1",     72, 224,  81,  19},
    Placed{mainWindow, "Text2",    "Frame1",     72, 200,  81,  19},
    Placed{mainWindow, "Text3",    "Frame1",     72, 176,  81,  19},
    Placed{mainWindow, "Command1", mainWindow,    8, 312, 137,  25},
    Placed{mainWindow, "Frame2",   mainWindow,  200, 160, 153,  89},
    Placed{mainWindow, "Text4",    "Frame2",    248, 176,  73,  19},
    Placed{mainWindow, "Text5",    "Frame2",    248, 200,  73,  19},
    Placed{mainWindow, "Text6",    "Frame2",    248, 224,  73,  19},
    Placed{mainWindow, "Label4",   "Frame2",    208, 176,  33,  17},
    Placed{mainWindow, "Label5",   "Frame2",    208, 200,  41,  17},
    Placed{mainWindow, "Label6",   "Frame2",    208, 224,  33,  17},
    Placed{mainWindow, "Label7",   mainWindow,    8, 264, 361,  41},
    Placed{mainWindow, "Label8",   mainWindow,  160, 320,  73,  17},
    Placed{mainWindow, "Text7",    mainWindow,  232, 320, 105,  19},
    Placed{mainWindow, "Command2", mainWindow,  136, 360, 105,  33},
    Placed{mainWindow, "Command3", mainWindow,  272, 360,  97,  33},
    Placed{mainWindow, "Line1",    mainWindow,    8, 256, 360,   1},
    Placed{mainWindow, "Line2",    mainWindow,    8, 344, 360,   1},
    Placed{aboutWindow, nullptr,    nullptr,     151, 114, 444, 258},
    Placed{aboutWindow, "Frame1",   aboutWindow,  16,   8, 401, 217},
    Placed{aboutWindow, "Label1",   "Frame1",     32,  32, 369,  57},
    Placed{aboutWindow, "Label2",   "Frame1",     32,  88, 361,  25},
    Placed{aboutWindow, "Frame2",   "Frame1",     24, 152, 377,  65},
    Placed{aboutWindow, "Label3",   "Frame2",     32, 168, 361,  41},
    Placed{aboutWindow, "Command1", aboutWindow, 136, 232, 169,  25},
    Placed{aboutWindow, "Label4",   "Frame1",     32, 112, 377,  41},
};
// clang-format on

} // namespace

class ScalingTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void scaleIsTheOneAsked();
    void placedAsDescribed_data();
    void placedAsDescribed();
    void everyControlIsDescribed_data();
    void everyControlIsDescribed();
    void captionsAndTextsFit_data();
    void captionsAndTextsFit();
    void iconsStaySharp();

private:
    QWidget *window(const QString &name);
    static void addWindows();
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

// The main window, or the About window opened with the mouse.
QWidget *ScalingTest::window(const QString &name)
{
    if (name == QLatin1String(mainWindow))
        return main.window;
    Form1 *about = main.clickAbout();
    return about && QTest::qWaitForWindowExposed(about) ? about : nullptr;
}

void ScalingTest::addWindows()
{
    QTest::addColumn<QString>("window");
    for (const char *name : {mainWindow, aboutWindow})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void ScalingTest::scaleIsTheOneAsked()
{
    const qreal asked = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
    QCOMPARE(main.window->devicePixelRatioF(), asked);
}

void ScalingTest::placedAsDescribed_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("inside");
    QTest::addColumn<QRect>("expected");
    for (const Placed &row : described) {
        QTest::addRow("%s %s", row.window, row.name ? row.name : "window")
            << QString::fromLatin1(row.window) << QString::fromLatin1(row.name) << QString::fromLatin1(row.inside)
            << QRect(row.left, row.top, row.width, row.height);
    }
}

void ScalingTest::placedAsDescribed()
{
    QFETCH(QString, window);
    QFETCH(QString, name);
    QFETCH(QString, inside);
    QFETCH(QRect, expected);
    QWidget *shown = this->window(window);
    QVERIFY(shown);
    if (name.isEmpty()) {
        QCOMPARE(shown->geometry(), expected);
        QCOMPARE(shown->minimumSize(), expected.size());
        QCOMPARE(shown->maximumSize(), expected.size());
        return;
    }
    auto *widget = shown->findChild<QWidget *>(name);
    QVERIFY(widget);
    QCOMPARE(widget->parentWidget()->objectName(), inside);
    QCOMPARE(QRect(widget->mapTo(shown, QPoint(0, 0)), widget->size()), expected);
}

// cppcheck-suppress functionStatic ; Qt Test calls each data function as a slot of the test object
void ScalingTest::everyControlIsDescribed_data()
{
    addWindows();
}

// No control is left out of the table above, so none escapes its check.
void ScalingTest::everyControlIsDescribed()
{
    QFETCH(QString, window);
    QWidget *shown = this->window(window);
    QVERIFY(shown);
    QStringList built;
    for (const QWidget *child : shown->findChildren<QWidget *>()) {
        if (!child->objectName().isEmpty() && !child->objectName().startsWith(QLatin1String("qt_")))
            built << child->objectName();
    }
    QStringList listed;
    for (const Placed &row : described) {
        if (row.name && window == QLatin1String(row.window))
            listed << QString::fromLatin1(row.name);
    }
    built.sort();
    listed.sort();
    QCOMPARE(built, listed);
}

// cppcheck-suppress functionStatic ; Qt Test calls each data function as a slot of the test object
void ScalingTest::captionsAndTextsFit_data()
{
    addWindows();
}

void ScalingTest::captionsAndTextsFit()
{
    QFETCH(QString, window);
    QWidget *shown = this->window(window);
    QVERIFY(shown);
    QCOMPARE(captionsThatDoNotFit(shown), QStringList());
}

void ScalingTest::iconsStaySharp()
{
    const qreal factor = main.window->devicePixelRatioF();
    QWidget *about = window(QString::fromLatin1(aboutWindow));
    QVERIFY(about);
    for (const QWidget *shown : {static_cast<QWidget *>(main.window.data()), about}) {
        for (int logical : {16, 32}) {
            const QImage icon = shown->windowIcon().pixmap(QSize(logical, logical), factor).toImage();
            QVERIFY(icon.width() >= std::lround(logical * factor));
            // A 16-colour picture enlarged without blurring keeps its few colours.
            std::set<QRgb> colours;
            for (int y = 0; y < icon.height(); ++y) {
                for (int x = 0; x < icon.width(); ++x) {
                    if (qAlpha(icon.pixel(x, y)) != 0)
                        colours.insert(icon.pixel(x, y));
                }
            }
            QVERIFY2(colours.size() <= 16, qPrintable(QStringLiteral("%1 colours").arg(colours.size())));
        }
    }
}

QTEST_MAIN(ScalingTest)
#include "tst_scaling.moc"
