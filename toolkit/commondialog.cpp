// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "commondialog.h"

#include "colourdialog.h"

#include <QWidget>

// Runs the colour dialog when showColor is written, keeping an accepted colour as the next
// dialog's starting one.
CommonDialog::CommonDialog(QWidget *owner)
    : QObject(owner)
{
}

void CommonDialog::setAction(std::int16_t action)
{
    if (action != showColor)
        return;
    // The cast holds because the constructor takes a QWidget as parent.
    ColourDialog dialog(static_cast<QWidget *>(parent()), color, (flags & preventFullOpen) != 0);
    lastClosedWithOk = dialog.exec() == QDialog::Accepted;
    if (lastClosedWithOk)
        color = dialog.chosenColour();
}
