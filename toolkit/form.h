// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#pragma once

#include "layout.h"

#include <QPointer>
#include <QWidget>

#include <span>

// A top-level window built from its layout: fixed size, its client area placed
// on the screen, its controls created, named, stacked and put in tab order.
// Unloading it (its close box, or Unload) destroys it and its controls.
class Form : public QWidget {
    Q_OBJECT

public:
    // Shows the window without modality and brings it to the front.
    void Show();
    void Unload();
    bool isUnloaded() const { return unloaded; }

    // What screen readers take the window for, as its layout says.
    layout::Role spokenAs() const { return role; }

protected:
    Form(const layout::Window &window, std::span<const layout::Control> controls);

    // Runs once, just before the window is first shown, however it is shown.
    virtual void Load() {}

    template <typename Control> Control *control(const char *name) const
    {
        auto *found = findChild<Control *>(QString::fromLatin1(name));
        // A misspelt name is a slip in the program itself; in every build it
        // stops here, naming the control, rather than failing later elsewhere.
        if (!found)
            qFatal("Form::control: %s has no control named %s", qPrintable(objectName()), name);
        return found;
    }

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls(std::span<const layout::Control> controls);

    layout::Role role;
    QWidget *firstInTabOrder = nullptr;
    bool loaded = false;
    bool unloaded = false;
};

// There is never more than one instance of a window: this creates it when it
// does not exist (or has been unloaded), then shows it.
template <typename FormType> FormType *ShowModeless(QPointer<FormType> &instance)
{
    if (!instance || instance->isUnloaded())
        instance = new FormType;
    instance->Show();
    return instance.data();
}
