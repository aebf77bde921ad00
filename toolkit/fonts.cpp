// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "fonts.h"

QFont fontFor(const layout::Font &font)
{
    const QString family = QString::fromLatin1(font.family.name);
    // Adds nothing when the stand-in is already there.
    QFont::insertSubstitution(family, QString::fromLatin1(font.family.standIn));
    QFont qfont(family);
    qfont.setPointSizeF(font.points);
    qfont.setBold(font.bold);
    return qfont;
}
