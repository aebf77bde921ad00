// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "fonts.h"

#include <mutex>

namespace {

void substituteMissingFamilies()
{
    // Liberation Sans has Arial's metrics, the closest free match to the
    // Windows bitmap font the layouts were measured with.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
}

} // namespace

QFont fontFor(const layout::Font &font)
{
    static std::once_flag substituted;
    std::call_once(substituted, substituteMissingFamilies);

    QFont qfont(QString::fromLatin1(font.name));
    qfont.setPointSizeF(font.points);
    qfont.setBold(font.bold);
    return qfont;
}
