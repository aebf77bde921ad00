#pragma once

#include "frmscrollbars.h"
#include "pushbutton.h"
#include "scrollbar.h"
#include "textbox.h"

#include <QPointer>
#include <QTest>

// The main window as a user meets it, and its controls by their names.
struct MainWindowFixture {
    QPointer<frmScrollBars> window;

    void create() { window = new frmScrollBars; }

    bool show()
    {
        window->Show();
        return QTest::qWaitForWindowActive(window);
    }

    void destroy() { delete window.data(); }

    template <typename Control> Control *get(const char *name) const
    {
        return window->findChild<Control *>(QString::fromLatin1(name));
    }
    ScrollBar *bar(const char *name) const { return get<ScrollBar>(name); }
    TextBox *box(const char *name) const { return get<TextBox>(name); }
    PushButton *button(const char *name) const { return get<PushButton>(name); }
    QString text(const char *name) const { return box(name)->text(); }
    ColourValueType swatch() const { return box("txtColor")->backColor(); }
    ColourValueType mix() const
    {
        return ColourValue(static_cast<ChannelValue>(bar("hsbRed")->value()),
                           static_cast<ChannelValue>(bar("hsbGreen")->value()),
                           static_cast<ChannelValue>(bar("hsbBlue")->value()));
    }
};
