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

bool PushButton::event(QEvent *received)
{
    // QAbstractButton answers its access key with animateClick(), which
    // clicks 100 ms later from a timer: keys typed in the meantime run first,
    // and the click can land inside another button's dialog.
    if (received->type() == QEvent::Shortcut && !static_cast<QShortcutEvent *>(received)->isAmbiguous()) {
        // Qt tries access keys before it drops the keys of a window that a
        // modal dialog blocks; while the dialog is open they are its keys.
        if (!blockedByModalDialog(window()))
            click();
        return true;
    }
    return QPushButton::event(received);
}

void PushButton::keyPressEvent(QKeyEvent *keyEvent)
{
    // QPushButton answers Enter only as an auto-default button in a dialog.
    if (keyEvent->key() == Qt::Key_Return || keyEvent->key() == Qt::Key_Enter) {
        click();
        keyEvent->accept();
        return;
    }
    QPushButton::keyPressEvent(keyEvent);
}
