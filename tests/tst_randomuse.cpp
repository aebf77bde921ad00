// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "commondialog.h"
#include "eventloop.h"
#include "form1.h"
#include "mainwindowfixture.h"
#include "modaldriver.h"
#include "paletteswatch.h"
#include "palettetable.h"
#include "scrollbardriver.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QTimer>
#include <QWindow>

#include <random>

// Random real user actions on the windows, checked after every one against a
// small model of what the windows must show. A failure names the seed and the
// action number: the same seed replays the same actions.

namespace {

constexpr std::array barNames{"hsbRed", "hsbGreen", "hsbBlue"};

// What the user must see.
struct Model {
    std::array<int, 3> channels{0, 0, 0};
    ColourValueType swatch = 0;
    QString code;
    QString typed;
    ColourValueType chooserColour = 0;
    bool mainOpen = true;
    bool aboutOpen = false;
    int lastWindowClosedCount = 0;

    ColourValueType mix() const
    {
        return ColourValue(static_cast<ChannelValue>(channels[0]), static_cast<ChannelValue>(channels[1]),
                           static_cast<ChannelValue>(channels[2]));
    }
    void setChannel(std::size_t channel, int value)
    {
        channels[channel] = std::clamp(value, 0, 255);
        swatch = mix();
    }
};

enum class Action {
    ArrowClick,
    TroughClick,
    ThumbDrag,
    KeyOnFocus,
    BarAccessKey,
    TabKey,
    TypeIntoSwatch,
    ShowMeCodeClick,
    ShowMeCodeAccessKey,
    PaletteChoice,
    OpenAbout,
    CloseAbout,
    CloseMain,
    ActivateWindow,
};

// How often each action comes, out of the sum. Access keys that press a
// button cost a tenth of a second each (Qt animates the press), so they are rare.
constexpr std::array<std::pair<Action, int>, 14> weights{{
    {Action::ArrowClick, 200},
    {Action::TroughClick, 120},
    {Action::ThumbDrag, 60},
    {Action::KeyOnFocus, 200},
    {Action::BarAccessKey, 60},
    {Action::TabKey, 40},
    {Action::TypeIntoSwatch, 30},
    {Action::ShowMeCodeClick, 60},
    {Action::ShowMeCodeAccessKey, 2},
    {Action::PaletteChoice, 40},
    {Action::OpenAbout, 20},
    {Action::CloseAbout, 20},
    {Action::CloseMain, 4},
    {Action::ActivateWindow, 20},
}};

class Driver : public QObject {
public:
    Driver(unsigned seed, int actions) : seed(seed), actionsLeft(actions), random(seed)
    {
        connect(qApp, &QGuiApplication::lastWindowClosed, this, [this] { ++lastWindowClosedSeen; });
        startProgram();
    }

    ~Driver() override
    {
        delete main.window.data();
        delete about.data();
    }

    void run()
    {
        QTimer::singleShot(0, this, [this] { step(); });
    }
    QString failure;

private:
    void step();
    QString perform(Action action);
    QString check() const;
    void startProgram();

    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }
    bool chance(int percent) { return pick(100) < percent; }
    Action pickAction();

    QString barClick(bool inTrough);
    QString thumbDrag();
    QString keyOnFocus();
    QString typeIntoSwatch();
    QString pressButton(const char *name, bool byAccessKey);
    QString paletteChoice(bool byAccessKey);
    QString openAbout(bool byAccessKey);
    QString closeAbout();
    QString closeMain();
    void activateMain();
    void closed(bool mainWindow);

    unsigned seed;
    int actionsLeft;
    int actionNumber = 0;
    std::mt19937 random;
    Model model;
    MainWindowFixture main;
    QPointer<Form1> about;
    int lastWindowClosedSeen = 0;
    QString stuck;
};

void Driver::startProgram()
{
    main.create();
    main.show();
    const int endedSoFar = model.lastWindowClosedCount;
    model = Model{};
    model.lastWindowClosedCount = endedSoFar;
}

Action Driver::pickAction()
{
    int total = 0;
    for (const auto &[action, weight] : weights)
        total += weight;
    int at = pick(total);
    for (const auto &[action, weight] : weights) {
        if (at < weight)
            return action;
        at -= weight;
    }
    return Action::ArrowClick;
}

void Driver::step()
{
    if (actionsLeft-- <= 0) {
        QCoreApplication::exit(0);
        return;
    }
    ++actionNumber;
    // With both windows gone the program has ended; the next user starts it again.
    if (!model.mainOpen && !model.aboutOpen)
        startProgram();
    const QString what = perform(pickAction());
    QCoreApplication::sendPostedEvents();
    const QString wrong = check();
    if (!wrong.isEmpty()) {
        failure = QStringLiteral("seed %1, action %2 (%3): %4").arg(seed).arg(actionNumber).arg(what, wrong);
        QCoreApplication::exit(0);
        return;
    }
    QTimer::singleShot(0, this, [this] { step(); });
}

QString Driver::perform(Action action)
{
    const bool mainOpen = model.mainOpen;
    switch (action) {
    case Action::ArrowClick:
        return mainOpen ? barClick(false) : QString();
    case Action::TroughClick:
        return mainOpen ? barClick(true) : QString();
    case Action::ThumbDrag:
        return mainOpen ? thumbDrag() : QString();
    case Action::KeyOnFocus:
        return mainOpen ? keyOnFocus() : QString();
    case Action::BarAccessKey: {
        if (!mainOpen)
            return {};
        activateMain();
        const int bar = pick(3);
        QTest::keyClick(main.window, "RGB"[bar], Qt::AltModifier);
        return QStringLiteral("Alt+%1").arg("RGB"[bar]);
    }
    case Action::TabKey:
        if (!mainOpen)
            return {};
        activateMain();
        QTest::keyClick(QApplication::focusWidget(), chance(70) ? Qt::Key_Tab : Qt::Key_Backtab);
        return QStringLiteral("Tab");
    case Action::TypeIntoSwatch:
        return mainOpen ? typeIntoSwatch() : QString();
    case Action::ShowMeCodeClick:
        return mainOpen ? pressButton("Command1", false) : QString();
    case Action::ShowMeCodeAccessKey:
        return mainOpen ? pressButton("Command1", true) : QString();
    case Action::PaletteChoice:
        return mainOpen ? paletteChoice(chance(5)) : QString();
    case Action::OpenAbout:
        return mainOpen ? openAbout(chance(5)) : QString();
    case Action::CloseAbout:
        return model.aboutOpen ? closeAbout() : QString();
    case Action::CloseMain:
        return mainOpen ? closeMain() : QString();
    case Action::ActivateWindow:
        if (model.aboutOpen && chance(50)) {
            about->activateWindow();
            return QStringLiteral("activate About");
        }
        if (mainOpen)
            activateMain();
        return QStringLiteral("activate main");
    }
    return {};
}

void Driver::activateMain()
{
    main.window->activateWindow();
    if (!QTest::qWaitForWindowActive(main.window))
        stuck = QStringLiteral("the main window would not become active");
}

QString Driver::barClick(bool inTrough)
{
    const int bar = pick(3);
    const bool add = chance(50);
    // At a limit the thumb covers that side of the trough; there is nothing to click.
    if (inTrough && model.channels[bar] == (add ? 255 : 0))
        return QStringLiteral("no trough at the limit");
    const QStyle::SubControl part = inTrough ? (add ? QStyle::SC_ScrollBarAddPage : QStyle::SC_ScrollBarSubPage)
                                             : (add ? QStyle::SC_ScrollBarAddLine : QStyle::SC_ScrollBarSubLine);
    scrollbardriver::click(main.bar(barNames[bar]), part);
    const int change = inTrough ? 10 : 1;
    model.setChannel(bar, model.channels[bar] + (add ? change : -change));
    return QStringLiteral("%1 %2 of %3").arg(add ? "right" : "left", inTrough ? "trough" : "arrow", barNames[bar]);
}

QString Driver::thumbDrag()
{
    const int bar = pick(3);
    const int target = pick(256);
    ScrollBar *scrollBar = main.bar(barNames[bar]);
    scrollbardriver::dragThumbThrough(scrollBar, {pick(256), pick(256), pick(256), target});
    // Pixels do not map one to one onto 256 values; take the bar's value when it
    // lies within a step of the target, and let check() catch anything else.
    const int reached = scrollBar->value();
    model.setChannel(bar, std::abs(reached - target) <= 1 ? reached : target);
    return QStringLiteral("drag %1 to %2").arg(barNames[bar]).arg(target);
}

QString Driver::keyOnFocus()
{
    activateMain();
    QWidget *focus = QApplication::focusWidget();
    if (!focus || focus->window() != main.window)
        return QStringLiteral("no focus in the main window");
    const std::array keys{Qt::Key_Right,    Qt::Key_Left, Qt::Key_Up,     Qt::Key_Down,   Qt::Key_PageUp,
                          Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End,    Qt::Key_Return, Qt::Key_Space,
                          Qt::Key_Escape,   Qt::Key_Tab,  Qt::Key_Backtab};
    Qt::Key key = keys[static_cast<std::size_t>(pick(static_cast<int>(keys.size())))];
    QString what = QStringLiteral("key %1 on %2").arg(key, 0, 16).arg(focus->objectName());

    if (auto *bar = qobject_cast<ScrollBar *>(focus)) {
        const auto channel = static_cast<std::size_t>(
            std::distance(barNames.begin(), std::ranges::find(barNames, bar->objectName().toStdString())));
        const int value = model.channels[channel];
        const std::map<Qt::Key, int> moves{{Qt::Key_Right, value + 1},
                                           {Qt::Key_Down, value + 1},
                                           {Qt::Key_Left, value - 1},
                                           {Qt::Key_Up, value - 1},
                                           {Qt::Key_PageDown, value + 10},
                                           {Qt::Key_PageUp, value - 10},
                                           {Qt::Key_Home, 0},
                                           {Qt::Key_End, 255}};
        QTest::keyClick(focus, key);
        if (const auto move = moves.find(key); move != moves.end())
            model.setChannel(channel, move->second);
        return what;
    }
    if (auto *button = qobject_cast<PushButton *>(focus)) {
        if (key == Qt::Key_Return || key == Qt::Key_Space)
            return pressButton(button->objectName().toLatin1().constData(), false) + QStringLiteral(" by key");
        QTest::keyClick(focus, key);
        return what;
    }
    // In the swatch, Space would type at a cursor the model does not follow.
    if (focus->objectName() == QStringLiteral("txtColor") && key == Qt::Key_Space)
        key = Qt::Key_Home;
    QTest::keyClick(focus, key);
    return what;
}

QString Driver::typeIntoSwatch()
{
    TextBox *swatch = main.box("txtColor");
    QTest::mouseClick(swatch, Qt::LeftButton);
    QTest::keyClick(swatch, Qt::Key_End);
    QString text;
    for (int i = pick(4) + 1; i > 0; --i)
        text += QChar(u'a' + pick(26));
    QTest::keyClicks(swatch, text);
    model.typed += text;
    return QStringLiteral("type %1").arg(text);
}

QString Driver::pressButton(const char *name, bool byAccessKey)
{
    const QString button = QString::fromLatin1(name);
    if (button == QStringLiteral("Command2"))
        return paletteChoice(byAccessKey);
    if (button == QStringLiteral("Command3"))
        return openAbout(byAccessKey);
    if (button == QStringLiteral("cmdClose"))
        return closeMain();
    if (byAccessKey) {
        activateMain();
        QTest::keyClick(main.window, Qt::Key_S, Qt::AltModifier);
        QTest::qWait(150); // the press is animated
    } else {
        QTest::mouseClick(main.button(name), Qt::LeftButton);
    }
    model.code = QString::fromStdString(HtmlCode(HexPair(static_cast<ChannelValue>(model.channels[0])),
                                                 HexPair(static_cast<ChannelValue>(model.channels[1])),
                                                 HexPair(static_cast<ChannelValue>(model.channels[2]))));
    return QStringLiteral("SHOW ME CODE");
}

QString Driver::paletteChoice(bool byAccessKey)
{
    const int how = pick(6);
    const auto &row = paletteTable[static_cast<std::size_t>(pick(static_cast<int>(paletteTable.size())))];
    std::optional<ColourValueType> chosen;
    const auto ran = modaldriver::whenModalOpens([&](QDialog *dialog) {
        auto *swatch = dialog->findChild<PaletteSwatch *>(
            QStringLiteral("swatch ") +
            QString::fromStdString(HtmlCode(HexPair(row.red), HexPair(row.green), HexPair(row.blue))));
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        switch (how) {
        case 0:
            QTest::mouseClick(swatch, Qt::LeftButton);
            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
            chosen = row.colour;
            break;
        case 1:
            QTest::mouseDClick(swatch, Qt::LeftButton);
            chosen = row.colour;
            break;
        case 2: {
            const std::array arrows{Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
            for (int i = pick(6); i > 0; --i)
                QTest::keyClick(QApplication::focusWidget(), arrows[static_cast<std::size_t>(pick(4))]);
            for (auto *each : dialog->findChildren<PaletteSwatch *>()) {
                if (each->isChecked())
                    chosen = each->colour();
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            break;
        }
        case 3:
            QTest::mouseClick(swatch, Qt::LeftButton);
            QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
            break;
        case 4:
            QTest::mouseClick(swatch, Qt::LeftButton);
            QTest::keyClick(dialog, Qt::Key_Escape);
            break;
        default:
            dialog->windowHandle()->close();
        }
    });
    if (byAccessKey) {
        activateMain();
        QTest::keyClick(main.window, Qt::Key_P, Qt::AltModifier);
        if (!QTest::qWaitFor([&] { return *ran && !QApplication::activeModalWidget(); }))
            stuck = QStringLiteral("the colour dialog did not open and close");
    } else {
        QTest::mouseClick(main.button("Command2"), Qt::LeftButton);
    }
    if (chosen) {
        model.chooserColour = *chosen;
        const Channels channels = ChannelsOf(*chosen);
        model.channels = {channels.red, channels.green, channels.blue};
        model.swatch = *chosen;
    }
    return QStringLiteral("palette, way %1, %2").arg(how).arg(chosen ? QString::number(*chosen) : "cancelled");
}

QString Driver::openAbout(bool byAccessKey)
{
    if (byAccessKey) {
        activateMain();
        QTest::keyClick(main.window, Qt::Key_A, Qt::AltModifier);
        QTest::qWait(150);
    } else {
        main.clickAbout();
    }
    about = MainWindowFixture::aboutWindows().value(0);
    model.aboutOpen = true;
    return QStringLiteral("open About");
}

QString Driver::closeAbout()
{
    auto *close = about->findChild<QPushButton *>(QStringLiteral("Command1"));
    const int how = pick(4);
    if (how == 0) {
        QTest::mouseClick(close, Qt::LeftButton);
    } else if (how == 1) {
        about->activateWindow();
        if (!QTest::qWaitForWindowActive(about))
            stuck = QStringLiteral("the About window would not become active");
        QTest::keyClick(close, chance(50) ? Qt::Key_Return : Qt::Key_Space);
    } else if (how == 2) {
        about->windowHandle()->close();
    } else {
        // Escape is no way to close it.
        QTest::keyClick(close, Qt::Key_Escape);
        return QStringLiteral("Escape on About");
    }
    closed(false);
    return QStringLiteral("close About, way %1").arg(how);
}

QString Driver::closeMain()
{
    if (chance(50))
        QTest::mouseClick(main.button("cmdClose"), Qt::LeftButton);
    else
        main.window->windowHandle()->close();
    closed(true);
    return QStringLiteral("close main window");
}

void Driver::closed(bool mainWindow)
{
    (mainWindow ? model.mainOpen : model.aboutOpen) = false;
    if (!model.mainOpen && !model.aboutOpen)
        ++model.lastWindowClosedCount;
}

QString Driver::check() const
{
    if (!stuck.isEmpty())
        return stuck;
    if (lastWindowClosedSeen != model.lastWindowClosedCount)
        return QStringLiteral("the program ended %1 times, expected %2")
            .arg(lastWindowClosedSeen)
            .arg(model.lastWindowClosedCount);
    if (QApplication::activeModalWidget())
        return QStringLiteral("a dialog was left open");
    const qsizetype aboutWindows = MainWindowFixture::aboutWindows().size();
    if (aboutWindows != (model.aboutOpen ? 1 : 0))
        return QStringLiteral("%1 About windows open").arg(aboutWindows);
    if (main.window.isNull() != !model.mainOpen)
        return model.mainOpen ? QStringLiteral("main window gone") : QStringLiteral("main window not destroyed");
    if (!model.mainOpen)
        return {};

    QStringList expected{QString::number(model.swatch)};
    for (int value : model.channels)
        expected << QString::number(value);
    for (std::size_t box : {2, 1, 0}) // Text1 blue, Text2 green, Text3 red
        expected << QString::fromStdString(DecimalText(static_cast<ChannelValue>(model.channels[box])));
    for (std::size_t box : {0, 1, 2}) // Text4 red, Text5 green, Text6 blue
        expected << QString::fromStdString(HexPair(static_cast<ChannelValue>(model.channels[box])));
    expected << model.code << model.typed;
    const QStringList shown = main.visibleState();
    if (shown != expected)
        return QStringLiteral("shows [%1], expected [%2]").arg(shown.join(u'|'), expected.join(u'|'));
    const auto *chooser = main.window->findChild<CommonDialog *>(QStringLiteral("CommonDialog1"));
    if (chooser->Color() != model.chooserColour)
        return QStringLiteral("chooser holds %1, expected %2").arg(chooser->Color()).arg(model.chooserColour);
    return {};
}

} // namespace

class RandomUseTest : public QObject {
    Q_OBJECT

private slots:
    void randomUse_data();
    void randomUse();
};

void RandomUseTest::randomUse_data()
{
    QTest::addColumn<unsigned>("seed");
    for (unsigned seed = 1; seed <= 8; ++seed)
        QTest::addRow("seed-%u", seed) << seed;
}

void RandomUseTest::randomUse()
{
    QFETCH(unsigned, seed);
    // Set by the test run; the program itself reads no environment.
    const int actions = qEnvironmentVariableIntValue("TINTSMITH_RANDOM_ACTIONS");
    QApplication::setQuitOnLastWindowClosed(false);
    Driver driver(seed, actions > 0 ? actions : 2000);
    driver.run();
    QCOMPARE(runEventLoop(30 * 60 * 1000), 0);
    QVERIFY2(driver.failure.isEmpty(), qPrintable(driver.failure));
}

QTEST_MAIN(RandomUseTest)
#include "tst_randomuse.moc"
