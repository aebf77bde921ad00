// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "mainwindowfixture.h"

#include "accessibility.h"
#include "channelrules.h"
#include "patience.h"
#include "warnings.h"

namespace {

// Drives the main window for the tests and reads back what it shows. create() must come first,
// since the clicks and readings find their controls by name in the window it makes. The readings
// come from the painted colour, the bars' values and the boxes' texts, and record() takes one at
// each bar event.
constexpr std::array channelBars{"hsbRed", "hsbGreen", "hsbBlue"};
constexpr std::array channelBoxes{"Text1", "Text2", "Text3", "Text4", "Text5", "Text6"};

} // namespace

QString describe(const QList<Seen> &seen)
{
    QStringList lines;
    for (const Seen &s : seen)
        lines << QStringLiteral("%1 swatch %2 [%3]").arg(s.bar).arg(s.swatch).arg(s.boxes.join(QLatin1Char('|')));
    return lines.join(QLatin1Char('\n'));
}

void MainWindowFixture::create()
{
    // Comes before the window is built, so that warnings from its construction count too.
    failOnUnexpectedWarnings();
    // As the program's start-up does.
    installAccessibility();
    window = new frmScrollBars;
}

bool MainWindowFixture::show()
{
    window->Show();
    return QTest::qWaitForWindowActive(window, patienceMs);
}

ColourValueType MainWindowFixture::swatch() const
{
    // Read from the colour Qt paints it with, not through the box's own
    // conversion, which could undo a slip of the program's.
    const QColor base = box("txtColor")->palette().color(QPalette::Base);
    return colourOf(base.red(), base.green(), base.blue());
}

ColourValueType MainWindowFixture::mix() const
{
    // Worked out from the bars alone, so comparing it with swatch() shows whether the painted
    // colour followed them.
    return colourOf(bar("hsbRed")->value(), bar("hsbGreen")->value(), bar("hsbBlue")->value());
}

QList<Form1 *> MainWindowFixture::aboutWindows()
{
    QList<Form1 *> found;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *about = qobject_cast<Form1 *>(widget);
        // A window that is hidden but not yet deleted is still among the top-level widgets, hence
        // the test for visibility.
        if (about && about->isVisible())
            found << about;
    }
    return found;
}

Form1 *MainWindowFixture::clickAbout() const
{
    QTest::mouseClick(button("Command3"), Qt::LeftButton);
    // Null when no About window is showing, as value() gives a default for an index out of range.
    return aboutWindows().value(0);
}

QStringList MainWindowFixture::visibleState() const
{
    QStringList state{QString::number(swatch())};
    for (const char *name : channelBars)
        state << QString::number(bar(name)->value());
    for (const char *name : channelBoxes)
        state << text(name);
    state << text("Text7") << text("txtColor");
    return state;
}

void MainWindowFixture::record(QObject *context, QList<Seen> &seen, void (ScrollBar::*event)()) const
{
    for (const char *name : channelBars) {
        // The probe keeps a reference to seen and a pointer to this fixture, so both must last as
        // long as the connection, which ends with context or the bar.
        QObject::connect(bar(name), event, context, [this, &seen, name] {
            QStringList boxes;
            for (const char *box : channelBoxes)
                boxes << text(box);
            seen << Seen{QString::fromLatin1(name), swatch(), boxes};
        });
    }
}
