// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "fonts.h"

#include <QFontDatabase>

QFont fontFor(const layout::Font &font)
{
    // The stand-in is asked for by its own name, not through a substitution:
    // Qt looks for a family that is not installed among fontconfig's
    // fallbacks for it first, a sort of every installed face, and does it
    // again for the substitute's fallbacks; on a desktop's thousands of fonts
    // that is a third of start-up, for the same face in the end.
    const QString family = QString::fromLatin1(font.family.name);
    QFont qfont(QFontDatabase::hasFamily(family) ? family : QString::fromLatin1(font.family.standIn));
    qfont.setPointSizeF(font.points);
    qfont.setBold(font.bold);
    return qfont;
}
