// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "pushbutton.h"

#include "modality.h"

#include <QKeyEvent>
#include <QShortcutEvent>

PushButton::PushButton(QWidget *parent)
    : QPushButton(parent)
{
    setAutoDefault(false);
    setDefault(false);
}

bool PushButton::event(QEvent *event)
{
    // QAbstractButton answers its access key with animateClick(), which
    // clicks 100 ms later from a timer: keys typed in the meantime run first,
    // and the click can land inside another button's dialog.
    if (event->type() == QEvent::Shortcut && !static_cast<QShortcutEvent *>(event)->isAmbiguous()) {
        // Qt tries access keys before it drops the keys of a window that a
        // modal dialog blocks; while the dialog is open they are its keys.
        if (!blockedByModalDialog(window()))
            click();
        return true;
    }
    return QPushButton::event(event);
}

void PushButton::keyPressEvent(QKeyEvent *event)
{
    // QPushButton answers Enter only as an auto-default button in a dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}
