// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "fonts.h"

#include <QFontDatabase>

QFont fontFor(const layout::Font &font)
{
    // Where the family is not installed, the stand-in is asked for by its own
    // name, not through a substitution: Qt would look for the missing family
    // among fontconfig's fallbacks for it first, a sort of every installed
    // face, then sort them again for the substitute's fallbacks; on a
    // desktop's thousands of fonts that is nearly a third of start-up, for
    // the same face in the end. A family that is not installed has no
    // styles: asked so, Qt makes no list of every family, as hasFamily() does.
    const QString family = QString::fromLatin1(font.family.name);
    const bool installed = !QFontDatabase::styles(family).isEmpty();
    QFont qfont(installed ? family : QString::fromLatin1(font.family.standIn));
    qfont.setPointSizeF(font.points);
    qfont.setBold(font.bold);
    return qfont;
}
