// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "modality.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

// Scans Qt's current top-level widgets on every call and stops at the first that blocks, so no
// list of open dialogs needs keeping.
bool blockedByModalDialog(const QWidget *window)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::ranges::any_of(windows, [window](const QWidget *dialog) {
        // Without the first test an open application-modal dialog would count as blocking itself.
        if (dialog == window || !dialog->isVisible() || !dialog->isModal())
            return false;
        if (dialog->windowModality() == Qt::ApplicationModal)
            return true;
        // The parent may be a control deep inside, so its top-level window is compared; WINDOW
        // must itself be top-level to match here.
        const QWidget *owner = dialog->parentWidget();
        return owner && owner->window() == window;
    });
}
