// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#pragma once

#include "form1.h"
#include "frmscrollbars.h"
#include "pushbutton.h"
#include "scrollbar.h"
#include "textbox.h"

#include <QPointer>
#include <QTest>

// What a probe sees each time a bar delivers an event.
struct Seen {
    QString bar;
    ColourValueType swatch = 0;
    QStringList boxes; // Text1 .. Text6

    bool operator==(const Seen &) const = default;
};

QString describe(const QList<Seen> &seen);

// The main window as a user meets it, and its controls by their names.
struct MainWindowFixture {
    QPointer<frmScrollBars> window;

    // Also makes the running test fail on any Qt warning it did not expect.
    void create();
    bool show();
    void destroy() { delete window.data(); }

    template <typename Control> Control *get(const char *name) const
    {
        return window->findChild<Control *>(QString::fromLatin1(name));
    }
    ScrollBar *bar(const char *name) const { return get<ScrollBar>(name); }
    TextBox *box(const char *name) const { return get<TextBox>(name); }
    PushButton *button(const char *name) const { return get<PushButton>(name); }
    QString text(const char *name) const { return box(name)->text(); }
    // The colour the swatch is painted with, and the one the bars mix.
    ColourValueType swatch() const;
    ColourValueType mix() const;

    // The About windows on the screen: none, or the one.
    static QList<Form1 *> aboutWindows();
    // Presses "About" with the mouse; returns the About window then showing.
    Form1 *clickAbout() const;

    // Everything the window shows, to compare before and after an action.
    QStringList visibleState() const;

    // Connects a probe, after the window's own handlers, to one event of all
    // three bars; it appends what the window shows each time the event arrives.
    void record(QObject *context, QList<Seen> &seen, void (ScrollBar::*event)()) const;
};
