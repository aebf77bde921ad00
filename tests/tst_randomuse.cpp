// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "channelrules.h"
#include "commondialog.h"
#include "eventloop.h"
#include "form1.h"
#include "mainwindowfixture.h"
#include "modaldriver.h"
#include "palettecolours.h"
#include "paletteswatch.h"
#include "scrollbardriver.h"
#include "typeahead.h"
#include "windowclick.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QSignalSpy>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <numeric>
#include <random>
#include <thread>

// Random real user actions on the windows, checked after every one against a
// small model of what the windows must show. The seed and the number of
// actions are the run's two inputs (TINTSMITH_RANDOM_SEED and
// TINTSMITH_RANDOM_ACTIONS; without them, the seeds and count the build was
// configured with). A failure names the seed and the action number and prints
// the command that replays the same actions. An action that does not finish
// in time ends the run with the same names.

namespace {

// The position is the channel number used throughout: 0 red, 1 green, 2 blue. It also indexes
// Model::channels and the letters of "RGB" for the access keys, so the three must keep the same
// order.
constexpr std::array barNames{"hsbRed", "hsbGreen", "hsbBlue"};

// What the user must see.
struct Model {
    // Red, green, blue, each from 0 to 255.
    std::array<int, 3> channels{0, 0, 0};
    ColourValueType swatch = 0;
    // The code as of the last press of SHOW ME CODE. It is deliberately not recalculated when a
    // channel changes.
    QString code;
    // Everything typed so far, in order; typeIntoSwatch() always adds at the end.
    QString typed;
    // The last colour accepted in the chooser. Cancelling leaves it, and so does moving the bars.
    ColourValueType chooserColour = 0;
    bool mainOpen = true;
    bool aboutOpen = false;
    // How often both windows have been closed so far. Unlike the other fields it carries over when
    // the program is started again.
    int lastWindowClosedCount = 0;

    ColourValueType mix() const { return colourOf(channels[0], channels[1], channels[2]); }
    // Takes values beyond the limits and holds them as a bar would: 250 + 10 becomes 255, and 0 -
    // 1 stays 0. Callers can therefore add a step without looking at the limit first.
    void setChannel(std::size_t channel, int value)
    {
        channels[channel] = std::clamp(value, 0, 255);
        swatch = mix();
    }
};

// A new action needs a row in actionKinds to be picked and a case in perform() to do anything.
enum class Action : std::uint8_t {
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
    RestoreAbout,
    CloseAbout,
    CloseAboutUnderChooser,
    CloseMain,
    ActivateWindow,
    AccessKeysTypedAhead,
};

struct ActionKind {
    Action action;
    const char *name;
    // The share of the total: at 4 out of 944, closing the main window comes about once in 236
    // picks. Changing a weight or the order of the rows changes which actions a given seed
    // produces.
    int weight;
};

// How often each action comes, out of the sum.
constexpr std::array<ActionKind, 17> actionKinds{{
    {Action::ArrowClick, "arrow click", 200},
    {Action::TroughClick, "trough click", 120},
    {Action::ThumbDrag, "thumb drag", 60},
    {Action::KeyOnFocus, "key on the focus", 200},
    {Action::BarAccessKey, "bar access key", 60},
    {Action::TabKey, "tab key", 40},
    {Action::TypeIntoSwatch, "typing into the swatch", 30},
    {Action::ShowMeCodeClick, "SHOW ME CODE click", 60},
    {Action::ShowMeCodeAccessKey, "SHOW ME CODE access key", 20},
    {Action::PaletteChoice, "palette choice", 40},
    {Action::OpenAbout, "open About", 20},
    {Action::RestoreAbout, "About minimized and pressed again", 10},
    {Action::CloseAbout, "close About", 20},
    {Action::CloseAboutUnderChooser, "close About while the chooser is open", 10},
    {Action::CloseMain, "close main window", 4},
    {Action::ActivateWindow, "activate a window", 20},
    {Action::AccessKeysTypedAhead, "access keys typed ahead", 30},
}};

// Summed at compile time from the table, so a changed weight needs no second edit.
constexpr int totalWeight = std::accumulate(actionKinds.begin(), actionKinds.end(), 0,
                                            [](int sum, const ActionKind &kind) { return sum + kind.weight; });

// Ends the process when an action has not finished by its deadline, naming it.
// A thread of its own, so that it fires wherever the action is stuck: in a
// dialog's event loop, in a wait, or in code that takes no events at all.
class ActionDeadline {
public:
    // The watching thread runs from construction on, but no deadline applies until the first
    // start().
    explicit ActionDeadline(std::chrono::seconds limit)
        : limit(limit)
    {
    }

    // Starts the clock again for the next action, which what names.
    void start(std::string what)
    {
        {
            // Name, deadline and counter change under one lock, so the watcher cannot pair a new
            // name with an old deadline. The lock is released before the notification, which lets
            // the woken thread take it straight away.
            std::scoped_lock lock(mutex);
            current = std::move(what);
            due = std::chrono::steady_clock::now() + limit;
            ++started;
        }
        wake.notify_one();
    }

private:
    // Waits out one deadline after another. While the counter moves on in time, it takes the new
    // deadline and waits again; when the time runs out first, it ends the process.
    void watch(const std::stop_token &stop)
    {
        std::unique_lock lock(mutex);
        // Sleeps until the first action, since due holds no meaningful time before that.
        wake.wait(lock, stop, [this] { return started > 0; });
        while (!stop.stop_requested()) {
            // Remembers which action is being timed; a different counter value later means that
            // action has finished and another has begun.
            const unsigned long watched = started;
            const auto until = due;
            // start(), on the test's own thread, moves started on.
            // cppcheck-suppress knownConditionTrueFalse
            if (wake.wait_until(lock, stop, until, [this, watched] { return started != watched; }))
                continue;
            // The wait also returns false when the object is being destroyed, which must not be
            // reported as a missed deadline.
            if (stop.stop_requested())
                return;
            // Written straight to stderr, because the test's own thread is the one that is stuck
            // and cannot report anything. The lock is still held, so the name cannot change while
            // it is printed.
            std::fprintf(stderr, "FAIL!  : %s: did not finish within %lld s\n", current.c_str(),
                         static_cast<long long>(limit.count()));
            // _Exit() does not flush the output streams, so without this the message and earlier
            // output could be lost.
            std::fflush(nullptr);
            // Ends the process without running destructors or exit handlers, which might wait for
            // the stuck thread.
            std::_Exit(EXIT_FAILURE);
        }
    }

    const std::chrono::seconds limit;
    std::mutex mutex;
    // The _any variant is needed because it is the one whose waits accept a stop token.
    std::condition_variable_any wake;
    std::string current;
    // On the steady clock, so that setting the system time neither triggers nor delays the
    // deadline.
    std::chrono::steady_clock::time_point due;
    unsigned long started = 0;
    // Being last, it is also destroyed first: its destructor requests a stop and joins while the
    // mutex and the condition still exist.
    std::jthread watcher{[this](const std::stop_token &stop) { watch(stop); }}; // last: the others exist when it runs
};

// Generous for a loaded machine: an action takes milliseconds, and the waits
// inside one give up after a few seconds.
constexpr std::chrono::seconds actionDeadline{20};

// The command that runs this seed with this many actions again, alone.
QString replayCommand(unsigned seed, int actions)
{
    const QString emulator = QStringLiteral(TINTSMITH_RANDOM_EMULATOR);
    // The last two places have no space between them; the emulator brings its own, so an empty one
    // leaves no gap in the command.
    return QStringLiteral("QT_QPA_PLATFORM=offscreen TINTSMITH_RANDOM_SEED=%1 TINTSMITH_RANDOM_ACTIONS=%2 %3%4")
        .arg(seed)
        .arg(actions)
        .arg(emulator.isEmpty() ? QString() : emulator + u' ')
        .arg(QCoreApplication::applicationFilePath());
}

// Plays the user and keeps the model in step. run() queues the first step(); each step picks an
// action, performs it on the windows and in the model, compares the two in check() and queues the
// next. Helpers return a description for the failure message and report trouble through stuck.
// Every random decision comes from the one generator, so an added, removed or reordered draw
// changes what a seed replays.
class Driver : public QObject {
public:
    Driver(unsigned seed, int actions)
        : seed(seed),
          actions(actions),
          actionsLeft(actions),
          replay(replayCommand(seed, actions)),
          random(seed)
    {
        // Connected before the first window exists, so that no end of the program goes uncounted.
        connect(qApp, &QGuiApplication::lastWindowClosed, this, [this] { ++lastWindowClosedSeen; });
        startProgram();
    }

    // Either pointer may already be null if its window was closed during the run; deleting null
    // does nothing.
    ~Driver() override
    {
        delete main.window.data();
        delete about.data();
    }

    void run()
    {
        // Only queues the first step. The work begins when the caller runs the event loop, which
        // the exit() calls in step() need in order to end it.
        QTimer::singleShot(0, this, [this] { step(); });
    }
    // Where a run that has not ended by its guard stands.
    QString unfinished(int guardSeconds) const
    {
        return QStringLiteral("seed %1: %2 of %3 actions started within %4 s\n   replay with: %5")
            .arg(seed)
            .arg(actionNumber)
            .arg(actions)
            .arg(guardSeconds)
            .arg(replay);
    }
    // Empty as long as no check has failed. The event loop ends with 0 either way, so this is what
    // tells a failed run from a good one.
    QString failure;

private:
    void step();
    QString perform(Action action);
    QString check() const;
    void startProgram();

    // A number from 0 to count - 1; count must be at least 1.
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }
    // With 70, the draws 0 to 69 give true and 70 to 99 give false.
    bool chance(int percent) { return pick(100) < percent; }
    const ActionKind &pickAction();

    QString barClick(bool inTrough);
    QString thumbDrag();
    QString keyOnFocus();
    QString typeIntoSwatch();
    QString pressButton(const char *name, bool byAccessKey);
    void pressByAccessKey(const char *name, Qt::Key key);
    QString paletteChoice(bool byAccessKey, const std::function<void()> &meanwhile = {});
    QString openAbout(bool byAccessKey);
    QString restoreAbout();
    QString closeAbout();
    QString closeAboutUnderChooser();
    QString closeMain();
    QString accessKeysTypedAhead();
    void activateMain();
    void closed(bool mainWindow);

    unsigned seed;
    int actions;
    int actionsLeft;
    QString replay;
    int actionNumber = 0;
    std::mt19937 random;
    Model model;
    MainWindowFixture main;
    // Turns null by itself when the About window is destroyed.
    QPointer<Form1> about;
    // Counted from the application's own signal, to be compared with the model's count.
    int lastWindowClosedSeen = 0;
    // Set when something awaited did not happen. Nothing resets it, since the check after the same
    // action reports it and ends the run.
    QString stuck;
    ActionDeadline deadline{actionDeadline};
};

void Driver::startProgram()
{
    main.create();
    main.show();
    // lastWindowClosedSeen is not reset on a restart, so the model's count must survive its own
    // reset or the two would no longer agree.
    const int endedSoFar = model.lastWindowClosedCount;
    model = Model{};
    model.lastWindowClosedCount = endedSoFar;
}

const ActionKind &Driver::pickAction()
{
    // Walks the table, taking off each weight that is passed. A draw of 330 becomes 130 after the
    // arrow click and 10 after the trough click, which is below 60 and so picks the thumb drag.
    int at = pick(totalWeight);
    for (const ActionKind &kind : actionKinds) {
        if (at < kind.weight)
            return kind;
        at -= kind.weight;
    }
    // Not reached while the draw is below the sum of the weights; it gives the function a result
    // on every path.
    return actionKinds.front();
}

void Driver::step()
{
    // Counts down after the comparison: with 3 actions, three calls perform one and the fourth
    // ends the event loop.
    if (actionsLeft-- <= 0) {
        QCoreApplication::exit(0);
        return;
    }
    ++actionNumber;
    const ActionKind &kind = pickAction();
    // The clock starts before a possible restart of the program, so a hang while the window is
    // being created is caught too. The name of the kind is used because the detailed description
    // exists only after the action.
    deadline.start(QStringLiteral("seed %1, action %2 (%3), replay with: %4")
                       .arg(seed)
                       .arg(actionNumber)
                       .arg(kind.name, replay)
                       .toStdString());
    // With both windows gone the program has ended; the next user starts it again.
    if (!model.mainOpen && !model.aboutOpen)
        startProgram();
    const QString what = perform(kind.action);
    // Delivers what the action left in the queue, so that check() sees the windows after their
    // updates.
    QCoreApplication::sendPostedEvents();
    const QString wrong = check();
    if (!wrong.isEmpty()) {
        failure = QStringLiteral("seed %1, action %2 (%3): %4\n   replay with: %5")
                      .arg(seed)
                      .arg(actionNumber)
                      .arg(what, wrong, replay);
        QCoreApplication::exit(0);
        return;
    }
    // Goes back through the event loop instead of calling itself, so the stack does not grow and
    // each action starts from a new turn of the loop.
    QTimer::singleShot(0, this, [this] { step(); });
}

// An action whose window is not open does nothing and returns an empty text, but still uses up its
// number. Bar access keys, Tab and activation leave the model alone: the focus is not modelled,
// and keyOnFocus() asks the application for it instead.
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
    case Action::RestoreAbout:
        return mainOpen && model.aboutOpen ? restoreAbout() : QString();
    case Action::CloseAbout:
        return model.aboutOpen ? closeAbout() : QString();
    case Action::CloseAboutUnderChooser:
        return mainOpen && model.aboutOpen ? closeAboutUnderChooser() : QString();
    case Action::CloseMain:
        return mainOpen ? closeMain() : QString();
    case Action::AccessKeysTypedAhead:
        return mainOpen ? accessKeysTypedAhead() : QString();
    case Action::ActivateWindow:
        // With About closed, the first condition already fails and no random number is drawn, so
        // the draws depend on the model's state as well as on the seed.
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

// Key actions call this first because the application has a focus widget only in its active
// window. A failure does not stop the action; check() reports it afterwards.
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
    // Add is the right-hand part and Sub the left-hand one; Page is the trough and Line the arrow.
    const QStyle::SubControl part = inTrough ? (add ? QStyle::SC_ScrollBarAddPage : QStyle::SC_ScrollBarSubPage)
                                             : (add ? QStyle::SC_ScrollBarAddLine : QStyle::SC_ScrollBarSubLine);
    scrollbardriver::click(main.bar(barNames[bar]), part);
    const int change = inTrough ? 10 : 1;
    // An arrow may be clicked at a limit, where setChannel() holds the value just as the bar must.
    model.setChannel(bar, model.channels[bar] + (add ? change : -change));
    return QStringLiteral("%1 %2 of %3").arg(add ? "right" : "left", inTrough ? "trough" : "arrow", barNames[bar]);
}

QString Driver::thumbDrag()
{
    const int bar = pick(3);
    const int target = pick(256);
    ScrollBar *scrollBar = main.bar(barNames[bar]);
    // Visits three random places before the target, so the drag can turn back on itself. A braced
    // list is evaluated from left to right, which keeps the draws in the same order on a replay.
    scrollbardriver::dragThumbThrough(scrollBar, {pick(256), pick(256), pick(256), target});
    // Pixels do not map one to one onto 256 values; take the bar's value when it
    // lies within a step of the target, and let check() catch anything else.
    const int reached = scrollBar->value();
    // For target 100, a bar at 101 is accepted and the model takes 101. A bar at 103 leaves the
    // model at 100, and check() then reports the difference.
    model.setChannel(bar, std::abs(reached - target) <= 1 ? reached : target);
    return QStringLiteral("drag %1 to %2").arg(barNames[bar]).arg(target);
}

QString Driver::keyOnFocus()
{
    activateMain();
    QWidget *focus = QApplication::focusWidget();
    // Without a focus in this window there is no control whose reaction could be predicted.
    if (!focus || focus->window() != main.window)
        return QStringLiteral("no focus in the main window");
    const std::array keys{Qt::Key_Right,    Qt::Key_Left, Qt::Key_Up,     Qt::Key_Down,   Qt::Key_PageUp,
                          Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End,    Qt::Key_Return, Qt::Key_Space,
                          Qt::Key_Escape,   Qt::Key_Tab,  Qt::Key_Backtab};
    Qt::Key key = keys[static_cast<std::size_t>(pick(static_cast<int>(keys.size())))];
    QString what = QStringLiteral("key %1 on %2").arg(key, 0, 16).arg(focus->objectName());

    if (auto *bar = qobject_cast<ScrollBar *>(focus)) {
        // The focused bar's position in barNames is its channel number.
        const auto channel = static_cast<std::size_t>(
            std::distance(barNames.begin(), std::ranges::find(barNames, bar->objectName().toStdString())));
        const int value = model.channels[channel];
        // Where each key should take the bar; Down raises the value and Up lowers it. Return,
        // Space, Escape and the Tab keys are missing because they must not move it. Results
        // outside 0 to 255 are held by setChannel().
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
        // On a button the remaining keys may move the focus, but they must not press it, so the
        // model stays as it is.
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
    // Moves the cursor to the end, since the click may have put it anywhere and the model only
    // appends.
    QTest::keyClick(swatch, Qt::Key_End);
    QString text;
    // One to four letters from a to z.
    for (int i = pick(4) + 1; i > 0; --i)
        text += QChar(u'a' + pick(26));
    QTest::keyClicks(swatch, text);
    model.typed += text;
    return QStringLiteral("type %1").arg(text);
}

// Buttons other than Command1 are passed on to the methods that know their effect on the model.
// Only SHOW ME CODE is handled here: it copies the current channels into the code, so 255, 128, 0
// gives FF8000.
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
        pressByAccessKey(name, Qt::Key_S);
    } else {
        QTest::mouseClick(main.button(name), Qt::LeftButton);
    }
    model.code = htmlCode(model.channels[0], model.channels[1], model.channels[2]);
    return QStringLiteral("SHOW ME CODE");
}

void Driver::pressByAccessKey(const char *name, Qt::Key key)
{
    activateMain();
    // The press comes at once, before the key's handling is done.
    QSignalSpy clicked(main.button(name), &QAbstractButton::clicked);
    QTest::keyClick(main.window, key, Qt::AltModifier);
    if (clicked.isEmpty())
        stuck = QStringLiteral("Alt+%1 did not press %2 at once").arg(QChar(static_cast<char16_t>(key))).arg(name);
}

// Meanwhile runs inside the open dialog, before the user picks.
QString Driver::paletteChoice(bool byAccessKey, const std::function<void()> &meanwhile)
{
    // Ways 0 to 2 accept a colour, by OK, double click or arrows and Return. Ways 3 to 5 give up,
    // by Cancel, Escape or closing the dialog.
    const int how = pick(6);
    const auto &[red, green, blue] =
        paletteColours[static_cast<std::size_t>(pick(static_cast<int>(paletteColours.size())))];
    const QString swatchName = QStringLiteral("swatch ") + htmlCode(red, green, blue);
    const ColourValueType swatchColour = colourOf(red, green, blue);
    // Stays empty when the dialog is cancelled, and the model is then left untouched.
    std::optional<ColourValueType> chosen;
    // Must be set up before the button is pressed. The handler works on this function's local
    // variables by reference, so the dialog has to be finished before the function returns.
    const auto ran = modaldriver::whenModalOpens([&](QDialog *dialog) {
        if (meanwhile)
            meanwhile();
        auto *swatch = dialog->findChild<PaletteSwatch *>(swatchName);
        if (!swatch) {
            stuck = QStringLiteral("the chooser has no %1").arg(swatchName);
            // Closes the dialog even though the test has failed, because an open one would keep
            // the run inside it until the deadline.
            dialog->reject();
            return;
        }
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        switch (how) {
        case 0:
            QTest::mouseClick(swatch, Qt::LeftButton);
            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
            chosen = swatchColour;
            break;
        case 1:
            QTest::mouseDClick(swatch, Qt::LeftButton);
            chosen = swatchColour;
            break;
        case 2: {
            const std::array arrows{Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
            // Up to five random arrow steps, which may also run against the edge of the palette;
            // where they lead is not predicted.
            for (int i = pick(6); i > 0; --i)
                QTest::keyClick(QApplication::focusWidget(), arrows[static_cast<std::size_t>(pick(4))]);
            // Asks which swatch is checked while the dialog is still open, since Return closes it.
            // The model thus expects whatever colour the user would see selected.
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
    if (byAccessKey)
        pressByAccessKey("Command2", Qt::Key_P);
    else
        QTest::mouseClick(main.button("Command2"), Qt::LeftButton);
    // Read as soon as the press is over, so the dialog must have been opened and dealt with during
    // it.
    if (!*ran)
        stuck = QStringLiteral("the colour dialog did not open");
    if (chosen) {
        model.chooserColour = *chosen;
        // One choice sets the bars, the swatch and the chooser's own colour together. The code and
        // the typed text stay as they were.
        model.channels = channelsOf(*chosen);
        model.swatch = *chosen;
    }
    return QStringLiteral("palette, way %1, %2").arg(how).arg(chosen ? QString::number(*chosen) : "cancelled");
}

QString Driver::openAbout(bool byAccessKey)
{
    if (byAccessKey)
        pressByAccessKey("Command3", Qt::Key_A);
    else
        main.clickAbout();
    // value(0) gives null when there is no About window. The model says open all the same, so
    // check() then reports the missing window.
    about = MainWindowFixture::aboutWindows().value(0);
    model.aboutOpen = true;
    // Shown and brought to the front, whether it was new, behind or minimized.
    if (about && !QTest::qWaitForWindowActive(about))
        stuck = QStringLiteral("About did not come to the front");
    return QStringLiteral("open About");
}

QString Driver::restoreAbout()
{
    // As the window manager does it: About has no minimize button of its own.
    about->windowHandle()->showMinimized();
    // The window state changes with a later event, so it has to be waited for.
    if (!QTest::qWaitFor([this] { return about->isMinimized(); }))
        stuck = QStringLiteral("About would not minimize");
    activateMain();
    // Pressing the button must bring back the existing window: check() fails if About is still
    // minimized or if a second one has been opened.
    return QStringLiteral("minimize About, then ") + openAbout(chance(10));
}

QString Driver::closeAbout()
{
    // About has a Command1 of its own, separate from SHOW ME CODE in the main window.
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
        // Returns before closed(), because the model must go on expecting About to be open.
        return QStringLiteral("Escape on About");
    }
    closed(false);
    return QStringLiteral("close About, way %1").arg(how);
}

// Closes About from inside the open chooser, then lets paletteChoice() finish in any of its ways.
// perform() calls it only with both windows open, so about can be used without a null check.
QString Driver::closeAboutUnderChooser()
{
    const int bar = pick(3);
    const QString what = paletteChoice(false, [this, bar] {
        // The chooser blocks the main window only.
        const QStringList before = main.visibleState();
        ScrollBar *scrollBar = main.bar(barNames[bar]);
        clickThroughWindow(scrollBar, scrollbardriver::centreOf(scrollBar, QStyle::SC_ScrollBarAddLine));
        // The click changes what the window shows only if the window takes it.
        // cppcheck-suppress knownConditionTrueFalse
        if (main.visibleState() != before)
            stuck = QStringLiteral("the main window took a click while the chooser was open");
        auto *close = about->findChild<QPushButton *>(QStringLiteral("Command1"));
        clickThroughWindow(close, close->rect().center());
        // Checked while the chooser is still open; after it, a close that had merely been held
        // back would look the same.
        if (!MainWindowFixture::aboutWindows().isEmpty())
            stuck = QStringLiteral("About did not close while the chooser was open");
    });
    // The main window is still open, so this does not count as an end of the program.
    closed(false);
    return QStringLiteral("close About under the chooser, ") + what;
}

QString Driver::closeMain()
{
    if (chance(50))
        QTest::mouseClick(main.button("cmdClose"), Qt::LeftButton);
    else
        main.window->windowHandle()->close();
    // About may stay open after this. The program then goes on, and just the actions that need
    // About alone still have an effect.
    closed(true);
    return QStringLiteral("close main window");
}

// A burst of keys typed ahead while the program was busy: a bar's access key,
// then bar keys, more bars' access keys and SHOW ME CODE's, each acting in
// its turn; perhaps ended by Color Palette, whose chooser then blocks the
// keys after it, or by Close, which leaves them no window.
QString Driver::accessKeysTypedAhead()
{
    using typeahead::Stroke;
    activateMain();
    constexpr std::array barKeys{Qt::Key_R, Qt::Key_G, Qt::Key_B};
    // The bar that the arrow keys will reach. It is known from the start because the burst always
    // begins with a bar's access key.
    auto focused = static_cast<std::size_t>(pick(3));
    typeahead::Strokes strokes{{barKeys[focused], Qt::AltModifier}};
    QStringList names{QStringLiteral("Alt+%1").arg("RGB"[focused])};
    // Up to four more strokes: a quarter change the bar, a quarter are Alt+S and half are arrows.
    // The model is moved on while the list is built, before any key has been sent.
    for (int i = pick(5); i > 0; --i) {
        switch (pick(4)) {
        case 0:
            focused = static_cast<std::size_t>(pick(3));
            strokes << Stroke{barKeys[focused], Qt::AltModifier};
            names << QStringLiteral("Alt+%1").arg("RGB"[focused]);
            break;
        case 1:
            strokes << Stroke{Qt::Key_S, Qt::AltModifier};
            names << QStringLiteral("Alt+S");
            // Takes the channels as they stand at this place in the burst. With red at 0, the keys
            // Right, Alt+S, Right must end with red at 2 but the code 010000.
            model.code = htmlCode(model.channels[0], model.channels[1], model.channels[2]);
            break;
        default: {
            const bool up = chance(50);
            strokes << Stroke{up ? Qt::Key_Right : Qt::Key_Left, Qt::NoModifier};
            names << (up ? QStringLiteral("Right") : QStringLiteral("Left"));
            model.setChannel(focused, model.channels[focused] + (up ? 1 : -1));
        }
        }
    }
    // One burst in eight ends with the chooser and one in eight with Close; the other six have no
    // special ending.
    const int ending = pick(8);
    const bool palette = ending == 0;
    const bool close = ending == 1;
    if (palette || close) {
        strokes << Stroke{palette ? Qt::Key_P : Qt::Key_C, Qt::AltModifier};
        names << (palette ? QStringLiteral("Alt+P") : QStringLiteral("Alt+C"));
        // Keys after it change nothing.
        for (int i = pick(3); i > 0; --i) {
            // These strokes are sent but deliberately not entered in the model, so any effect they
            // had would show up in check().
            strokes << (chance(50) ? Stroke{Qt::Key_Right, Qt::NoModifier} : Stroke{Qt::Key_S, Qt::AltModifier});
            names << (strokes.back().key == Qt::Key_Right ? QStringLiteral("Right") : QStringLiteral("Alt+S"));
        }
    }

    // Captured by reference below because it gets its value only after the handler is set up. It
    // is still null if the dialog opens before typeAhead() has returned, hence the test for null
    // there.
    std::shared_ptr<bool> handled;
    // The chooser is cancelled once every key has come: the window stays as it was.
    const auto chooserRan = palette ? modaldriver::whenModalOpens([&handled, this](QDialog *dialog) {
        if (!QTest::qWaitFor([&handled] { return handled && *handled; }))
            stuck = QStringLiteral("the keys typed after Alt+P were never handled");
        QTest::keyClick(dialog, Qt::Key_Escape);
    })
                                    : nullptr;
    handled = typeahead::typeAhead(main.window->windowHandle(), strokes);
    if (!QTest::qWaitFor([&handled] { return *handled; }))
        stuck = QStringLiteral("the typed-ahead keys were never handled");
    // chooserRan is null without the palette ending, so palette has to be tested first.
    if (palette && !*chooserRan)
        stuck = QStringLiteral("Alt+P typed ahead opened no chooser");
    if (close)
        closed(true);
    return QStringLiteral("typed ahead: ") + names.join(u' ');
}

// Counts an end only when the second of the two windows goes. Closing the main window with About
// open adds nothing; closing About afterwards adds one.
void Driver::closed(bool mainWindow)
{
    (mainWindow ? model.mainOpen : model.aboutOpen) = false;
    if (!model.mainOpen && !model.aboutOpen)
        ++model.lastWindowClosedCount;
}

// Compares the windows with the model and returns the first difference, or an empty text. A wait
// that failed comes first, since later differences could merely follow from it.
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
    if (model.aboutOpen && MainWindowFixture::aboutWindows().front()->isMinimized())
        return QStringLiteral("About is minimized");
    if (main.window.isNull() != !model.mainOpen)
        return model.mainOpen ? QStringLiteral("main window gone") : QStringLiteral("main window not destroyed");
    // There are no controls left to read, so this has to come before anything that uses the main
    // window.
    if (!model.mainOpen)
        return {};

    // Built in the order visibleState() lists things: swatch, three bars, three decimal boxes,
    // three hex boxes, code, typed text. The lists are compared by position, so both must change
    // together.
    QStringList expected{QString::number(model.swatch)};
    for (int value : model.channels)
        expected << QString::number(value);
    for (std::size_t box : {2, 1, 0}) // Text1 blue, Text2 green, Text3 red
        expected << decimalText(model.channels[box]);
    for (std::size_t box : {0, 1, 2}) // Text4 red, Text5 green, Text6 blue
        expected << hexPair(model.channels[box]);
    expected << model.code << model.typed;
    const QStringList shown = main.visibleState();
    if (shown != expected)
        return QStringLiteral("shows [%1], expected [%2]").arg(shown.join(u'|'), expected.join(u'|'));
    // The chooser's colour is not visible in the window, so it is read from the object itself.
    // After a cancel it must still be the colour last accepted.
    const auto *chooser = main.window->findChild<CommonDialog *>(QStringLiteral("CommonDialog1"));
    if (chooser->Color() != model.chooserColour)
        return QStringLiteral("chooser holds %1, expected %2").arg(chooser->Color()).arg(model.chooserColour);
    return {};
}

} // namespace

// Turns each seed into a data row of its own and runs a Driver for it, so that a failing seed is
// reported by name.
class RandomUseTest : public QObject {
    Q_OBJECT

private slots:
    void randomUse_data();
    void randomUse();
};

void RandomUseTest::randomUse_data()
{
    QTest::addColumn<unsigned>("seed");
    // One seed given, as the soak and a replay give it, or the build's seeds.
    const unsigned given = qEnvironmentVariable("TINTSMITH_RANDOM_SEED").toUInt();
    // A variable that is unset or not a number reads as 0, which selects the build's seeds from 1
    // upwards. Seed 0 therefore cannot be asked for.
    const unsigned first = given > 0 ? given : 1;
    const unsigned last = given > 0 ? given : TINTSMITH_RANDOM_SEEDS;
    for (unsigned seed = first; seed <= last; ++seed)
        QTest::addRow("seed-%u", seed) << seed;
}

void RandomUseTest::randomUse()
{
    QFETCH(unsigned, seed);
    // Set by the test run; the program itself reads no environment.
    const int given = qEnvironmentVariableIntValue("TINTSMITH_RANDOM_ACTIONS");
    // Closing the last window is one of the actions and would otherwise end the event loop early.
    // The lastWindowClosed signal that the driver counts still comes.
    QApplication::setQuitOnLastWindowClosed(false);
    // Created anew for each seed, so no window, model or generator state passes from one row to
    // the next.
    Driver driver(seed, given > 0 ? given : TINTSMITH_RANDOM_ACTIONS);
    driver.run();
    // Within Qt Test's and CTest's limits, so that a run too slow to end still
    // names its seed and replay.
    const bool ended = runEventLoop(TINTSMITH_RANDOM_GUARD_S * 1000) == 0;
    // Comes before the check of failure, because a run cut off by the guard has recorded none and
    // would otherwise pass.
    QVERIFY2(ended, qPrintable(driver.unfinished(TINTSMITH_RANDOM_GUARD_S)));
    QVERIFY2(driver.failure.isEmpty(), qPrintable(driver.failure));
}

QTEST_MAIN(RandomUseTest)
#include "tst_randomuse.moc"
